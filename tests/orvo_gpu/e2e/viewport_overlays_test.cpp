// A real drawing with block references under its own virtual display: the block contents show at
// their places, a selected reference is drawn in the selection colour with its grip, a LINE
// waiting for its second point shows its rubber band's start marker, a hovered reference shows its
// halo, and the UCS icon stands in the corner (pixel probes).
#include "support/temp_dir.hpp"
#include "support/testdata.hpp"
#include "support/xvfb.hpp"

#include <kit/env.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <png.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>

namespace {

using talvern::test::TempDir;
using talvern::test::XvfbDisplay;
using ::testing::HasSubstr;

std::filesystem::path talvern_binary() {
  if (const auto v = kit::env::get("TALVERN_BINARY")) return *v;
  std::error_code ec;
  return std::filesystem::read_symlink("/proc/self/exe", ec).parent_path().parent_path() / "talvern";
}

struct Image {
  std::uint32_t width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
  // Whether a pixel within `r` of (x, y) passes `test`.
  bool near(int x, int y, int r, const std::function<bool(int, int, int)>& test) const {
    for (int j = y - r; j <= y + r; ++j) {
      for (int i = x - r; i <= x + r; ++i) {
        if (i < 0 || j < 0 || i >= int(width) || j >= int(height)) continue;
        const std::size_t k = (std::size_t(j) * width + std::size_t(i)) * 4;
        if (test(rgba[k], rgba[k + 1], rgba[k + 2])) return true;
      }
    }
    return false;
  }
};

std::optional<Image> load_png(const std::filesystem::path& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return std::nullopt;
  image.format = PNG_FORMAT_RGBA;
  Image out{image.width, image.height, std::vector<std::uint8_t>(PNG_IMAGE_SIZE(image))};
  if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) return std::nullopt;
  return out;
}

bool cyan(int r, int g, int b) { return r < 90 && g > 120 && b > 120; }  // hairlines share rows
bool selection_blue(int r, int g, int b) { return r > 60 && r < 140 && g > 160 && g < 240 && b > 220; }
bool yellow(int r, int g, int b) { return r > 200 && g > 200 && b < 80; }
bool grip_blue(int r, int g, int b) { return r < 60 && g > 70 && g < 120 && b > 170 && b < 225; }  // cold fill (33, 96, 196)
bool canvas(int r, int g, int b) { return r == 33 && g == 40 && b == 48; }
bool hover_halo(int r, int g, int b) { return r > 90 && r < 120 && g > 110 && g < 140 && b > 140 && b < 175; }
bool icon_red(int r, int g, int b) { return r > 200 && g < 100 && b < 100; }
bool icon_green(int r, int g, int b) { return r < 130 && g > 170 && b < 120; }

class ViewportOverlays : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!talvern::test::find_xvfb()) GTEST_SKIP() << "Xvfb is not installed (tools/setup.sh installs xvfb)";
    if (!std::filesystem::exists(talvern_binary())) GTEST_SKIP() << "talvern is not built: " << talvern_binary();
    auto display = XvfbDisplay::start(1600, 1200);
    ASSERT_TRUE(display) << display.error();
    xvfb_.emplace(std::move(*display));
  }

  TempDir dir_;
  std::optional<XvfbDisplay> xvfb_;
};

// example_2000.dxf holds eight references to a block of one circle (radius 130, on a cyan layer)
// and a dozen points, in two rows. The view puts world (8790, -1480) on the drawing area's centre,
// screen (640, 340), at one pixel per unit.
constexpr double kCx = 8790.0, kCy = -1480.0;
int sx(double x) { return int(std::lround(640.0 + (x - kCx))); }
int sy(double y) { return int(std::lround(340.0 - (y - kCy))); }

TEST_F(ViewportOverlays, BlockContentsSelectionGripAndRubberBand) {
  TALVERN_REQUIRE_TESTDATA(dxf, "dxf/example_2000.dxf");
  const std::string shot = (dir_.path() / "shot.png").string();
  const std::string dump = (dir_.path() / "cmd.txt").string();
  const auto run = talvern::test::run_process(
      {talvern_binary().string(), dxf.string()},
      {{"DISPLAY", xvfb_->display()}, {"LIBGL_ALWAYS_SOFTWARE", "1"}, {"LP_NUM_THREADS", "2"}, {"ORVO_UI_MODE", "classic"},
       {"ORVO_SHOTPATH", shot}, {"ORVO_CMDLINE_DUMP", dump}, {"ORVO_SHOT_VIEW", "8790,-1480,1"},
       {"ORVO_SHOT_CMD", "LINE;8790,-1480"},
       // The fourth reference of the upper row, picked at its insertion point.
       {"ORVO_SHOT_CLICK", "9101.46,-1381.34"}});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_THAT(run.err, HasSubstr("-> secim 1 ["));
  EXPECT_THAT(talvern::test::read_file(dump), HasSubstr("Specify next point"));
  const auto img = load_png(shot);
  ASSERT_TRUE(img);
  const double row1 = -1381.341268226861, row2 = -1582.968414015893, r = 130.0490046078758;
  const double columns[] = {8482.03056736465, 8688.507233303753, 8894.983899242856, 9101.460565181957};
  // Each reference's circle, at its top and bottom, in the layer's cyan (the selected one in blue).
  for (int c = 0; c < 3; ++c) {
    SCOPED_TRACE(c);
    EXPECT_TRUE(img->near(sx(columns[c]), sy(row1 + r), 2, cyan));
    EXPECT_TRUE(img->near(sx(columns[c]), sy(row2 - r), 2, cyan));
  }
  EXPECT_TRUE(img->near(sx(columns[3]), sy(row2 - r), 2, cyan));
  // The selected reference: drawn whole in the selection colour, its grip on its insertion point.
  EXPECT_TRUE(img->near(sx(columns[3] - r), sy(row1), 2, selection_blue));
  EXPECT_TRUE(img->near(sx(columns[3]), sy(row1), 2, grip_blue));
  EXPECT_FALSE(img->near(sx(columns[0]), sy(row1), 3, grip_blue));
  // Inside a circle, clear of its points and the other circles: the canvas.
  EXPECT_TRUE(img->near(sx(columns[0] + 60), sy(row1 + 60), 0, canvas));
  // LINE from the view centre: the band's start marker in the preview colour.
  EXPECT_TRUE(img->near(640, 340, 1, yellow));
}

TEST_F(ViewportOverlays, HoveredReferenceHaloAndUcsIcon) {
  TALVERN_REQUIRE_TESTDATA(dxf, "dxf/example_2000.dxf");
  const std::string shot = (dir_.path() / "shot.png").string();
  // Entity 29 is the fourth reference of the upper row (as the selection test above reports it).
  const auto run = talvern::test::run_process(
      {talvern_binary().string(), dxf.string()},
      {{"DISPLAY", xvfb_->display()}, {"LIBGL_ALWAYS_SOFTWARE", "1"}, {"LP_NUM_THREADS", "2"}, {"ORVO_UI_MODE", "classic"},
       {"ORVO_SHOTPATH", shot}, {"ORVO_SHOT_VIEW", "8790,-1480,1"}, {"ORVO_SHOT_HOVER", "29"}});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const auto img = load_png(shot);
  ASSERT_TRUE(img);
  const double row1 = -1381.341268226861, row2 = -1582.968414015893, r = 130.0490046078758;
  const double col3 = 9101.460565181957, col0 = 8482.03056736465;
  // The halo runs on both sides of the hovered circle; the circle's own line stays in its colour.
  EXPECT_TRUE(img->near(sx(col3 - r) - 2, sy(row1), 1, hover_halo));
  EXPECT_TRUE(img->near(sx(col3 + r) + 2, sy(row1), 1, hover_halo));
  EXPECT_TRUE(img->near(sx(col3 - r), sy(row1), 1, cyan));
  // Other references, and the lower circle of the same column, have none.
  EXPECT_FALSE(img->near(sx(col0 - r), sy(row1), 3, hover_halo));
  EXPECT_FALSE(img->near(sx(col3), sy(row2 - r), 3, hover_halo));
  // The UCS icon 60 points in from the area's lower left corner (area y 30 to 650): X to the
  // right in red, Y up in green.
  EXPECT_TRUE(img->near(80, 590, 1, icon_red));
  EXPECT_TRUE(img->near(60, 570, 1, icon_green));
}

}  // namespace

bool cube_face_grey(int r, int g, int b) { return r > 95 && r < 125 && g >= r && g - r < 10 && b >= g && b - g < 10; }

TEST_F(ViewportOverlays, ViewCubeStandsInTheTopRightCorner) {
  TALVERN_REQUIRE_TESTDATA(dxf, "dxf/example_2000.dxf");
  const std::string shot = (dir_.path() / "shot.png").string();
  const auto run = talvern::test::run_process(
      {talvern_binary().string(), dxf.string()},
      {{"DISPLAY", xvfb_->display()}, {"LIBGL_ALWAYS_SOFTWARE", "1"}, {"LP_NUM_THREADS", "2"}, {"ORVO_UI_MODE", "classic"},
       {"ORVO_SHOTPATH", shot}, {"ORVO_SHOT_VIEW", "8790,-1480,1"}});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const auto img = load_png(shot);
  ASSERT_TRUE(img);
  // The area (1280 x 620 points from y 30) takes the 116-point cube, 24 in from the right and 8
  // down: its square runs from (1140, 38) to (1256, 154), the plan view's TOP face around its
  // centre (1198, 92), faded to the inactive opacity over the canvas.
  EXPECT_TRUE(img->near(1198, 100, 2, cube_face_grey));
  EXPECT_TRUE(img->near(1180, 80, 2, cube_face_grey));
  EXPECT_FALSE(img->near(1100, 100, 3, cube_face_grey));
  // The navigation bar's icons under it, and the corner controls' labels at the top left.
  const auto light = [](int r, int g, int b) { return r > 150 && g > 150 && b > 150; };
  EXPECT_TRUE(img->near(1198, 190, 8, light));
  EXPECT_TRUE(img->near(20, 47, 6, [](int r, int g, int b) { return r > 70 && g > 75 && b > 85; }));
}

TEST_F(ViewportOverlays, PaneTestDrawsASecondViewAtHalfZoomOnTheRight) {
  TALVERN_REQUIRE_TESTDATA(dxf, "dxf/example_2000.dxf");
  const std::string shot = (dir_.path() / "shot.png").string();
  const auto run_with = [&](bool pane_test) {
    std::map<std::string, std::optional<std::string>> env{
        {"DISPLAY", xvfb_->display()}, {"LIBGL_ALWAYS_SOFTWARE", "1"}, {"LP_NUM_THREADS", "2"}, {"ORVO_UI_MODE", "classic"},
        {"ORVO_SHOTPATH", shot},       {"ORVO_SHOT_VIEW", "8790,-1480,1"}};
    env["ORVO_PANE_TEST"] = pane_test ? std::optional<std::string>("1") : std::nullopt;
    const auto run = talvern::test::run_process({talvern_binary().string(), dxf.string()}, env);
    EXPECT_EQ(run.exit_code, 0) << run.err;
    return load_png(shot);
  };
  // The right half (x 640 to 1280) is centred on (960, 340) at half the zoom: the upper row's
  // fourth circle has its top at (1115.7, 225.7) there.
  const double row1 = -1381.341268226861, col3 = 9101.460565181957;
  const int x = int(std::lround(960 + (col3 - kCx) * 0.5)), y = int(std::lround(340 - (row1 - kCy) * 0.5 - 65.0));
  const auto with = run_with(true);
  ASSERT_TRUE(with);
  EXPECT_TRUE(with->near(x, y, 2, cyan));
  const auto without = run_with(false);
  ASSERT_TRUE(without);
  EXPECT_FALSE(without->near(x, y, 2, cyan));
}

// Culled drawing: a view over the top of a circle reference whose insertion point (the circle's
// centre) lies below the pane still draws the circle.
TEST_F(ViewportOverlays, AReferenceWithItsInsertionPointOffScreenIsStillDrawn) {
  TALVERN_REQUIRE_TESTDATA(dxf, "dxf/example_2000.dxf");
  const std::string shot = (dir_.path() / "shot.png").string();
  // At zoom 3 the pane shows y from -1334 to -1128; the first circle (centre (8482.03, -1381.34),
  // radius 130) has its top at -1251.29, 60 points below the centre of the pane.
  const auto run = talvern::test::run_process(
      {talvern_binary().string(), dxf.string()},
      {{"DISPLAY", xvfb_->display()}, {"LIBGL_ALWAYS_SOFTWARE", "1"}, {"LP_NUM_THREADS", "2"}, {"ORVO_UI_MODE", "classic"},
       {"ORVO_SHOTPATH", shot}, {"ORVO_SHOT_VIEW", "8482.03056736465,-1231.2922636189853,3"}});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const auto img = load_png(shot);
  ASSERT_TRUE(img);
  EXPECT_TRUE(img->near(640, 400, 2, cyan));
  EXPECT_FALSE(img->near(640, 340, 2, cyan));
}
