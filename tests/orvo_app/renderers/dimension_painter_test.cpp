// Dimensions without a geometry block painted through a recording painter: extension lines,
// dimension line, arrowheads and text in the style's sizes and colours, the fallbacks for bad
// sizes, short lines with outside arrows, the hover outline, and the world plane of 3D views.
#include <orvo/ui/app/renderers/dimension_painter.hpp>
#include <orvo/ui/app/renderers/paint_state.hpp>
#include <orvo/ui/app/renderers/segment_breaks.hpp>

#include <orvo/core/document/dimension_text.hpp>
#include <orvo/core/paint/recording_painter.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace orvo::ui::app::renderers {
namespace {

namespace ent = cad::entities;
namespace doc = core::document;
namespace op = core::paint::op;
using core::paint::RecordingPainter;

constexpr Rgba8 kEntity{10, 20, 30, 255};
constexpr Rgba8 kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255};

doc::ViewState plan(float zoom) {
  doc::ViewState v;
  v.azimuth = -std::numbers::pi / 2;
  v.elevation = std::numbers::pi / 2;
  v.zoom = zoom;
  return v;
}

// A horizontal dimension from (0, 0) to (100, 0) with its line at y = 20.
ent::Dimension horizontal() {
  ent::Dimension d(ent::EntityId{7}, ent::DimensionKind::Rotated);
  d.ext1 = {0, 0};
  d.ext2 = {100, 0};
  d.dim_line_point = {50, 20};
  return d;
}

doc::DimensionStyle coloured_style() {
  doc::DimensionStyle s("Test");
  s.lines.dim_line_color = 3;  // green
  s.lines.ext_line_color = 1;  // red
  s.text.text_color = 5;       // blue
  s.text.text_height = 2.5;
  s.arrows.arrow_size = 2.5;
  s.text.gap = 0.625;
  s.lines.ext_beyond_dim = 1.25;
  s.lines.ext_origin_offset = 0.625;
  s.text.vertical = doc::VerticalTextPosition::AboveLine;
  return s;
}

template <typename T>
std::vector<T> ops_of(const RecordingPainter& p) {
  std::vector<T> out;
  for (const auto& o : p.ops()) {
    if (const auto* t = std::get_if<T>(&o)) out.push_back(*t);
  }
  return out;
}

void expect_near(kit::Vec2f a, kit::Vec2f b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 1e-3) << what;
  EXPECT_NEAR(a.y, b.y, 1e-3) << what;
}

TEST(DimensionPainter, LinearLinesArrowsAndTextInStyleColours) {
  const doc::ViewState view = plan(2.0f);
  const ent::Dimension d = horizontal();
  const doc::DimensionStyle style = coloured_style();
  RecordingPainter p;
  draw_dimension_screen(p, d, style, DimensionPaintInput{&view, {0, 0}, kEntity, 1.5f, std::nullopt});
  const auto lines = ops_of<op::Line>(p);
  ASSERT_EQ(lines.size(), 3u);
  // Extension lines from 0.625 above their origins to 1.25 beyond the line; pane y = -2 x drawing y.
  EXPECT_EQ(lines[0].stroke, (core::paint::Stroke{1.5f, kRed}));
  expect_near(lines[0].a, {0, -1.25f}, "first extension start");
  expect_near(lines[0].b, {0, -42.5f}, "first extension end");
  expect_near(lines[1].a, {200, -1.25f}, "second extension start");
  // The dimension line, shortened by one arrow size at each end.
  EXPECT_EQ(lines[2].stroke, (core::paint::Stroke{1.5f, kGreen}));
  expect_near(lines[2].a, {5, -40}, "line start");
  expect_near(lines[2].b, {195, -40}, "line end");
  // Two filled arrowheads 5 px long (2.5 units at zoom 2), tips on the extension lines.
  const auto heads = ops_of<op::FillPolygon>(p);
  ASSERT_EQ(heads.size(), 2u);
  expect_near(heads[0].pts[0], {0, -40}, "first tip");
  EXPECT_NEAR(heads[0].pts[1].x, 5.0f, 1e-3);
  expect_near(heads[1].pts[0], {200, -40}, "second tip");
  EXPECT_EQ(heads[0].fill, kGreen);
  // The text, last, centred h / 2 + gap above the line: 1.875 units = 3.75 px; 2 x 2.5 x 1.4 px high.
  const auto texts = ops_of<op::Text>(p);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_TRUE(std::holds_alternative<op::Text>(p.ops().back()));
  EXPECT_EQ(texts[0].text, doc::inspection_text(d, doc::dimension_text(d, &style)));
  EXPECT_EQ(texts[0].color, kBlue);
  EXPECT_EQ(texts[0].anchor, core::paint::Anchor::Center);
  expect_near(texts[0].pos, {100, -43.75f}, "text");
  EXPECT_FLOAT_EQ(texts[0].font.size, 7.0f);
  EXPECT_FLOAT_EQ(texts[0].font.angle, 0.0f);
}

// Break gaps cut the lines they lie on; one beside every line changes nothing.
TEST(DimensionPainter, BreakGapsInterruptExtensionAndDimensionLines) {
  const doc::ViewState view = plan(2.0f);
  ent::Dimension d = horizontal();
  // On the dimension line (y 20) from x 40 to 60, across the first extension line (x 0) from y 5
  // to 10, in reverse order, and one off every line.
  d.breaks = {{{40, 20}, {60, 20}}, {{0, 10}, {0, 5}}, {{30, 21}, {70, 21}}};
  RecordingPainter p;
  draw_dimension_screen(p, d, coloured_style(), DimensionPaintInput{&view, {0, 0}, kEntity, 1.5f, std::nullopt});
  const auto lines = ops_of<op::Line>(p);
  ASSERT_EQ(lines.size(), 5u);
  expect_near(lines[0].a, {0, -1.25f}, "first extension, first piece");
  expect_near(lines[0].b, {0, -10}, "first extension, up to the gap");
  expect_near(lines[1].a, {0, -20}, "first extension after the gap");
  expect_near(lines[1].b, {0, -42.5f}, "first extension end");
  expect_near(lines[2].a, {200, -1.25f}, "second extension whole");
  expect_near(lines[3].a, {5, -40}, "dimension line start");
  expect_near(lines[3].b, {80, -40}, "dimension line up to the gap");
  expect_near(lines[4].a, {120, -40}, "dimension line after the gap");
  expect_near(lines[4].b, {195, -40}, "dimension line end");
}

// Overlapping gaps merge; a gap over the whole segment leaves nothing; a zero-length segment is drawn.
TEST(DimensionPainter, SegmentBreaksMergeAndCover) {
  const doc::ViewState view = plan(1.0f);
  const ViewProjector m(view, {0, 0});
  const core::paint::Stroke stroke{1.0f, kGreen};
  using Gaps = std::vector<std::pair<ent::Point2, ent::Point2>>;
  RecordingPainter merged;
  draw_segment_with_breaks(merged, m, {0, 0}, {10, 0}, Gaps{{{2, 0}, {5, 0}}, {{4, 0}, {6, 0}}, {{10, 0}, {12, 0}}}, stroke);
  const auto pieces = ops_of<op::Line>(merged);
  ASSERT_EQ(pieces.size(), 2u);
  expect_near(pieces[0].b, {2, 0}, "before the gaps");
  expect_near(pieces[1].a, {6, 0}, "after the gaps");
  expect_near(pieces[1].b, {10, 0}, "to the end (a gap touching only the end counts for nothing)");
  RecordingPainter covered;
  draw_segment_with_breaks(covered, m, {0, 0}, {10, 0}, Gaps{{{-1, 0}, {5, 0}}, {{5, 0}, {11, 0}}}, stroke);
  EXPECT_TRUE(covered.ops().empty());
  RecordingPainter dot;
  draw_segment_with_breaks(dot, m, {3, 3}, {3, 3}, Gaps{{{0, 0}, {9, 9}}}, stroke);
  EXPECT_EQ(ops_of<op::Line>(dot).size(), 1u);
}

TEST(DimensionPainter, SizesAndColourFallbacks) {
  ent::Dimension d = horizontal();
  d.text_height = 3.0;
  d.arrow_size = 4.0;
  doc::DimensionStyle s = coloured_style();
  for (double bad : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
    s.fit.overall_scale = bad;
    EXPECT_EQ(dimension_sizes(d, s).scale, 1.0) << bad;
  }
  s.fit.overall_scale = 2.0;
  s.text.text_height = 0.0;
  s.arrows.arrow_size = 0.0;
  const DimensionSizes sz = dimension_sizes(d, s);
  EXPECT_DOUBLE_EQ(sz.text_height, 6.0);  // the dimension's own height, scaled
  EXPECT_DOUBLE_EQ(sz.arrow, 8.0);
  EXPECT_DOUBLE_EQ(sz.gap, 1.25);
  EXPECT_EQ(dimension_colour(0, kEntity), kEntity);
  EXPECT_EQ(dimension_colour(256, kEntity), kEntity);
  EXPECT_EQ(dimension_colour(7, kEntity), (Rgba8{255, 255, 255, 255}));
  EXPECT_EQ(dimension_colour(1, kEntity), kRed);
  // Text height 0 in the style and the dimension: 1 pixel; a huge one: 1024.
  const doc::ViewState view = plan(1.0f);
  d.text_height = 0.0;
  RecordingPainter tiny;
  draw_dimension_screen(tiny, d, s, DimensionPaintInput{&view, {0, 0}, kEntity, 1.0f, std::nullopt});
  ASSERT_EQ(ops_of<op::Text>(tiny).size(), 1u);
  EXPECT_FLOAT_EQ(ops_of<op::Text>(tiny)[0].font.size, 1.0f);
  s.text.text_height = 1e6;
  RecordingPainter huge;
  draw_dimension_screen(huge, d, s, DimensionPaintInput{&view, {0, 0}, kEntity, 1.0f, std::nullopt});
  EXPECT_FLOAT_EQ(ops_of<op::Text>(huge)[0].font.size, 1024.0f);
}

TEST(DimensionPainter, ShortLineGetsOutsideArrowsAndStubs) {
  const doc::ViewState view = plan(10.0f);
  ent::Dimension d = horizontal();
  d.ext2 = {4, 0};  // shorter than two arrow sizes (5)
  d.dim_line_point = {2, 20};
  const doc::DimensionStyle s = coloured_style();
  RecordingPainter p;
  draw_dimension_screen(p, d, s, DimensionPaintInput{&view, {0, 0}, kEntity, 1.0f, std::nullopt});
  const auto lines = ops_of<op::Line>(p);
  // Two extension lines, the whole dimension line (no trim), and two 2 A stubs.
  ASSERT_EQ(lines.size(), 5u);
  expect_near(lines[2].a, {0, -200}, "untrimmed start");
  expect_near(lines[2].b, {40, -200}, "untrimmed end");
  expect_near(lines[3].a, {-50, -200}, "first stub");
  expect_near(lines[4].b, {90, -200}, "second stub");
  // The first arrowhead points inward from outside: its body lies left of its tip.
  const auto heads = ops_of<op::FillPolygon>(p);
  ASSERT_EQ(heads.size(), 2u);
  EXPECT_LT(heads[0].pts[1].x, heads[0].pts[0].x);
  EXPECT_GT(heads[1].pts[1].x, heads[1].pts[0].x);
}

TEST(DimensionPainter, HoverOutlineAndFlagLowered) {
  const doc::ViewState view = plan(2.0f);
  const ent::Dimension d = horizontal();
  RecordingPainter p;
  draw_dimension_screen(p, d, coloured_style(), DimensionPaintInput{&view, {0, 0}, kEntity, 1.0f, ent::EntityId{7}});
  const auto texts = ops_of<op::Text>(p);
  ASSERT_EQ(texts.size(), 5u);
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(texts[i].color, HALO_COLOUR);
  EXPECT_FALSE(text_hover_flag());
  // An angular dimension with nothing to draw still lowers the flag.
  ent::Dimension angular(ent::EntityId{7}, ent::DimensionKind::Angular);
  RecordingPainter q;
  draw_dimension_screen(q, angular, coloured_style(), DimensionPaintInput{&view, {0, 0}, kEntity, 1.0f, ent::EntityId{7}});
  EXPECT_FALSE(text_hover_flag());
}

TEST(DimensionPainter, ThreeDViewLaysTheDimensionInThePlane) {
  // Looking down at 60 degrees: drawing y shrinks to half on the pane, x stays.
  doc::ViewState view = plan(2.0f);
  view.elevation = std::numbers::pi / 3;
  view.right = {1, 0, 0};
  view.up = {0, 0.5, std::sqrt(3.0) / 2};
  const ent::Dimension d = horizontal();
  RecordingPainter p;
  draw_dimension_screen(p, d, coloured_style(), DimensionPaintInput{&view, {0, 0}, kEntity, 1.0f, std::nullopt});
  const auto lines = ops_of<op::Line>(p);
  ASSERT_EQ(lines.size(), 3u);
  // Every line end is where the view projects its drawing point.
  expect_near(lines[0].b, world_to_screen_at(view, {0, 0}, 0, 21.25), "extension end");
  expect_near(lines[2].a, world_to_screen_at(view, {0, 0}, 2.5, 20), "line start");
  const auto texts = ops_of<op::Text>(p);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_NEAR(texts[0].font.size, 3.5f, 1e-4);  // foreshortened with the plane
  expect_near(texts[0].pos, world_to_screen_at(view, {0, 0}, 50, 21.875), "text");
  // Arrowheads are foreshortened too: the first one's base lies 5 px along x from its tip.
  const auto heads = ops_of<op::FillPolygon>(p);
  ASSERT_EQ(heads.size(), 2u);
  EXPECT_NEAR(heads[0].pts[1].x - heads[0].pts[0].x, 5.0f, 1e-3);
}

TEST(DimensionPainter, AngularArcSideResolutionAndText) {
  const doc::ViewState view = plan(1.0f);
  ent::Dimension a(ent::EntityId{9}, ent::DimensionKind::Angular);
  a.third = {0, 0};
  a.ext1 = {10, 0};
  a.ext2 = {0, 10};
  const double k = 10.0 / std::sqrt(2.0);
  for (const double side : {1.0, -1.0}) {
    a.set_text_midpoint({side * k, side * k});
    RecordingPainter p;
    draw_dimension_screen(p, a, coloured_style(), DimensionPaintInput{&view, {0, 0}, kEntity, 1.0f, std::nullopt});
    std::vector<op::Line> arc;
    for (const auto& l : ops_of<op::Line>(p)) {
      if (l.stroke.color == kGreen) arc.push_back(l);
    }
    // A quarter turn of 10 px: 8 segments; the long way round (three quarters): 3 x 16 / 4 = 12.
    ASSERT_EQ(arc.size(), side > 0 ? 8u : 12u);
    bool left_half = false;
    for (const auto& l : arc) {
      EXPECT_NEAR(std::hypot(l.a.x, l.a.y), 10.0f, 1e-3);
      left_half |= l.a.x < -1.0f;
    }
    EXPECT_EQ(left_half, side < 0) << "the arc passes through the text point";
    EXPECT_EQ(ops_of<op::FillPolygon>(p).size(), 2u);
    // The text sits gap + h / 2 outside the arc on the text's ray, turned across it (kept readable).
    const auto texts = ops_of<op::Text>(p);
    ASSERT_EQ(texts.size(), 1u);
    const float out = 10.0f + 0.625f + 1.25f;
    EXPECT_NEAR(texts[0].pos.x, side * out / std::sqrt(2.0f), 1e-3);
    EXPECT_NEAR(texts[0].pos.y, -side * out / std::sqrt(2.0f), 1e-3);
    // Across the ray at 45 degrees, reading left to right on both sides.
    EXPECT_NEAR(std::cos(texts[0].font.angle), std::cos(std::numbers::pi / 4), 1e-4);
    EXPECT_NEAR(std::sin(texts[0].font.angle), std::sin(std::numbers::pi / 4), 1e-4);
  }
  // No radius: nothing but the flag handling.
  a.set_text_midpoint({0, 0});
  RecordingPainter none;
  draw_dimension_screen(none, a, coloured_style(), DimensionPaintInput{&view, {0, 0}, kEntity, 1.0f, std::nullopt});
  EXPECT_TRUE(none.ops().empty());
}

TEST(DimensionPainter, CircleKindsAndOrdinate) {
  const doc::ViewState view = plan(1.0f);
  doc::DimensionStyle style = coloured_style();
  // Diameter with the text inside: the line through the circle, both arrowheads pointing out.
  ent::Dimension dia(ent::EntityId{10}, ent::DimensionKind::Diametric);
  dia.third = {0, 0};
  dia.dim_line_point = {50, 0};
  dia.set_text_midpoint({20, 0});
  RecordingPainter p;
  draw_dimension_screen(p, dia, style, DimensionPaintInput{&view, {0, 0}, kEntity, 1.0f, std::nullopt});
  auto lines = ops_of<op::Line>(p);
  ASSERT_EQ(lines.size(), 1u);
  expect_near(lines[0].a, {-50, 0}, "far");
  expect_near(lines[0].b, {50, 0}, "near");
  auto heads = ops_of<op::FillPolygon>(p);
  ASSERT_EQ(heads.size(), 2u);
  EXPECT_LT(heads[0].pts[1].x, 50.0f);  // body inside the circle
  // Text outside with the horizontal option: the landing and the centre mark.
  style.text.outside_horizontal = true;
  dia.set_text_midpoint({80, 10});
  RecordingPainter q;
  draw_dimension_screen(q, dia, style, DimensionPaintInput{&view, {0, 0}, kEntity, 1.0f, std::nullopt});
  lines = ops_of<op::Line>(q);
  ASSERT_EQ(lines.size(), 4u);  // landing slope, landing foot, two centre-mark arms
  EXPECT_NEAR(lines[1].a.y, -10.0f, 1e-4);
  EXPECT_NEAR(lines[1].b.y, -10.0f, 1e-4);
  const auto texts = ops_of<op::Text>(q);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_FLOAT_EQ(texts[0].font.angle, 0.0f);
  // A jogged radius whose jog location lies beyond the arc point: the jog at 0.85 of the way.
  ent::Dimension jog(ent::EntityId{11}, ent::DimensionKind::Radial);
  jog.jogged = true;
  jog.jog_center = {0, 0};
  jog.ext1 = {100, 0};
  jog.ext2 = {150, 0};
  jog.third = {-100, 0};
  jog.set_text_midpoint({50, 30});
  RecordingPainter r;
  draw_dimension_screen(r, jog, coloured_style(), DimensionPaintInput{&view, {0, 0}, kEntity, 1.0f, std::nullopt});
  lines = ops_of<op::Line>(r);
  ASSERT_GE(lines.size(), 4u);
  const float js = static_cast<float>(std::min(0.75 * 2.5, 20.0));
  expect_near(lines[0].b, {85 - js, 0}, "jog start");
  // Ordinate along x: legs from the feature (offset) to the knee and on to the leader end.
  ent::Dimension ord(ent::EntityId{12}, ent::DimensionKind::Ordinate);
  ord.ordinate_x = true;
  ord.dim_line_point = {10, 0};
  ord.ext1 = {10, 30};
  RecordingPainter o;
  draw_dimension_screen(o, ord, coloured_style(), DimensionPaintInput{&view, {0, 0}, kEntity, 1.0f, std::nullopt});
  lines = ops_of<op::Line>(o);
  ASSERT_EQ(lines.size(), 2u);
  expect_near(lines[0].a, {10, -0.625f}, "first leg starts past the offset");
  const auto ot = ops_of<op::Text>(o);
  ASSERT_EQ(ot.size(), 1u);
  EXPECT_NEAR(ot[0].font.angle, -std::numbers::pi / 2, 1e-4);  // along the leg, upwards
  EXPECT_LT(ot[0].pos.y, -30.0f);
}

}  // namespace
}  // namespace orvo::ui::app::renderers
