// The screen drawing primitives: centred dash starts, solid bodies, point display modes and
// screen arcs with their chord counts and linetypes.
#include <orvo/ui/viewport/blocks/screen_primitives.hpp>

#include <orvo/core/paint/recording_painter.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace orvo::ui::viewport::blocks {
namespace {

namespace op = core::paint::op;
using core::paint::PaintOp;
using core::paint::RecordingPainter;
using cad::entities::LinePattern;
using cad::entities::LinePatternKind;

constexpr Rgba8 kRed{255, 0, 0, 255};

TEST(ScreenPrimitives, CentredDashOffset) {
  struct Case {
    double length, period, first, result;
  };
  for (const Case& c : {Case{10, 4, 1, 0}, Case{10, 4, 3, 0.5}, Case{0, 4, 1, 0}, Case{10, 0, 1, 0}}) {
    EXPECT_DOUBLE_EQ(centered_dash_offset(c.length, c.period, c.first), c.result) << c.length << " " << c.first;
  }
}

TEST(ScreenPrimitives, SolidQuadTriangleAndNonFinite) {
  RecordingPainter painter;
  fill_solid_quad(painter, {0, 0}, {10, 0}, {0, 10}, {5e-7f, 10}, kRed);
  ASSERT_EQ(painter.ops_of<op::Triangles>().size(), 1u);
  EXPECT_EQ(painter.ops_of<op::Triangles>()[0].idx, (std::vector<std::uint32_t>{0, 1, 2}));
  painter.clear();
  fill_solid_quad(painter, {0, 0}, {10, 0}, {0, 10}, {1e-5f, 10}, kRed);
  const op::Triangles quad = painter.ops_of<op::Triangles>().at(0);
  EXPECT_EQ(quad.idx.size(), 6u);
  EXPECT_EQ(quad.verts[2].pos, (Vec2f{1e-5f, 10}));  // corners in the order 1, 2, 4, 3
  EXPECT_EQ(quad.verts[3].pos, (Vec2f{0, 10}));
  painter.clear();
  fill_solid_quad(painter, {0, 0}, {std::numeric_limits<float>::infinity(), 0}, {0, 10}, {1, 10}, kRed);
  EXPECT_TRUE(painter.ops().empty());
}

TEST(ScreenPrimitives, PointModes) {
  RecordingPainter painter;
  paint_point_marker(painter, 0, 0, kRed, 10, 34);  // plus and circle
  EXPECT_EQ(painter.ops_of<op::Line>().size(), 2u);
  ASSERT_EQ(painter.ops_of<op::Circle>().size(), 1u);
  EXPECT_FLOAT_EQ(painter.ops_of<op::Circle>()[0].r, 12.0f);
  painter.clear();
  paint_point_marker(painter, 0, 0, kRed, 10, 64);  // dot and square
  ASSERT_EQ(painter.ops_of<op::Circle>().size(), 1u);
  EXPECT_FLOAT_EQ(painter.ops_of<op::Circle>()[0].r, 3.0f);
  ASSERT_EQ(painter.ops_of<op::Rect>().size(), 1u);
  EXPECT_EQ(painter.ops_of<op::Rect>()[0].r, (core::paint::RectF{{-12, -12}, {12, 12}}));
  painter.clear();
  paint_point_marker(painter, 0, 0, kRed, 50, 1);  // one pixel whatever the size
  EXPECT_FLOAT_EQ(painter.ops_of<op::Circle>().at(0).r, 1.0f);
}

TEST(ScreenPrimitives, ArcsChordsWrapAndLinetypes) {
  RecordingPainter painter;
  const float pi = std::numbers::pi_v<float>;
  // Radius 10, half a turn: 31.4 pixels of arc, 16 chords.
  paint_screen_arc(painter, 0, 0, 10, 0, pi, kRed, 1, LinePattern{LinePatternKind::ByLayer, {}}, 1, 1);
  ASSERT_EQ(painter.ops_of<op::Polyline>().size(), 1u);
  const op::Polyline half = painter.ops_of<op::Polyline>()[0];
  EXPECT_EQ(half.pts.size(), 17u);
  EXPECT_NEAR(half.pts[8].y, -10.0f, 1e-4);  // counter-clockwise goes up the screen
  // 350 to 10 degrees sweeps 20 degrees.
  painter.clear();
  paint_screen_arc(painter, 0, 0, 100, 350 * pi / 180, 10 * pi / 180, kRed, 1, LinePattern{LinePatternKind::Continuous, {}},
                   1, 1);
  const op::Polyline small = painter.ops_of<op::Polyline>().at(0);
  EXPECT_NEAR(std::atan2(-small.pts.back().y, small.pts.back().x), 10 * pi / 180, 1e-4);
  // A zero width draws nothing; a dashed linetype draws dashes chord by chord.
  painter.clear();
  paint_screen_arc(painter, 0, 0, 10, 0, pi, kRed, 0, LinePattern{LinePatternKind::Continuous, {}}, 1, 1);
  EXPECT_TRUE(painter.ops().empty());
  paint_screen_arc(painter, 0, 0, 100, 0, pi, kRed, 1, LinePattern{LinePatternKind::Custom, {4.0, -2.0}}, 1, 1);
  EXPECT_TRUE(painter.ops_of<op::Polyline>().empty());
  EXPECT_GT(painter.ops_of<op::Line>().size(), 32u);
}

}  // namespace
}  // namespace orvo::ui::viewport::blocks
