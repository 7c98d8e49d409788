#include <orvo/ui/viewport/mesh/curve_emitters.hpp>
#include <orvo/ui/viewport/mesh/tessellation_context.hpp>

#include <orvo/cad/entities/line.hpp>
#include <orvo/core/document/document.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace orvo::ui::viewport::mesh {
namespace {

using kit::Vec2;
constexpr double kPi = std::numbers::pi;

class Emitters : public ::testing::Test {
 protected:
  void SetUp() override { tessellation_context() = TessellationContext{}; }
  std::vector<WorldLineVertex> lines;
};

TEST_F(Emitters, SampledCurves) {
  const std::vector<Vec2> pts = sample_elliptic_arc({0, 0}, {2, 0}, 0.5, 0.0, 2 * kPi, 4);
  const std::vector<Vec2> want{{2, 0}, {0, 1}, {-2, 0}, {0, -1}, {2, 0}};
  ASSERT_EQ(pts.size(), want.size());
  for (std::size_t i = 0; i < pts.size(); ++i) {
    EXPECT_NEAR(pts[i].x, want[i].x, 1e-12);
    EXPECT_NEAR(pts[i].y, want[i].y, 1e-12);
  }
  const SampledCurve c = SampledCurve::from_points({{0, 0}, {1, 0}, {1, 1}, {2, 1}});
  EXPECT_EQ(point_at_distance(c, 10), (Vec2{2, 1}));
  EXPECT_EQ(point_at_distance(c, -1), (Vec2{0, 0}));
  EXPECT_EQ(point_at_distance(c, 1.5), (Vec2{1, 0.5}));
  emit_polyline_piece(c, 1, 0.2, 0.8, lines);  // inside one interval: one segment
  EXPECT_EQ(lines.size(), 2u);
  lines.clear();
  emit_polyline_piece(c, 1, 0, c.total, lines);  // the whole chain
  EXPECT_EQ(lines.size(), 6u);
}

TEST_F(Emitters, ToleranceAndDotsFollowTheContext) {
  core::document::Document doc("tol");
  doc.add_entity(std::make_unique<cad::entities::Line>(doc.next_entity_id(), 0, 0, 100000, 0));
  doc.update_render_cache(core::document::BuildMode::Sequential);
  refresh_chord_tolerance(doc);
  EXPECT_DOUBLE_EQ(tessellation_context().chord_tolerance, 0.0015);
  core::document::Document small("small");
  small.add_entity(std::make_unique<cad::entities::Line>(small.next_entity_id(), 0, 0, 1, 0));
  small.update_render_cache(core::document::BuildMode::Sequential);
  refresh_chord_tolerance(small);
  EXPECT_DOUBLE_EQ(tessellation_context().chord_tolerance, 0.00001);

  tessellation_context().origin = {1000, 2000};
  push_pending_dot(1000.5, 2000.25, 7);
  const std::vector<WorldLineVertex> dots = take_pending_dots();
  ASSERT_EQ(dots.size(), 1u);
  EXPECT_EQ(dots[0], (WorldLineVertex{0.5f, 0.25f, 0.0f, 7, 0.5f}));
  EXPECT_TRUE(take_pending_dots().empty());
}

TEST_F(Emitters, PointMarkersByMode) {
  struct Case {
    std::uint32_t mode;
    double size;
    std::size_t vertices;
  };
  for (const Case& c : {Case{0, 1, 0}, Case{34, 0, 4 + 32}, Case{67, 2, 4 + 8}, Case{4, 1, 2}}) {
    lines.clear();
    emit_point_marker(0, 0, c.mode, c.size, 1, lines);
    EXPECT_EQ(lines.size(), c.vertices) << c.mode;
  }
  lines.clear();
  emit_point_marker(0, 0, 34, 0, 1, lines);
  EXPECT_FLOAT_EQ(lines[1].x, 0.5f);  // size 0: arms of 0.5
}

TEST_F(Emitters, EllipsesAndArrowheads) {
  tessellation_context().chord_tolerance = 0.0015;
  emit_ellipse({0, 0}, {5e-7, 0}, 0.5, 0, 0, 1, lines);  // tiny: 8 per turn -> 8 segments
  EXPECT_EQ(lines.size(), 16u);
  lines.clear();
  emit_ellipse({0, 0}, {100, 0}, 0.5, 0, kPi / 2, 1, lines);  // 512 per turn -> 128 for a quarter
  EXPECT_EQ(lines.size(), 2u * 128u);
  lines.clear();
  const std::vector<std::pair<double, bool>> long_dash{{1000.0, true}, {10.0, false}};
  emit_dashed_ellipse({0, 0}, {10, 0}, 1.0, 0, 0, 1, long_dash, 1.0, lines);  // period > length: solid
  EXPECT_FALSE(lines.empty());
  const auto head = arrowhead_triangle({10, 0}, {0, 0}, 3);
  ASSERT_TRUE(head);
  EXPECT_EQ((*head)[1], (Vec2{7, 0.5}));
  EXPECT_EQ((*head)[2], (Vec2{7, -0.5}));
  EXPECT_FALSE(arrowhead_triangle({0, 0}, {0, 0}, 3));
}

TEST_F(Emitters, DashedPolylinesRunOnAcrossVertices) {
  const std::vector<std::pair<double, bool>> center{{1.25, true}, {0.25, false}, {0.25, true}, {0.25, false}};
  emit_dashed_segment(0, 0, 0.5, 0, 1, center, 1.0, lines);  // shorter than the period: solid
  EXPECT_EQ(lines.size(), 2u);
  lines.clear();
  // An open L of two 3-unit legs with a 2-on 1-off pattern: the dash that reaches the corner
  // continues on the second leg.
  const std::vector<std::pair<double, bool>> dashed{{2.0, true}, {1.0, false}};
  const std::vector<BandVertex> l{{0, 0}, {3, 0}, {3, 3}};
  emit_dashed_polyline(l, false, 1, dashed, 1.0, lines);
  // Length 6, period 3: centred start s = min(2, K) - 2 with K = (6 - 6) / 2 + 1 = 1, so s = -1.
  // Pen down over [0, 1], [2, 4], [5, 6]: the middle dash spans the corner at 3.
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_FLOAT_EQ(lines[3].x, 3.0f);
  EXPECT_FLOAT_EQ(lines[4].x, 3.0f);
  EXPECT_FLOAT_EQ(lines[5].y, 1.0f);
  lines.clear();
  emit_dashed_polyline(l, false, 1, dashed, 0.0, lines);  // scale 0: nothing at all
  EXPECT_TRUE(lines.empty());
}

TEST_F(Emitters, TinyPeriodsOnLongRunsStayBounded) {
  // A period of 2e-9 along a kilometre would be 5e11 dashes: the walk stops at its step bound.
  const std::vector<std::pair<double, bool>> fine{{1e-9, true}, {1e-9, false}};
  emit_dashed_segment(0, 0, 1000, 0, 1, fine, 1.0, lines);
  EXPECT_GT(lines.size(), 0u);
  EXPECT_LE(lines.size(), 2u << 20);
  lines.clear();
  const std::vector<BandVertex> run{{0, 0}, {1000, 0}, {1000, 1000}};
  emit_dashed_polyline(run, true, 1, fine, 1.0, lines);
  EXPECT_LE(lines.size(), 3u * (2u << 20));
}

}  // namespace
}  // namespace orvo::ui::viewport::mesh
