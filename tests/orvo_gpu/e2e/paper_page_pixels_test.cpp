// A paper-space layout of a real drawing on screen: viewports.dxf opens on its layout, and at
// view centre (2, 20.8) and 200 pixels per inch the page shows its red TEXT "View Image Full"
// (insertion (1.0135, 20.755), height 0.18) above its baseline on white paper, the frame of the
// viewport below it, the model-space MTEXT "Image Full" seen through that viewport, and the
// backdrop left of the sheet.
#include "support/temp_dir.hpp"
#include "support/testdata.hpp"
#include "support/xvfb.hpp"

#include <kit/env.hpp>

#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <optional>

namespace {

using talvern::test::TempDir;
using talvern::test::XvfbDisplay;

std::filesystem::path talvern_binary() {
  if (const auto v = kit::env::get("TALVERN_BINARY")) return *v;
  std::error_code ec;
  return std::filesystem::read_symlink("/proc/self/exe", ec).parent_path().parent_path() / "talvern";
}

struct Image {
  std::uint32_t width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
  // Pixels in the box [x0, x1] x [y0, y1] whose colour passes `test`.
  template <typename Test>
  std::size_t count_in(std::uint32_t x0, std::uint32_t y0, std::uint32_t x1, std::uint32_t y1, Test test) const {
    std::size_t n = 0;
    for (std::uint32_t y = y0; y <= y1 && y < height; ++y) {
      for (std::uint32_t x = x0; x <= x1 && x < width; ++x) {
        const std::size_t k = (std::size_t(y) * width + x) * 4;
        n += test(rgba[k], rgba[k + 1], rgba[k + 2]) ? 1 : 0;
      }
    }
    return n;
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

bool red(std::uint8_t r, std::uint8_t g, std::uint8_t b) { return r > 180 && g < 100 && b < 100; }
bool dark(std::uint8_t r, std::uint8_t g, std::uint8_t b) { return r < 90 && g < 90 && b < 90; }
bool white(std::uint8_t r, std::uint8_t g, std::uint8_t b) { return r > 240 && g > 240 && b > 240; }

TEST(PaperPageOnScreen, LayoutOfARealDrawingShowsItsTextViewportsAndSheet) {
  TALVERN_REQUIRE_TESTDATA(dxf, "dxf/viewports.dxf");
  if (!talvern::test::find_xvfb()) GTEST_SKIP() << "Xvfb is not installed (tools/setup.sh installs xvfb)";
  if (!std::filesystem::exists(talvern_binary())) GTEST_SKIP() << "talvern is not built: " << talvern_binary();
  auto display = XvfbDisplay::start(1600, 1200);
  ASSERT_TRUE(display) << display.error();
  TempDir dir;
  const std::string shot = (dir.path() / "shot.png").string();
  const auto r = talvern::test::run_process(
      {talvern_binary().string(), dxf.string()},
      {{"DISPLAY", display->display()}, {"LIBGL_ALWAYS_SOFTWARE", "1"}, {"LP_NUM_THREADS", "2"}, {"ORVO_UI_MODE", "classic"},
       {"ORVO_SHOTPATH", shot}, {"ORVO_SHOT_VIEW", "2,20.8,200"}});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const auto img = load_png(shot);
  ASSERT_TRUE(img);
  // The view centre lies at (640, 340): the text's insertion point at x = 443, its baseline at
  // y = 349, its caps reaching up to about y = 315.
  EXPECT_GT(img->count_in(444, 315, 780, 347, red), 800u) << "the red glyphs right of the insertion point";
  EXPECT_EQ(img->count_in(444, 353, 560, 385, red), 0u) << "nothing below the baseline of View Im";
  EXPECT_EQ(img->count_in(380, 300, 438, 350, white), 59u * 51u) << "white paper left of the insertion point";
  // The viewport's left edge at x = 443 runs down from y = 390.
  EXPECT_GT(img->count_in(438, 400, 448, 640, dark), 230u) << "the viewport frame";
  EXPECT_GT(img->count_in(530, 415, 705, 447, dark), 200u) << "model-space text through the viewport";
  EXPECT_GT(img->count_in(10, 200, 80, 600, [](std::uint8_t cr, std::uint8_t cg, std::uint8_t cb) {
    return cr >= 50 && cr < 100 && cg >= 50 && cg < 100 && cb >= 50 && cb < 100;
  }), 71u * 401u * 9 / 10) << "the backdrop left of the sheet";
}

}  // namespace
