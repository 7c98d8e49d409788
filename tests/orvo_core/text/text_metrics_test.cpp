#include <orvo/cad/font_index.hpp>
#include <orvo/cad/text_metrics.hpp>

#include <gtest/gtest.h>

namespace orvo::cad::text_metrics {
namespace {

class TextMetricsTest : public testing::Test {
 protected:
  void SetUp() override {
    reset_for_tests();
    font_index::reset_for_tests();
  }
  void TearDown() override { SetUp(); }
};

TEST_F(TextMetricsTest, ResolveTtfFont) {
  for (const char* n : {"Arial.TTF", "ARIAL.ttf", "arial.ttf.ttf", "Times New Roman"}) EXPECT_TRUE(resolve_ttf_font(n)) << n;
  EXPECT_EQ(resolve_ttf_font("Arial.TTF"), "ttf_arial");
  EXPECT_EQ(resolve_ttf_font("Times New Roman"), "ttf_times");
  // Not in the table: the font index is asked, and the family is requested once.
  EXPECT_EQ(resolve_ttf_font("arial.otf"), std::nullopt);
  EXPECT_EQ(resolve_ttf_font("Times New Roman "), std::nullopt);
  EXPECT_EQ(resolve_ttf_font(".ttf"), std::nullopt);
  std::size_t requested = 0;
  font_index::with_state([&](font_index::FontIndexState& s) {
    requested = s.requested.size();
    EXPECT_TRUE(s.requested.contains(font_index::FontQuery{"times new roman", false, false}));
    // The per-frame update registers the requested family.
    s.registered_keys.insert(font_index::font_key_for_query({"arial", false, false}));
  });
  EXPECT_EQ(requested, 2u);
  EXPECT_EQ(resolve_ttf_font("arial.otf"), "ttf_os_arial");
  // Once fonts are loaded, a built-in name without metrics is looked up in the index instead.
  set_metrics_ready();
  EXPECT_EQ(resolve_ttf_font("calibri.ttf"), std::nullopt);
}

TEST_F(TextMetricsTest, WidthsAndInk) {
  FontMetrics m;
  m.advances = {{U'A', 0.7f}, {U' ', 0.3f}};
  m.ink_right = {{U'A', 0.65f}};
  m.ink_left = {{U'A', 0.05f}};
  m.ink_top = {{U'A', 1.0f}};
  m.ink_bottom = {{U'A', -0.1f}};
  m.mean_advance = 0.5f;
  store_metrics("ttf_arial", m);
  register_font_alias("Arial", "ttf_arial");
  EXPECT_FALSE(text_width("nope", "A"));
  EXPECT_DOUBLE_EQ(*text_width("Arial", "xyz"), 1.5);
  EXPECT_NEAR(*text_width_ink("ttf_arial", "A A"), 0.7 + 0.3 + 0.65, 1e-6);
  EXPECT_NEAR(*leading_bearing("ttf_arial", "A"), 0.05, 1e-6);
  EXPECT_EQ(leading_bearing("ttf_arial", ""), std::nullopt);
  EXPECT_EQ(ink_top("ttf_arial", "   "), 0.0);
  EXPECT_EQ(ink_top("ttf_arial", "\u00E9"), 1.0);
  EXPECT_NEAR(*ink_bottom("ttf_arial", "A\u00E9"), -0.1, 1e-6);
}

TEST_F(TextMetricsTest, Families) {
  using Kind = GuiFamily::Kind;
  EXPECT_EQ(system_font_for_family("Segoe UI Semibold"), (GuiFamily{Kind::Named, "ttf_segoeui"}));
  EXPECT_EQ(system_font_for_family("Liberation Serif"), (GuiFamily{Kind::Named, "ttf_times"}));
  EXPECT_EQ(system_font_for_family("Helvetica"), (GuiFamily{Kind::Named, "ttf_arial"}));
  EXPECT_EQ(system_font_for_family("Wingdings").kind, Kind::Proportional);
  EXPECT_EQ(system_font_for_family("MS").kind, Kind::Proportional);
  set_metrics_ready();
  EXPECT_EQ(system_font_for_family("Arial").kind, Kind::Proportional);  // ttf_arial has no metrics
}

TEST(FontIndex, KeysAndLookups) {
  font_index::reset_for_tests();
  EXPECT_EQ(font_index::normalize_family("  Times   New\tRoman "), "times new roman");
  EXPECT_EQ(font_index::font_key_for_query({"times new roman", false, true}), "ttf_os_times_new_roman_i");
  EXPECT_EQ(font_index::font_key_for_query({"ms gothic", true, true}), "ttf_os_ms_gothic_b_i");
  EXPECT_EQ(font_index::font_key_for_query({"caf\u00E9", false, false}), "ttf_os_caf_");
  const font_index::FontQuery q{"segoe ui", true, false};
  EXPECT_FALSE(font_index::lookup(q));
  font_index::with_state([&](font_index::FontIndexState& s) { s.registered_keys.insert(font_index::font_key_for_query(q)); });
  const auto a = font_index::lookup(q), b = font_index::lookup(q);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(*a, "ttf_os_segoe_ui_b");
  EXPECT_EQ(a->data(), b->data());  // the same stored text
  font_index::reset_for_tests();
}

}  // namespace
}  // namespace orvo::cad::text_metrics
