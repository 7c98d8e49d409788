// The real program under its own virtual display: scripted screenshot, command-line dump,
// offscreen render, quit-on-start with its saved settings, and the missing display.

#include "support/temp_dir.hpp"
#include "support/testdata.hpp"
#include "support/xvfb.hpp"

#include <orvo/cad/dxf/import/import.hpp>
#include <orvo/platform/storage.hpp>
#include <orvo/ui/settings/value_text.hpp>

#include <kit/env.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <png.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <thread>

namespace {

using talvern::test::ProcessResult;
using talvern::test::TempDir;
using talvern::test::XvfbDisplay;
using ::testing::HasSubstr;

std::filesystem::path talvern_binary() {
  if (const auto v = kit::env::get("TALVERN_BINARY")) return *v;
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  // Test programs live in <build>/tests; the program in <build>.
  return exe.parent_path().parent_path() / "talvern";
}

struct Png {
  std::uint32_t width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
  std::array<std::uint8_t, 4> at(std::uint32_t x, std::uint32_t y) const {
    const std::size_t i = (std::size_t(y) * width + x) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
  }
};

std::optional<Png> load_png(const std::filesystem::path& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return std::nullopt;
  image.format = PNG_FORMAT_RGBA;
  Png out;
  out.width = image.width;
  out.height = image.height;
  out.rgba.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) return std::nullopt;
  return out;
}

class TalvernRun : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!talvern::test::find_xvfb()) GTEST_SKIP() << "Xvfb is not installed (tools/setup.sh installs xvfb)";
    if (!std::filesystem::exists(talvern_binary())) GTEST_SKIP() << "talvern is not built: " << talvern_binary();
    auto started = XvfbDisplay::start(1600, 1200);
    ASSERT_TRUE(started) << started.error();
    xvfb_.emplace(std::move(*started));
  }

  ProcessResult run(std::map<std::string, std::optional<std::string>> env, std::vector<std::string> args = {}) {
    env["DISPLAY"] = xvfb_->display();
    env["LIBGL_ALWAYS_SOFTWARE"] = "1";
    env["LP_NUM_THREADS"] = "2";
    std::vector<std::string> argv{talvern_binary().string()};
    argv.insert(argv.end(), args.begin(), args.end());
    return talvern::test::run_process(argv, env);
  }

  std::string tmp(std::string_view name) const { return (dir_ / name).string(); }

  TempDir dir_;
  std::optional<XvfbDisplay> xvfb_;
};

TEST_F(TalvernRun, ScreenshotRunWritesImageHistoryAndTabFile) {
  const ProcessResult r = run({{"ORVO_SHOTPATH", tmp("shot.png")},
                               {"ORVO_SHOT_CMD", "LINE;0,0;100,100;#"},
                               {"ORVO_CMDLINE_DUMP", tmp("cmd.txt")}});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_THAT(r.err, HasSubstr("[SHOT] typing 'LINE' (frame 10)"));
  EXPECT_THAT(r.err, HasSubstr("[SHOT] requesting screenshot (frame 30)"));
  EXPECT_THAT(r.err, HasSubstr("[SHOT] wrote 1280x800 screenshot to " + tmp("shot.png")));
  EXPECT_THAT(r.err, HasSubstr("[SHOT] tab tilemode=1 ctab=Model"));
  const auto img = load_png(tmp("shot.png"));
  ASSERT_TRUE(img);
  EXPECT_EQ(img->width, 1280u);
  EXPECT_EQ(img->height, 800u);
  // The drawing area's canvas fills the upper part; the command line below is another colour.
  const auto canvas = img->at(640, 300);
  EXPECT_EQ(canvas, (std::array<std::uint8_t, 4>{33, 40, 48, 255}));
  EXPECT_NE(img->at(640, 700), canvas);
  const std::string history = talvern::test::read_file(tmp("cmd.txt"));
  EXPECT_THAT(history, HasSubstr("Command: LINE\nSpecify first point:"));
  EXPECT_EQ(talvern::test::read_file(tmp("shot.png.tab.txt")), "tilemode=1\nctab=Model\n");
}

TEST_F(TalvernRun, ScreenshotWithUnknownExtensionStillExitsCleanly) {
  const ProcessResult r = run({{"ORVO_SHOTPATH", tmp("shot.jpg")}, {"ORVO_SHOT_AT_FRAME", "+5"}});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_THAT(r.err, HasSubstr("[SHOT] requesting screenshot (frame 5)"));
  EXPECT_THAT(r.err, HasSubstr("[SHOT] FAILED to write " + tmp("shot.jpg") + ":"));
  EXPECT_TRUE(std::filesystem::exists(tmp("shot.jpg.tab.txt")));
}

TEST_F(TalvernRun, OffscreenRunWithoutWorldMeshFails) {
  // The 2D paint of an empty drawing prepares nothing to replay.
  const ProcessResult r = run({{"ORVO_OFFSCREEN_OUT", tmp("off.png")}, {"ORVO_OFFSCREEN_SIZE", "320x200"}, {"ORVO_WORLD_MESH", "0"}});
  EXPECT_EQ(r.exit_code, 1) << r.err;
  EXPECT_THAT(r.err, HasSubstr("[OFFSCREEN] render failed: offscreen render: the world mesh has not been prepared yet"));
  EXPECT_FALSE(std::filesystem::exists(tmp("off.png")));
}

TEST_F(TalvernRun, OffscreenRunWritesTheDrawing) {
  TALVERN_REQUIRE_TESTDATA(dxf, "dxf/2000_entities-2d.dxf");
  for (const char* world_mesh : {"1", "0"}) {  // the GPU world mesh, and the 2D paint standing in for it
  SCOPED_TRACE(world_mesh);
  const ProcessResult r = run({{"ORVO_OFFSCREEN_OUT", tmp("off.png")}, {"ORVO_OFFSCREEN_SIZE", "400 x 300"},
                               {"ORVO_WORLD_MESH", world_mesh}},
                              {dxf.string()});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_THAT(r.err, HasSubstr("[OFFSCREEN] wrote 400x300 offscreen render to " + tmp("off.png")));
  const auto img = load_png(tmp("off.png"));
  ASSERT_TRUE(img);
  ASSERT_EQ(img->width, 400u);
  ASSERT_EQ(img->height, 300u);
  // Cleared to the accent's highlight (Graphite's green in the dark tone), with the drawing on it.
  const std::array<std::uint8_t, 4> clear{0x10, 0x7c, 0x41, 255};
  EXPECT_EQ(img->at(0, 0), clear);
  std::size_t bright = 0;
  for (std::uint32_t y = 0; y < img->height; ++y) {
    for (std::uint32_t x = 0; x < img->width; ++x) {
      if (img->at(x, y)[0] > 200 && img->at(x, y)[1] > 200) ++bright;
    }
  }
  EXPECT_GT(bright, 50u);
  }
}

TEST_F(TalvernRun, QuitOnStartClosesNormallyAndSavesSettings) {
  const std::string data = tmp("xdg-data");
  const ProcessResult r = run({{"ORVO_QUIT_ON_START", "3"}, {"XDG_DATA_HOME", data}, {"ORVO_THEME", "pink, soft"}});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const orvo::platform::KvStorage s = orvo::platform::KvStorage::open(std::filesystem::path(data) / "talvern" / "storage.toml");
  ASSERT_TRUE(s.get("theme_choice"));
  EXPECT_EQ(orvo::ui::settings::parse_string(*s.get("theme_choice")), "Pink");
  EXPECT_EQ(orvo::ui::settings::parse_string(*s.get("theme_tone")), "Soft");
  EXPECT_TRUE(s.get("gui_memory"));
  EXPECT_TRUE(s.get("options_settings"));
}

TEST_F(TalvernRun, ChromeDebugLinePrintedOnceForAStillWindow) {
  const ProcessResult r = run({{"ORVO_QUIT_ON_START", "90"}, {"ORVO_DEBUG_CHROME", ""}});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const std::string line = "[CHROME] h=30 border=6 client=[(1142,0,1188,30), (1188,0,1234,30), (1234,0,1280,30)]";
  const std::size_t first = r.err.find(line);
  ASSERT_NE(first, std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("[CHROME]", first + 1), std::string::npos);
}

TEST_F(TalvernRun, MissingFileArgumentIsReportedAndStartContinues) {
  const ProcessResult r = run({{"ORVO_QUIT_ON_START", "2"}}, {tmp("nope.dxf"), tmp("second.dxf")});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_THAT(r.err, HasSubstr("File not found: " + tmp("nope.dxf")));
  EXPECT_THAT(r.err, ::testing::Not(HasSubstr("second.dxf")));
}

TEST_F(TalvernRun, ExistingFileWithoutReaderShowsOpenFailure) {
  talvern::test::write_file(tmp("drawing.xyz"), "not a drawing");
  const ProcessResult r = run({{"ORVO_SHOTPATH", tmp("s.png")}, {"ORVO_CMDLINE_DUMP", tmp("cmd.txt")}},
                              {tmp("drawing.xyz")});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_THAT(talvern::test::read_file(tmp("cmd.txt")), HasSubstr("Error: Failed to open 'drawing.xyz': "));
}

TEST_F(TalvernRun, DrawingOnCommandLineOpensInBackgroundAndIsDrawn) {
  TALVERN_REQUIRE_TESTDATA(dxf, "dxf/2000_entities-2d.dxf");
  const ProcessResult r = run({{"ORVO_SHOTPATH", tmp("shot.png")}, {"ORVO_CMDLINE_DUMP", tmp("cmd.txt")}}, {dxf.string()});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const std::string history = talvern::test::read_file(tmp("cmd.txt"));
  EXPECT_THAT(history, testing::ContainsRegex("Opened '2000_entities-2d\\.dxf': [0-9]+ entities loaded \\("));
  EXPECT_THAT(history, HasSubstr("Opened '2000_entities-2d.dxf'."));
  const auto img = load_png(tmp("shot.png"));
  ASSERT_TRUE(img);
  // Something other than the canvas is drawn in the drawing area.
  const std::array<std::uint8_t, 4> canvas{33, 40, 48, 255};
  std::size_t drawn = 0;
  for (std::uint32_t y = 40; y < 640; ++y) {
    for (std::uint32_t x = 0; x < img->width; ++x) {
      const auto p = img->at(x, y);
      if (std::abs(int(p[0]) - canvas[0]) + std::abs(int(p[1]) - canvas[1]) + std::abs(int(p[2]) - canvas[2]) > 120) ++drawn;
    }
  }
  EXPECT_GT(drawn, 200u);
}

TEST_F(TalvernRun, ViewAndPanStepsOnTheirFrames) {
  TALVERN_REQUIRE_TESTDATA(dxf, "dxf/2000_entities-2d.dxf");
  const ProcessResult r = run({{"ORVO_SHOTPATH", tmp("shot.png")},
                               {"ORVO_SHOT_VIEW", "0,0,4"},
                               {"ORVO_SHOT_VIEW_AT", "+8"},
                               {"ORVO_SHOT_PAN", "10,0; ;abc,5;0,-20;1,2,3"}},
                              {dxf.string()});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_THAT(r.err, HasSubstr("[SHOT] view center=(0,0) zoom=4 (frame 8) vp_center_px=(640.0,400.0) vp_size_px=(1280.0,500.0)"));
  EXPECT_THAT(r.err, HasSubstr("[SHOT] pan #0 by (10,0) px (frame 20)"));
  EXPECT_THAT(r.err, ::testing::Not(HasSubstr("[SHOT] pan #1")));
  EXPECT_THAT(r.err, HasSubstr("[SHOT] pan #2 by (0,-20) px (frame 26)"));
  EXPECT_THAT(r.err, ::testing::Not(HasSubstr("[SHOT] pan #3")));
}

TEST_F(TalvernRun, DamagedDrawingReportsOpenFailure) {
  talvern::test::write_file(tmp("broken.dxf"), "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\nnot-a-number\n");
  const ProcessResult r = run({{"ORVO_SHOTPATH", tmp("s.png")}, {"ORVO_CMDLINE_DUMP", tmp("cmd.txt")}}, {tmp("broken.dxf")});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_THAT(talvern::test::read_file(tmp("cmd.txt")), HasSubstr("Error: Failed to open 'broken.dxf': "));
}

TEST_F(TalvernRun, ThemeOverrideColoursTheTitleBar) {
  const ProcessResult dark = run({{"ORVO_SHOTPATH", tmp("dark.png")}, {"ORVO_SHOT_AT_FRAME", "3"}});
  const ProcessResult pink = run({{"ORVO_SHOTPATH", tmp("pink.png")}, {"ORVO_SHOT_AT_FRAME", "3"}, {"ORVO_THEME", "pink,dark"}});
  ASSERT_EQ(dark.exit_code, 0) << dark.err;
  ASSERT_EQ(pink.exit_code, 0) << pink.err;
  const auto a = load_png(tmp("dark.png"));
  const auto b = load_png(tmp("pink.png"));
  ASSERT_TRUE(a && b);
  // The title bar's background between the mark and the title: the palette backgrounds.
  EXPECT_EQ(a->at(200, 5), (std::array<std::uint8_t, 4>{0x18, 0x1a, 0x1d, 255}));
  EXPECT_EQ(b->at(200, 5), (std::array<std::uint8_t, 4>{0x2c, 0x1a, 0x25, 255}));
}

TEST(TalvernStart, NoDisplayGivesErrorAndStatusOne) {
  std::error_code ec;
  if (!std::filesystem::exists(talvern_binary(), ec)) GTEST_SKIP() << "talvern is not built";
  const ProcessResult r =
      talvern::test::run_process({talvern_binary().string()}, {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_THAT(r.err, ::testing::StartsWith("Error: "));
}

}  // namespace

namespace {

bool wait_until(const std::function<bool()>& done, std::chrono::seconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return done();
}

std::optional<std::string> find_program(std::string_view name) {
  for (const char* dir : {"/usr/bin", "/usr/local/bin", "/bin"}) {
    const std::filesystem::path p = std::filesystem::path(dir) / name;
    if (::access(p.c_str(), X_OK) == 0) return p.string();
  }
  return std::nullopt;
}

}  // namespace

// A drawing opened from the command line is saved under a new name through the file browser:
// SAVEAS (scripted) opens it, the path is typed into the real window, and the screenshot taken
// afterwards is written as usual.
TEST_F(TalvernRun, SaveAsThroughTheFileBrowser) {
  TALVERN_REQUIRE_TESTDATA(dxf, "dxf/2000_entities-2d.dxf");
  const auto xdotool = find_program("xdotool");
  if (!xdotool) GTEST_SKIP() << "xdotool is not installed (tools/setup.sh installs it)";
  const std::string saved = tmp("saved.dxf");
  ProcessResult r;
  std::thread app([&] {
    r = run({{"ORVO_SHOTPATH", tmp("shot.png")},
             {"ORVO_SHOT_CMD", "SAVEAS"},
             {"ORVO_SHOT_AT_FRAME", "+600"},
             {"ORVO_CMDLINE_DUMP", tmp("cmd.txt")}},
            {dxf.string()});
  });
  const std::map<std::string, std::optional<std::string>> env{{"DISPLAY", xvfb_->display()}};
  auto xdo = [&](std::vector<std::string> args) {
    args.insert(args.begin(), *xdotool);
    return talvern::test::run_process(args, env, std::chrono::seconds(20));
  };
  // The history dump appears when SAVEAS has run; the browser shows from the next frame.
  const bool asked = wait_until([&] { return std::filesystem::exists(tmp("cmd.txt")); }, std::chrono::seconds(60));
  if (asked) {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    xdo({"mousemove", "640", "400"});  // no window manager: keys go to the window under the pointer
    xdo({"key", "ctrl+a"});
    xdo({"type", "--delay", "20", saved});
    xdo({"key", "Return"});
  }
  const bool written = wait_until([&] { return std::filesystem::exists(saved); }, std::chrono::seconds(30));
  app.join();
  ASSERT_TRUE(asked) << r.err;
  ASSERT_TRUE(written) << r.err;
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_THAT(talvern::test::read_file(tmp("cmd.txt")), HasSubstr("Saved 'saved.dxf'"));
  const auto before = orvo::cad::dxf::import::import_dxf(dxf.string(), {});
  const auto after = orvo::cad::dxf::import::import_dxf(saved, {});
  ASSERT_TRUE(before && after);
  EXPECT_EQ(after->document.entities().size(), before->document.entities().size());
  EXPECT_TRUE(load_png(tmp("shot.png")).has_value());
}
