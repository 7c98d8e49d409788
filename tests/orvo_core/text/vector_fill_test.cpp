#include <orvo/cad/font_index.hpp>
#include <orvo/cad/text_utils.hpp>
#include <orvo/cad/vector_fill.hpp>
#include <orvo/core/paint/recording_painter.hpp>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>

namespace orvo::cad {
namespace {

TEST(WrapTextEstimate, LinesAndWidth) {
  const double c = 0.85;  // height 1, width factor 1
  EXPECT_EQ(text_utils::wrap_text_estimate("", 0, 1, 1), (text_utils::WrapEstimate{1, c}));
  const auto ten = text_utils::wrap_text_estimate("abcdefghij", 5 * c, 1, 1);
  EXPECT_EQ(ten.lines, 2u);
  EXPECT_DOUBLE_EQ(ten.width, 5 * c);
  EXPECT_EQ(text_utils::wrap_text_estimate("abcdefghij", 0, 1, 1).lines, 1u);
  EXPECT_DOUBLE_EQ(text_utils::wrap_text_estimate("abcdefghij", 0, 1, 1).width, 10 * c);
  const auto two = text_utils::wrap_text_estimate("ab\nabc", 0, 1, 1);
  EXPECT_EQ(two.lines, 2u);
  EXPECT_DOUBLE_EQ(two.width, 3 * c);
  EXPECT_EQ(text_utils::wrap_text_estimate("ab\nabc\n", 0, 1, 1).lines, 3u);
  const auto thin = text_utils::wrap_text_estimate("abc", 10, 1, 0);
  EXPECT_TRUE(std::isfinite(thin.width));
}

// A system TrueType font when the machine has one.
std::optional<std::filesystem::path> some_ttf() {
  for (const char* p : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                        "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"}) {
    if (std::filesystem::exists(p)) return std::filesystem::path(p);
  }
  return std::nullopt;
}

TEST(GlyphCache, FallsBackToArialAndRemembersFailures) {
  vector_fill::reset_for_tests();
  font_index::reset_for_tests();
  // Neither the key nor Arial loadable: none, both remembered as failed.
  EXPECT_EQ(vector_fill::glyph_cache_for_font("ttf_missing"), nullptr);
  EXPECT_EQ(vector_fill::glyph_cache_for_font(std::nullopt), nullptr);
  const auto ttf = some_ttf();
  if (!ttf) GTEST_SKIP() << "no system TrueType font to load";
  vector_fill::reset_for_tests();
  font_index::with_state([&](font_index::FontIndexState& s) { s.key_paths["ttf_arial"] = ttf->string(); });
  const auto arial = vector_fill::glyph_cache_for_font("ttf_missing");
  ASSERT_NE(arial, nullptr);
  EXPECT_GT(arial->cap_height, 0.0f);
  EXPECT_EQ(vector_fill::glyph_cache_for_font("ttf_missing"), arial);
  EXPECT_EQ(vector_fill::glyph_cache_for_font(std::nullopt), arial);
  const std::vector<std::uint8_t> junk(100, 0x42);
  EXPECT_EQ(vector_fill::cap_height_of(junk), std::nullopt);
  vector_fill::reset_for_tests();
  font_index::reset_for_tests();
}

}  // namespace
}  // namespace orvo::cad

namespace orvo::cad {
namespace {

// Filled glyph outlines of DejaVu Sans: an "H" 100 px high lies between its stems' edges and
// between the baseline and the cap line, turned with the text; the triangles cover the letter's area.
TEST(FillText, GlyphTrianglesScaledPlacedAndTurned) {
  constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  if (!std::filesystem::exists(kDejaVu)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
  vector_fill::reset_for_tests();
  font_index::reset_for_tests();
  font_index::with_state([&](font_index::FontIndexState& s) { s.key_paths["ttf_test"] = kDejaVu; });
  struct Box {
    float min_x = 1e9f, min_y = 1e9f, max_x = -1e9f, max_y = -1e9f;
    double area = 0;
  };
  const auto paint = [](float angle) {
    core::paint::RecordingPainter rec;
    vector_fill::FillTextParams params;
    params.height = 100;
    params.rotation = angle;
    EXPECT_TRUE(vector_fill::fill_text(rec, "ttf_test", "H", 10, 200, params));
    Box b;
    for (const auto& op : rec.ops()) {
      const auto* t = std::get_if<core::paint::op::Triangles>(&op);
      if (!t) continue;
      for (std::size_t i = 0; i + 2 < t->idx.size(); i += 3) {
        const auto p = t->verts[t->idx[i]].pos;
        const auto q = t->verts[t->idx[i + 1]].pos;
        const auto r = t->verts[t->idx[i + 2]].pos;
        b.area += std::abs((q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x)) / 2.0;
      }
      for (const auto& v : t->verts) {
        b.min_x = std::min(b.min_x, v.pos.x), b.max_x = std::max(b.max_x, v.pos.x);
        b.min_y = std::min(b.min_y, v.pos.y), b.max_y = std::max(b.max_y, v.pos.y);
      }
    }
    return b;
  };
  // DejaVu Sans "H": stems 201..403 and 1137..1339, bar 676..842 (y), cap height 1493 units.
  const double s = 100.0 / 1493.0;
  const Box upright = paint(0);
  EXPECT_NEAR(upright.min_x, 10 + 201 * s, 0.01);
  EXPECT_NEAR(upright.max_x, 10 + 1339 * s, 0.01);
  EXPECT_NEAR(upright.min_y, 100, 0.01);
  EXPECT_NEAR(upright.max_y, 200, 0.01);
  // "H" has straight sides only: its outline's shoelace area, read with FreeType, is what the
  // triangles must cover.
  double units_area = 0.0;
  {
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&lib), 0);
    ASSERT_EQ(FT_New_Face(lib, kDejaVu, 0, &face), 0);
    ASSERT_EQ(FT_Load_Char(face, 'H', FT_LOAD_NO_SCALE), 0);
    const FT_Outline& o = face->glyph->outline;
    int start = 0;
    for (int c = 0; c < o.n_contours; ++c) {
      const int end = o.contours[c];
      for (int i = start; i <= end; ++i) {
        const FT_Vector a = o.points[i], b = o.points[i == end ? start : i + 1];
        units_area += 0.5 * (static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y);
      }
      start = end + 1;
    }
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
  }
  const double letter_area = std::abs(units_area) * s * s;
  EXPECT_NEAR(upright.area, letter_area, letter_area * 1e-4);
  const Box turned = paint(static_cast<float>(std::numbers::pi / 2));
  EXPECT_NEAR(turned.min_x, 10, 0.01);
  EXPECT_NEAR(turned.max_x, 110, 0.01);
  EXPECT_NEAR(turned.min_y, 200 + 201 * s, 0.01);

  // No font at all: nothing painted.
  vector_fill::reset_for_tests();
  font_index::reset_for_tests();
  core::paint::RecordingPainter rec;
  vector_fill::FillTextParams params;
  params.height = 100;
  EXPECT_FALSE(vector_fill::fill_text(rec, "ttf_none", "H", 0, 0, params));
  EXPECT_TRUE(rec.ops().empty());
}

}  // namespace
}  // namespace orvo::cad

namespace orvo::cad {
namespace {

// Small text is drawn four times to thicken its stems; an empty string paints nothing; a backward
// string lies left of its insertion point; a character the font lacks moves the pen half a height.
TEST(FillText, StemCopiesEmptyBackwardAndMissingGlyphs) {
  constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  if (!std::filesystem::exists(kDejaVu)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
  vector_fill::reset_for_tests();
  font_index::reset_for_tests();
  font_index::with_state([&](font_index::FontIndexState& s) { s.key_paths["ttf_test"] = kDejaVu; });
  const auto vertex_count = [](float height, std::string_view text, bool backward, float* min_x = nullptr) {
    core::paint::RecordingPainter rec;
    vector_fill::FillTextParams params;
    params.height = height;
    params.backward = backward;
    const auto advance = vector_fill::fill_text(rec, "ttf_test", text, 100, 100, params);
    EXPECT_TRUE(advance);
    std::size_t n = 0;
    for (const auto& op : rec.ops()) {
      if (const auto* t = std::get_if<core::paint::op::Triangles>(&op)) {
        n += t->verts.size();
        if (min_x) {
          for (const auto& v : t->verts) *min_x = std::min(*min_x, v.pos.x);
        }
      }
    }
    return std::pair{n, advance.value_or(-1.0f)};
  };
  const auto [at_12, advance_12] = vertex_count(12.0f, "H", false);
  const auto [at_11, advance_11] = vertex_count(11.9f, "H", false);
  EXPECT_EQ(at_11, 4 * at_12);
  EXPECT_NEAR(advance_12, 1540.0f * 12 / 1493, 1e-3);
  EXPECT_EQ(vertex_count(20.0f, "", false), (std::pair<std::size_t, float>{0, 0.0f}));
  float min_x = 1e9f;
  const auto [backward_n, backward_advance] = vertex_count(20.0f, "HH", true, &min_x);
  EXPECT_GT(backward_n, 0u);
  EXPECT_NEAR(min_x, 100.0f - backward_advance + 201.0f * 20 / 1493, 0.01);
  // U+E000 (private use) is not in DejaVu Sans: half the height.
  EXPECT_NEAR(vertex_count(20.0f, "\uE000", false).second, 10.0f, 1e-4);
  vector_fill::reset_for_tests();
  font_index::reset_for_tests();
}

}  // namespace
}  // namespace orvo::cad
