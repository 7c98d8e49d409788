// Dimensions without a geometry block painted through a recording painter: extension lines,
// dimension line, arrowheads and text in the style's sizes and colours, the fallbacks for bad
// sizes, short lines with outside arrows, the hover outline, and the world plane of 3D views.
#include <orvo/ui/app/renderers/dimension_painter.hpp>
#include <orvo/ui/app/renderers/paint_state.hpp>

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

TEST(DimensionPainter, OtherKindsDrawTheirGeometryAndText) {
  const doc::ViewState view = plan(1.0f);
  ent::Dimension r(ent::EntityId{8}, ent::DimensionKind::Radial);
  r.third = {0, 0};
  r.dim_line_point = {50, 0};
  r.set_text_midpoint({30, 5});
  RecordingPainter p;
  draw_dimension_screen(p, r, coloured_style(), DimensionPaintInput{&view, {0, 0}, kEntity, 1.0f, std::nullopt});
  EXPECT_FALSE(ops_of<op::Line>(p).empty());
  for (const auto& l : ops_of<op::Line>(p)) EXPECT_EQ(l.stroke.color, kGreen);
  EXPECT_FALSE(ops_of<op::FillPolygon>(p).empty());
  const auto texts = ops_of<op::Text>(p);
  ASSERT_EQ(texts.size(), 1u);
  expect_near(texts[0].pos, {30, -5}, "radius text");
}

}  // namespace
}  // namespace orvo::ui::app::renderers
