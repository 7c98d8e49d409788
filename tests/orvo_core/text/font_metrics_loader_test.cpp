#include <orvo/cad/font_index.hpp>
#include <orvo/cad/font_metrics_loader.hpp>
#include <orvo/cad/startup_fonts.hpp>
#include <orvo/cad/text_layout_context.hpp>
#include <orvo/cad/text_metrics.hpp>

#include <kit/fs.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace orvo::cad::text_metrics {
namespace {

// Debian's fonts-dejavu-core, installed by the set-up script.
constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::vector<std::uint8_t> read_bytes(const char* path) {
  auto bytes = kit::read_file(path);
  return bytes ? std::move(*bytes) : std::vector<std::uint8_t>{};
}

class FontMetricsLoaderTest : public testing::Test {
 protected:
  void SetUp() override { reset_for_tests(); }
  void TearDown() override { reset_for_tests(); }
};

TEST_F(FontMetricsLoaderTest, MeasuresDejaVuSansInCapHeights) {
  if (!std::filesystem::exists(kDejaVu)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
  const auto bytes = read_bytes(kDejaVu);
  ASSERT_TRUE(load_font("dejavu", bytes));
  const SharedMetrics m = metrics_for_font("dejavu");
  ASSERT_TRUE(m);
  // DejaVu Sans: 2048 units per em, capitals 1493 units high.
  EXPECT_NEAR(m->em_per_cap, 2048.0 / 1493.0, 1e-6);
  EXPECT_NEAR(m->ink_top.at(U'H'), 1.0, 1e-6);
  EXPECT_NEAR(m->ink_bottom.at(U'H'), 0.0, 1e-6);
  EXPECT_LT(m->ink_bottom.at(U'g'), 0.0f);
  EXPECT_GT(m->descent, 0.0f);
  EXPECT_GT(m->ascent, 1.0f);
  // Every printable ASCII character and the Turkish/symbol set has an advance; the blank has no ink.
  for (char32_t c : {U' ', U'A', U'~', U'\u011E', U'\u0131', U'\u20AC', U'\u2019'}) EXPECT_TRUE(m->advances.contains(c));
  EXPECT_FALSE(m->ink_top.contains(U' '));
  double sum = 0;
  std::size_t n = 0;
  for (const auto& [c, a] : m->advances) {
    if (c != U' ') sum += a, ++n;
  }
  EXPECT_NEAR(m->mean_advance, sum / static_cast<double>(n), 1e-5);
  EXPECT_NEAR(*text_width("dejavu", "HH"), 2.0 * m->advances.at(U'H'), 1e-6);
  // A character the font was not measured for counts the mean advance.
  EXPECT_NEAR(*text_width("dejavu", "\u4E2D"), m->mean_advance, 1e-6);
}

TEST_F(FontMetricsLoaderTest, DamagedFontStoresNothing) {
  std::vector<std::vector<std::uint8_t>> damaged = {{}, {0x00, 0x01, 0x00, 0x00, 0x00}, std::vector<std::uint8_t>(4096, 0xAB)};
  if (std::filesystem::exists(kDejaVu)) {
    auto truncated = read_bytes(kDejaVu);
    truncated.resize(64);
    damaged.push_back(truncated);
  }
  for (const auto& bytes : damaged) {
    EXPECT_FALSE(load_font("broken", bytes));
    EXPECT_FALSE(metrics_for_font("broken"));
  }
}

}  // namespace
}  // namespace orvo::cad::text_metrics

namespace orvo::cad {
namespace {

// The start-up fonts become measuring fonts, the proportional alias and glyph-cache paths.
TEST(StartupFonts, RegisterMetricsAliasPathsAndTheLayoutContext) {
  constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  if (!std::filesystem::exists(kDejaVu)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
  text_metrics::reset_for_tests();
  font_index::reset_for_tests();
  set_gui_context(nullptr);
  auto bytes = kit::read_file(kDejaVu);
  ASSERT_TRUE(bytes);
  const std::vector<std::uint8_t> broken(64, 0x11);
  const StartupFont fonts[] = {{"arial", kDejaVu, *bytes}, {"times", "/nowhere/broken.ttf", broken}};
  register_startup_fonts(fonts, "arial", false);
  EXPECT_TRUE(text_metrics::metrics_ready());
  EXPECT_TRUE(text_metrics::metrics_for_font("ttf_arial"));
  EXPECT_EQ(text_metrics::metrics_for_font(text_metrics::kProportionalFont), text_metrics::metrics_for_font("ttf_arial"));
  EXPECT_FALSE(text_metrics::metrics_for_font("ttf_times"));
  EXPECT_EQ(text_metrics::resolve_ttf_font("arial.ttf"), "ttf_arial");
  EXPECT_EQ(text_metrics::resolve_ttf_font("times.ttf"), std::nullopt);  // not loaded: asked of the index
  font_index::with_state([&](font_index::FontIndexState& s) { EXPECT_EQ(s.key_paths.at("ttf_arial"), kDejaVu); });
  EXPECT_TRUE(gui_context());
  set_gui_context(nullptr);
  text_metrics::reset_for_tests();
  font_index::reset_for_tests();
}

}  // namespace
}  // namespace orvo::cad
