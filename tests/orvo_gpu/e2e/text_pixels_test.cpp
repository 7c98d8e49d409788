// Text of a real drawing on screen: the program opens 2000_entities-2d.dxf under its own virtual
// display, looks at its aligned TEXT "FOO" (insertion (1, 4), alignment point (3, 4), height
// 0.75) at 100 pixels per unit, and the picture shows the glyphs above the baseline starting at
// the insertion point, and nothing below it.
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
  // Light pixels (ink on the dark canvas) in the box [x0, x1] x [y0, y1].
  std::size_t light_in(std::uint32_t x0, std::uint32_t y0, std::uint32_t x1, std::uint32_t y1) const {
    std::size_t n = 0;
    for (std::uint32_t y = y0; y <= y1 && y < height; ++y) {
      for (std::uint32_t x = x0; x <= x1 && x < width; ++x) {
        const std::size_t k = (std::size_t(y) * width + x) * 4;
        n += rgba[k] > 150 && rgba[k + 1] > 150 && rgba[k + 2] > 150;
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

TEST(TextOnScreen, AlignedTextOfARealDrawingSitsOnItsBaseline) {
  TALVERN_REQUIRE_TESTDATA(dxf, "dxf/2000_entities-2d.dxf");
  if (!talvern::test::find_xvfb()) GTEST_SKIP() << "Xvfb is not installed (tools/setup.sh installs xvfb)";
  if (!std::filesystem::exists(talvern_binary())) GTEST_SKIP() << "talvern is not built: " << talvern_binary();
  auto display = XvfbDisplay::start(1600, 1200);
  ASSERT_TRUE(display) << display.error();
  TempDir dir;
  const std::string shot = (dir.path() / "shot.png").string();
  const auto r = talvern::test::run_process(
      {talvern_binary().string(), dxf.string()},
      {{"DISPLAY", display->display()}, {"LIBGL_ALWAYS_SOFTWARE", "1"}, {"LP_NUM_THREADS", "2"}, {"ORVO_UI_MODE", "classic"},
       {"ORVO_SHOTPATH", shot}, {"ORVO_SHOT_VIEW", "2,4,100"}});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const auto img = load_png(shot);
  ASSERT_TRUE(img);
  // The view centre (2, 4) lies at (640, 340): the baseline is y = 340, the insertion x = 540 and
  // the cap height reaches 75 pixels up to y = 265.
  const std::size_t first_letter = img->light_in(545, 275, 600, 335);
  const std::size_t rest = img->light_in(600, 275, 740, 335);
  EXPECT_GT(first_letter, 100u) << "the F right of the insertion point";
  EXPECT_GT(rest, 300u) << "the two O's";
  EXPECT_EQ(img->light_in(545, 350, 630, 420), 0u) << "nothing below the baseline";
  EXPECT_EQ(img->light_in(470, 275, 530, 335), 0u) << "nothing left of the insertion point";
}

}  // namespace
