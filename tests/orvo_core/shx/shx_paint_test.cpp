#include <orvo/cad/shx/parser.hpp>
#include <orvo/cad/shx/shx.hpp>
#include <orvo/core/paint/recording_painter.hpp>

#include <support/testdata.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <numbers>
#include <vector>

namespace orvo::cad::shx {
namespace {

namespace paint = core::paint;
using paint::Vec2f;
using Pts = std::vector<Vec2f>;
constexpr paint::Rgba8 kWhite{255, 255, 255, 255};

ShxGlyph glyph_of(std::uint16_t code, std::vector<ShapeCmd> cmds, std::uint8_t advance, std::int8_t bottom = 0) {
  ShxGlyph g;
  g.code = code;
  g.commands = std::move(cmds);
  g.advance = advance;
  g.bottom = bottom;
  return g;
}

ShxFont font_with(std::uint8_t above, std::vector<ShxGlyph> glyphs) {
  ShxFont f;
  f.above = above;
  f.fallback_advance = above;
  for (ShxGlyph& g : glyphs) f.glyphs.emplace(g.code, std::move(g));
  return f;
}

std::vector<Pts> polylines(const paint::RecordingPainter& p) {
  std::vector<Pts> out;
  for (const paint::PaintOp& op : p.ops())
    if (const auto* l = std::get_if<paint::op::Polyline>(&op)) {
      EXPECT_FALSE(l->closed);
      out.push_back(l->pts);
    }
  return out;
}

void expect_points(const Pts& got, const Pts& want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].x, want[i].x, 1e-3) << i;
    EXPECT_NEAR(got[i].y, want[i].y, 1e-3) << i;
  }
}

TEST(ShxPaint, NothingForEmptyTextOrZeroAbove) {
  paint::RecordingPainter p;
  const ShxFont font = font_with(10, {glyph_of('a', {ShapeCmd::Line{5, 0}}, 5)});
  EXPECT_EQ(font.paint_text(p, "", {0, 0}, 10, kWhite), 0.0f);
  ShxFont flat = font;
  flat.above = 0;
  EXPECT_EQ(flat.paint_text(p, "a", {0, 0}, 10, kWhite), 0.0f);
  EXPECT_TRUE(p.ops().empty());
}

TEST(ShxPaint, ForwardBackwardAndUpsideDown) {
  const ShxFont font = font_with(10, {glyph_of('a', {ShapeCmd::Line{10, 0}, ShapeCmd::Line{0, 5}, ShapeCmd::End{}}, 10)});
  paint::RecordingPainter fwd;
  EXPECT_FLOAT_EQ(font.paint_text(fwd, "aa", {100, 50}, 20, kWhite), 40.0f);
  auto lines = polylines(fwd);
  ASSERT_EQ(lines.size(), 2u);
  expect_points(lines[0], {{100, 50}, {120, 50}, {120, 40}});
  expect_points(lines[1], {{120, 50}, {140, 50}, {140, 40}});
  EXPECT_EQ(std::get<paint::op::Polyline>(fwd.ops()[0]).stroke, (paint::Stroke{1.0f, kWhite}));

  // Backward: each glyph mirrored, the string running left (90..100, then 80..90).
  paint::RecordingPainter back;
  EXPECT_FLOAT_EQ(font.paint_text(back, "aa", {100, 50}, 10, kWhite, {.backward = true}), 20.0f);
  lines = polylines(back);
  ASSERT_EQ(lines.size(), 2u);
  expect_points(lines[0], {{100, 50}, {90, 50}, {90, 45}});
  expect_points(lines[1], {{90, 50}, {80, 50}, {80, 45}});

  // Upside down: glyphs hang below the baseline, the pen still moves right.
  paint::RecordingPainter down;
  font.paint_text(down, "aa", {100, 50}, 10, kWhite, {.upside_down = true});
  lines = polylines(down);
  expect_points(lines[1], {{110, 50}, {120, 50}, {120, 55}});

  // Width factor stretches x; rotation +90° turns clockwise on the y-down screen.
  paint::RecordingPainter turned;
  EXPECT_FLOAT_EQ(font.paint_text(turned, "a", {0, 0}, 10, kWhite,
                                  {.rotation = std::numbers::pi_v<float> / 2, .width_factor = 2}),
                  20.0f);
  expect_points(polylines(turned).at(0), {{0, 0}, {0, 20}, {5, 20}});
}

TEST(ShxPaint, PolylinesJoinAndSplit) {
  const ShxFont font = font_with(10, {glyph_of('j', {ShapeCmd::Line{2, 0}, ShapeCmd::Line{2, 0}}, 4),
                                      glyph_of('m', {ShapeCmd::Line{2, 0}, ShapeCmd::Move{1, 0}, ShapeCmd::Line{2, 0}}, 5),
                                      glyph_of('p', {ShapeCmd::Push{}, ShapeCmd::Line{2, 0}, ShapeCmd::Pop{},
                                                     ShapeCmd::Line{0, 2}, ShapeCmd::End{}, ShapeCmd::Line{5, 5}}, 2)});
  paint::RecordingPainter p;
  font.paint_text(p, "j", {0, 0}, 10, kWhite);
  EXPECT_EQ(polylines(p).size(), 1u);
  p.clear();
  font.paint_text(p, "m", {0, 0}, 10, kWhite);
  EXPECT_EQ(polylines(p).size(), 2u);
  p.clear();
  font.paint_text(p, "p", {0, 0}, 10, kWhite);  // Pop flushes and returns to the pushed point; End stops
  const auto lines = polylines(p);
  ASSERT_EQ(lines.size(), 2u);
  expect_points(lines[1], {{0, 0}, {0, -2}});
}

TEST(ShxPaint, ArcChordCounts) {
  const float pi = std::numbers::pi_v<float>;
  struct Case {
    float sweep;
    std::size_t points;
  };
  for (const Case c : {Case{pi / 2, 9}, Case{0.1f, 5}, Case{pi, 17}, Case{-2 * pi, 33}}) {
    const ShxFont font = font_with(10, {glyph_of('o', {ShapeCmd::Arc{-5, 0, 0, c.sweep, 5}}, 10)});
    paint::RecordingPainter p;
    font.paint_text(p, "o", {0, 0}, 10, kWhite);
    const auto lines = polylines(p);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].size(), c.points) << c.sweep;
    EXPECT_NEAR(lines[0][0].x, 0, 1e-4);
    EXPECT_NEAR(lines[0].back().x, -5 + 5 * std::cos(c.sweep), 1e-3);
    EXPECT_NEAR(lines[0].back().y, -5 * std::sin(c.sweep), 1e-3);
  }
  // A Line after an arc continues from the arc's end.
  const ShxFont font = font_with(10, {glyph_of('c', {ShapeCmd::Arc{-5, 0, 0, pi, 5}, ShapeCmd::Line{0, -2}}, 10, -5)});
  paint::RecordingPainter p;
  font.paint_text(p, "c", {0, 0}, 10, kWhite);
  const auto lines = polylines(p);
  ASSERT_EQ(lines.size(), 1u);
  expect_points({lines[0].end() - 2, lines[0].end()}, {{-10, 0}, {-10, 2}});
}

TEST(ShxPaint, BaselineClampForGlyphsWithoutDescender) {
  // above 21: clamp when bottom > -3.15, limit -2.1.
  struct Case {
    ShapeCmd::Move start;
    ShapeCmd::Line line;
    Pts want;  // empty: nothing drawn
  };
  const Case cases[] = {
      {{0, 5}, {0, -6}, {{0, -5}, {0, 0}}},      // small dip pressed onto the baseline
      {{0, 5}, {10, -10}, {{0, -5}, {5, 0}}},    // deep: cut where it crosses y = 0
      {{0, -1}, {4, 0}, {{0, 0}, {4, 0}}},       // shallow run below: on the baseline
      {{0, -1}, {0, 5}, {{0, 0}, {0, -4}}},
      {{0, -5}, {4, 0}, {}},                     // deep run: not drawn
      {{0, -5}, {4, 4}, {{0, 0}, {4, 0}}},
      {{0, -5}, {10, 10}, {{5, 0}, {10, -5}}},
  };
  for (const Case& c : cases) {
    const ShxFont font = font_with(21, {glyph_of('u', {c.start, c.line}, 10, -1)});
    paint::RecordingPainter p;
    font.paint_text(p, "u", {0, 0}, 21, kWhite);
    const auto lines = polylines(p);
    if (c.want.empty()) {
      EXPECT_TRUE(lines.empty());
    } else {
      ASSERT_EQ(lines.size(), 1u) << int{c.line.dx};
      expect_points(lines[0], c.want);
    }
  }
  // A real descender (bottom -7) is drawn as defined.
  const ShxFont font = font_with(21, {glyph_of('g', {ShapeCmd::Line{0, -7}}, 10, -7)});
  paint::RecordingPainter p;
  font.paint_text(p, "g", {0, 0}, 21, kWhite);
  expect_points(polylines(p).at(0), {{0, 0}, {0, 7}});
}

TEST(ShxPaint, LookupByLow16BitsTransparentColourAndFallback) {
  const ShxFont font = font_with(10, {glyph_of(0xF600, {ShapeCmd::Line{3, 0}}, 3)});
  paint::RecordingPainter p;
  EXPECT_FLOAT_EQ(font.paint_text(p, "\xF0\x9F\x98\x80", {0, 0}, 10, paint::Rgba8::clear()), 3.0f);  // U+1F600
  ASSERT_EQ(p.ops().size(), 1u);
  EXPECT_EQ(std::get<paint::op::Polyline>(p.ops()[0]).stroke.width, 0.0f);

  // A missing character is drawn as text (the recording measures 0.6 × size wide, size high).
  p.clear();
  EXPECT_FLOAT_EQ(font.paint_text(p, "Z", {10, 50}, 20, kWhite, {.width_factor = 2}), 24.0f);
  ASSERT_EQ(p.ops().size(), 1u);
  const auto& text = std::get<paint::op::Text>(p.ops()[0]);
  EXPECT_EQ(text.text, "Z");
  EXPECT_FLOAT_EQ(text.font.size, 20.0f);
  EXPECT_FLOAT_EQ(text.pos.x, 10.0f);
  EXPECT_FLOAT_EQ(text.pos.y, 30.0f);
  EXPECT_EQ(text.anchor, paint::Anchor::TopLeft);
}

TEST(ShxPaint, RealFontDrawsItsStrokes) {
  TALVERN_REQUIRE_TESTDATA(path, "shx/iso3098.shx");
  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
  const auto font = parse_font(bytes);
  ASSERT_TRUE(font) << font.error().describe();
  paint::RecordingPainter p;
  // Height 32 px for above 32: one pixel per font unit.
  EXPECT_FLOAT_EQ(font->paint_text(p, "A", {0, 100}, 32, kWhite), 24.0f);
  const auto lines = polylines(p);
  ASSERT_EQ(lines.size(), 2u);
  expect_points(lines[0], {{7, 96}, {17, 68}, {26, 96}});  // the two legs, joined
  expect_points(lines[1], {{10, 88}, {23, 88}});           // the bar
}

}  // namespace
}  // namespace orvo::cad::shx
