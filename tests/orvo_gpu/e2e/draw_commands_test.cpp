// Typed draw commands end to end: the program under its own virtual display types a LINE and a
// CIRCLE through its screenshot hook, and both entities show in the picture.
#include "support/temp_dir.hpp"
#include "support/xvfb.hpp"

#include <kit/env.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <png.h>

#include <array>
#include <cstdlib>
#include <filesystem>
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
  // Whether a light pixel (an entity drawn on the dark canvas) lies within `r` pixels of (x, y).
  bool light_near(std::uint32_t x, std::uint32_t y, std::uint32_t r = 3) const {
    for (std::uint32_t j = y - r; j <= y + r; ++j) {
      for (std::uint32_t i = x - r; i <= x + r; ++i) {
        if (i >= width || j >= height) continue;
        const std::size_t k = (std::size_t(j) * width + i) * 4;
        if (rgba[k] > 150 && rgba[k + 1] > 150 && rgba[k + 2] > 150) return true;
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

TEST(DrawCommandsOnScreen, TypedLineAndCircleAreDrawn) {
  if (!talvern::test::find_xvfb()) GTEST_SKIP() << "Xvfb is not installed (tools/setup.sh installs xvfb)";
  if (!std::filesystem::exists(talvern_binary())) GTEST_SKIP() << "talvern is not built: " << talvern_binary();
  auto display = XvfbDisplay::start(1600, 1200);
  ASSERT_TRUE(display) << display.error();
  TempDir dir;
  const std::string shot = (dir.path() / "shot.png").string();
  const std::string dump = (dir.path() / "cmd.txt").string();
  const auto r = talvern::test::run_process(
      {talvern_binary().string()},
      {{"DISPLAY", display->display()}, {"LIBGL_ALWAYS_SOFTWARE", "1"}, {"LP_NUM_THREADS", "2"}, {"ORVO_UI_MODE", "classic"},
       {"ORVO_SHOTPATH", shot}, {"ORVO_CMDLINE_DUMP", dump},
       {"ORVO_SHOT_CMD", "LINE;0,0;100,100;#;CIRCLE;50,50;25"}});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const std::string history = talvern::test::read_file(dump);
  EXPECT_THAT(history, HasSubstr("Line created: (0.00,0.00) to (100.00,100.00)"));
  EXPECT_THAT(history, HasSubstr("Circle created: center (50.00,50.00), radius 25.00"));
  const auto img = load_png(shot);
  ASSERT_TRUE(img);
  ASSERT_EQ(img->width, 1280u);
  // A new drawing opens centred on the origin at 5 pixels per unit, the origin at (640, 340).
  EXPECT_TRUE(img->light_near(740, 240)) << "line at (20,20)";
  EXPECT_TRUE(img->light_near(690, 290)) << "line at (10,10)";
  EXPECT_TRUE(img->light_near(765, 90)) << "circle at (25,50)";
  EXPECT_TRUE(img->light_near(890, 215)) << "circle at (50,25)";
  EXPECT_FALSE(img->light_near(940, 140, 20)) << "inside the circle, off the line";
  EXPECT_FALSE(img->light_near(300, 500, 20)) << "empty canvas";
}

}  // namespace
