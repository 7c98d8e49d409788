#include <orvo/cad/entities/mtext.hpp>
#include <orvo/cad/entities/polyline.hpp>
#include <orvo/cad/entities/text.hpp>
#include <orvo/cad/entities/text_paint_state.hpp>
#include <orvo/cad/font_index.hpp>
#include <orvo/cad/shx_font_cache.hpp>
#include <orvo/cad/vector_fill.hpp>
#include <orvo/core/paint/recording_painter.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <filesystem>

#include <kit/hash.hpp>

namespace orvo::cad::entities {
namespace {

using core::paint::RecordingPainter;
using core::paint::Rgba8;
using core::paint::ScreenMap;
namespace op = core::paint::op;

constexpr double kHalfPi = 1.5707963267948966;

MText mtext(std::string content, double height = 1.0) { return MText(EntityId{4}, {10, 20}, height, std::move(content)); }

TEST(MTextEntity, SnapsGripsAndTransforms) {
  MText m = mtext("abc");
  EXPECT_EQ(m.snap_points().size(), 1u);
  m.width = 5;
  ASSERT_EQ(m.grip_points().size(), 2u);
  EXPECT_EQ(m.grip_points()[1], (SnapPoint{SnapPointKind::Node, 15, 20}));
  EXPECT_TRUE(m.move_grip(1, {10.1, 30}));
  EXPECT_EQ(m.width, 5.0);
  EXPECT_TRUE(m.move_grip(1, {10.1000001, 30}));
  EXPECT_NEAR(m.width, 0.1000001, 1e-12);
  EXPECT_FALSE(m.move_grip(2, {0, 0}));
  for (int i = 0; i < 4; ++i) m.rotate({0, 0}, kHalfPi);
  EXPECT_DOUBLE_EQ(m.rotation, 360.0);
  m.rotation = 30;
  m.width = 4;
  m.scale({0, 0}, -2);
  EXPECT_DOUBLE_EQ(m.height, 2.0);
  EXPECT_DOUBLE_EQ(m.width, 8.0);
  EXPECT_NEAR(m.position.x, -20, 1e-9);
  m.mirror({3, 3}, {3, 3});
  EXPECT_DOUBLE_EQ(m.rotation, -30.0);
  EXPECT_NEAR(m.position.x, -20, 1e-9);
}

TEST(MTextEntity, AttachmentPlacesTheBox) {
  MText m = mtext("AB");  // measured 1.4 x 1
  m.attachment = 9;
  Bounds2D b = m.bounds();
  EXPECT_NEAR(b.max.x, 10.0, 1e-9);
  EXPECT_NEAR(b.min.x, 10.0 - 1.4, 1e-9);
  EXPECT_NEAR(b.min.y, 20.0, 1e-9);
  EXPECT_NEAR(b.max.y, 21.0, 1e-9);
  m.rotation = 180;
  b = m.bounds();
  EXPECT_NEAR(b.min.x, 10.0, 1e-9);
  EXPECT_NEAR(b.max.y, 20.0, 1e-9);
  EXPECT_TRUE(m.inside_window({10, 19}, {12, 20}));
  EXPECT_TRUE(m.crosses_window({11, 19.5}, {30, 30}));
}

TEST(MTextEntity, BoundsEndAtTheTextWhileHitsReachTheWidth) {
  MText m = mtext("ab");
  m.width = 20;
  const Bounds2D b = m.bounds();
  EXPECT_NEAR(b.max.x, 10 + 1.4, 1e-9);
  EXPECT_TRUE(m.hit_test({29.9, 19.5}, 0.2));
  EXPECT_FALSE(m.hit_test({30.5, 19.5}, 0.2));
  EXPECT_FALSE(m.hit_test({15, 21}, 0.2));  // above the top-left attached box
}

TEST(MTextEntity, CacheKeyFeedsContentStyleHeightRotation) {
  const MText base = mtext("abc");
  MText moved = base;
  moved.position = {0, 0};
  moved.attachment = 5;
  EXPECT_EQ(moved.cache_key(), base.cache_key());
  for (int field = 0; field < 4; ++field) {
    MText c = base;
    switch (field) {
      case 0: c.content = "abd"; break;
      case 1: c.style += "X"; break;
      case 2: c.height = 2; break;
      default: c.rotation = 1; break;
    }
    EXPECT_NE(c.cache_key(), base.cache_key()) << field;
  }
}

TEST(MTextPaint, MaskShadingAndText) {
  MText m = mtext("%<\\AcVar Date>% x", 1.0);
  m.background_fill = 1;
  m.bg_fill_color = 1;
  m.bg_fill_scale = 1.0;
  RecordingPainter p;
  const ScreenMap map = ScreenMap::plan({10, 20}, 10.0, 200, 200);
  m.draw(p, map, Rgba8{7, 7, 7, 255}, false);
  ASSERT_GE(p.ops().size(), 3u);
  const auto& mask = std::get<op::FillPolygon>(p.ops()[0]);
  EXPECT_EQ(mask.fill, (Rgba8{255, 0, 0, 255}));
  EXPECT_EQ(mask.pts[0], (kit::Vec2f{100, 110}));  // left-bottom of a one-line box hanging from the top
  EXPECT_EQ(std::get<op::FillPolygon>(p.ops()[1]).fill, (Rgba8{203, 203, 203, 255}));
  const auto& text = std::get<op::Text>(p.ops()[2]);
  EXPECT_EQ(text.color, (Rgba8{7, 7, 7, 255}));
  EXPECT_EQ(text.anchor, core::paint::Anchor::TopLeft);
  EXPECT_FLOAT_EQ(text.font.size, 14.0f);  // 10 px cap height x 1.4
  EXPECT_FLOAT_EQ(text.pos.x, 100.0f);
  EXPECT_FLOAT_EQ(text.pos.y, 110.0f - 0.75f * 14.0f);  // baseline one cap height below the top

  // A later outline pass paints neither mask nor shading.
  outline_pass_state() = OutlinePassState{3, false};
  RecordingPainter again;
  m.draw(again, map, Rgba8{7, 7, 7, 255}, true);
  outline_pass_state() = OutlinePassState{};
  ASSERT_EQ(again.ops().size(), 1u);
  EXPECT_EQ(std::get<op::Text>(again.ops()[0]).color, (Rgba8{0, 150, 255, 255}));
}

TEST(MTextPaint, MarksForTinyTextAndDecoratedRuns) {
  MText m = mtext("a\\Pb");
  RecordingPainter p;
  m.draw(p, ScreenMap::plan({10, 20}, 1.0, 100, 100), Rgba8{200, 100, 0, 255}, false);
  ASSERT_EQ(p.ops().size(), 2u);  // one mark per line
  const auto& mark = std::get<op::Line>(p.ops()[0]);
  EXPECT_EQ(mark.stroke.color, (Rgba8{150, 75, 0, 191}));

  MText fmt = mtext("\\Lab\\l\\C1;c");
  RecordingPainter q;
  fmt.draw(q, ScreenMap::plan({10, 20}, 10.0, 200, 200), Rgba8{7, 7, 7, 255}, false);
  // GUI-font runs are painted a character at a time (each advance from the font's metrics).
  ASSERT_EQ(q.ops().size(), 4u);
  EXPECT_EQ(std::get<op::Text>(q.ops()[0]).text, "a");
  EXPECT_EQ(std::get<op::Text>(q.ops()[1]).text, "b");
  const auto& underline = std::get<op::Line>(q.ops()[2]);
  EXPECT_FLOAT_EQ(underline.b.x - underline.a.x, 14.0f);  // two characters at 0.7 x 10 px
  const auto& red = std::get<op::Text>(q.ops()[3]);
  EXPECT_EQ(red.color, (Rgba8{255, 0, 0, 255}));
  EXPECT_FLOAT_EQ(red.pos.x, 114.0f);
}

}  // namespace
}  // namespace orvo::cad::entities

namespace orvo::cad::entities {
namespace {

// An SHX font whose 'A' is one vertical stroke, 10 units high and 10 wide.
std::shared_ptr<shx::ShxFont> stroke_font() {
  auto f = std::make_shared<shx::ShxFont>();
  f->above = 10;
  f->fallback_advance = 10;
  f->glyphs['A'] = shx::ShxGlyph{{shx::ShapeCmd::Line{0, 10}, shx::ShapeCmd::End{}}, {}, 'A', 10, 0, 0, 10, 0};
  return f;
}

TEST(MTextPaint, ShxRunsAndStacks) {
  shx::reset_for_tests();
  shx::register_font("romans", stroke_font());
  MText m(EntityId{4}, {10, 20}, 1.0, "AA");
  m.font = "romans.shx";
  RecordingPainter p;
  m.draw(p, ScreenMap::plan({10, 20}, 10.0, 200, 200), Rgba8{7, 7, 7, 255}, false);
  std::size_t strokes = 0, texts = 0;
  for (const auto& o : p.ops()) {
    strokes += std::holds_alternative<op::Polyline>(o) ? 1 : 0;
    texts += std::holds_alternative<op::Text>(o) ? 1 : 0;
  }
  EXPECT_EQ(strokes, 2u);  // one stroke per glyph, no GUI text
  EXPECT_EQ(texts, 0u);

  MText frac(EntityId{5}, {10, 20}, 1.0, "\\S1/2;");
  RecordingPainter q;
  frac.draw(q, ScreenMap::plan({10, 20}, 10.0, 200, 200), Rgba8{7, 7, 7, 255}, false);
  ASSERT_EQ(q.ops().size(), 3u);
  EXPECT_EQ(std::get<op::Text>(q.ops()[0]).text, "1");
  EXPECT_EQ(std::get<op::Text>(q.ops()[1]).text, "2");
  const auto& bar = std::get<op::Line>(q.ops()[2]);
  EXPECT_FLOAT_EQ(bar.a.y, bar.b.y);  // a horizontal bar
  EXPECT_FLOAT_EQ(bar.b.x - bar.a.x, 7.0f);  // as wide as the wider part: 0.7 x 10 px
  shx::reset_for_tests();
}

}  // namespace
}  // namespace orvo::cad::entities

namespace orvo::cad::entities {
namespace {

// The digest feeds texts as their bytes and one 0xFF, floats as their 8 little-endian bytes.
void feed_text(std::vector<std::uint8_t>& b, std::string_view s) {
  b.insert(b.end(), s.begin(), s.end());
  b.push_back(0xFF);
}
void feed_f64(std::vector<std::uint8_t>& b, double v) {
  const auto bits = std::bit_cast<std::uint64_t>(v);
  for (int i = 0; i < 8; ++i) b.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
}

TEST(CacheKeys, FixedDigestsOfTheFedFields) {
  MText m(EntityId{1}, {5, 5}, 2.5, "abc");
  m.rotation = 30;
  std::vector<std::uint8_t> bytes;
  feed_text(bytes, "abc");
  feed_text(bytes, "STANDARD");
  feed_f64(bytes, 2.5);
  feed_f64(bytes, 30);
  EXPECT_EQ(m.cache_key(), kit::siphash13(bytes, 0, 0));

  Text t(EntityId{1}, "abc", {1, 1}, 2.5);
  bytes.clear();
  feed_text(bytes, "abc");
  feed_text(bytes, "STANDARD");
  feed_f64(bytes, 2.5);
  feed_f64(bytes, 0);
  feed_f64(bytes, 1);
  EXPECT_EQ(t.cache_key(), kit::siphash13(bytes, 0, 0));

  Polyline p(EntityId{1}, {{1, 2, 0.5, 3, 4}}, true);
  bytes = {1, 0, 0};
  for (double v : {1.0, 2.0, 0.5, 3.0, 4.0}) feed_f64(bytes, v);
  EXPECT_EQ(p.cache_key(), kit::siphash13(bytes, 0, 0));
}

}  // namespace
}  // namespace orvo::cad::entities

namespace orvo::cad::entities {
namespace {

// Rotated text turns with the entity; text beyond the GUI atlas size is filled from glyph outlines
// when a TrueType font can be loaded (the Arial fallback key here) and drawn as scaled text otherwise.
TEST(MTextPaint, RotatedAndVeryLargeText) {
  MText turned = mtext("abc", 1.0);
  turned.rotation = 90.0;
  RecordingPainter p;
  turned.draw(p, ScreenMap::plan({10, 20}, 10.0, 200, 200), Rgba8{7, 7, 7, 255}, false);
  ASSERT_EQ(p.ops().size(), 1u);
  EXPECT_NEAR(std::get<op::Text>(p.ops()[0]).font.angle, -kHalfPi, 1e-6);  // counter-clockwise in the drawing

  constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  vector_fill::reset_for_tests();
  font_index::reset_for_tests();
  MText big = mtext("H", 100.0);  // 1000 px capitals at 10 px per unit
  RecordingPainter without_font;
  big.draw(without_font, ScreenMap::plan({10, 20}, 10.0, 200, 200), Rgba8{7, 7, 7, 255}, false);
  ASSERT_EQ(without_font.ops().size(), 1u);
  ASSERT_EQ(without_font.ops()[0].index(), 7u);
  EXPECT_GT(std::get<op::Text>(without_font.ops()[0]).font.size, 256.0f);
  if (!std::filesystem::exists(kDejaVu)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
  vector_fill::reset_for_tests();  // forget the failed load of the first draw
  font_index::with_state([&](font_index::FontIndexState& s) { s.key_paths["ttf_arial"] = kDejaVu; });
  RecordingPainter filled;
  big.draw(filled, ScreenMap::plan({10, 20}, 10.0, 200, 200), Rgba8{7, 7, 7, 255}, false);
  vector_fill::reset_for_tests();
  font_index::reset_for_tests();
  ASSERT_EQ(filled.ops().size(), 1u);
  const auto& tri = std::get<op::Triangles>(filled.ops()[0]);
  float top = 1e9f, bottom = -1e9f;
  for (const auto& v : tri.verts) top = std::min(top, v.pos.y), bottom = std::max(bottom, v.pos.y);
  EXPECT_NEAR(bottom - top, 1000.0f, 0.5f);
}

}  // namespace
}  // namespace orvo::cad::entities
