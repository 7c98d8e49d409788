#include <orvo/cad/entities/circle.hpp>
#include <orvo/cad/entities/line.hpp>
#include <orvo/cad/entities/polyline.hpp>
#include <orvo/cad/surface_net.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace orvo::cad {
namespace {

using entities::Circle;
using entities::EntityId;
using entities::Line;

constexpr double kEps = 1e-9;

SampledCurve sampled(const entities::Entity& e, std::size_t n = 64) { return {*sample_curve_points(e, n), is_closed_curve(e)}; }

// A flat bilinear patch: u runs from p00 towards p10, v from p00 towards p01.
NurbSurface plane(NetPoint p00, NetPoint p10, NetPoint p01) {
  const NetPoint p11 = p10 + (p01 - p00);
  return {1, 1, 2, 2, {p00, p01, p10, p11}, {0, 0, 1, 1}, {0, 0, 1, 1}, false, {}};
}

TEST(SurfacePatch, FourLinesAndOneCircle) {
  const Line bottom(EntityId{1}, 0, 0, 10, 0), top(EntityId{2}, 10, 10, 0, 10), left(EntityId{3}, 0, 10, 0, 0),
      right(EntityId{4}, 10, 0, 10, 10);
  const std::vector<SampledCurve> four{sampled(bottom), sampled(top), sampled(left), sampled(right)};
  const auto grid = patch_grid_from_curves(four);
  ASSERT_TRUE(grid) << grid.error();
  ASSERT_EQ(grid->size(), 64u);
  ASSERT_EQ((*grid)[0].size(), 64u);
  EXPECT_NEAR((*grid)[0][63].x, 10, kEps);  // the first row follows the bottom line
  EXPECT_NEAR((*grid)[0][63].y, 0, kEps);
  EXPECT_NEAR((*grid)[63][0].y, 10, kEps);
  EXPECT_NEAR((*grid)[21][42].x, 10.0 * 42 / 63, kEps);  // a flat square: a regular grid

  const Circle circle(EntityId{5}, 0, 0, 2);
  const std::vector<SampledCurve> one{sampled(circle)};
  const auto disc = patch_grid_from_curves(one);
  ASSERT_TRUE(disc);
  EXPECT_EQ(disc->size(), 16u);
  for (const auto& row : *disc) {
    EXPECT_EQ(row.size(), 16u);
    for (const NetPoint p : row) EXPECT_EQ(p.z, 0.0);
  }
  const auto fitted = patch_surface(std::vector<const entities::Entity*>{&circle});
  ASSERT_TRUE(fitted) << fitted.error();
  EXPECT_EQ(fitted->u_count * fitted->v_count, fitted->control_points.size());
}

TEST(SurfacePatch, SelectionErrors) {
  const Circle c(EntityId{1}, 0, 0, 1);
  const Line l(EntityId{2}, 0, 0, 1, 0);
  const auto text = [](std::vector<SampledCurve> curves) { return patch_grid_from_curves(curves).error(); };
  EXPECT_EQ(text({sampled(c), sampled(l), sampled(l), sampled(l)}),
            "SURFPATCH: got 3 curve(s) \u2014 select exactly four edges, or one closed curve");
  EXPECT_EQ(text({sampled(c), sampled(c)}), "SURFPATCH: got 1 curve(s) \u2014 select exactly four edges, or one closed curve");
  EXPECT_EQ(text({}), "SURFPATCH: select four edge curves, or one closed curve");
  EXPECT_TRUE(patch_grid_from_curves(std::vector<SampledCurve>{sampled(l), sampled(l), sampled(l), sampled(c)}));
  EXPECT_EQ(patch_surface({}).error(), "command SURFPATCH: select four edge curves, or one closed curve");
}

TEST(CurveSampling, PolylinesAndOrientation) {
  entities::Polyline two(EntityId{1}, {{0, 0}, {4, 0}}, true);  // closed with two vertices: open
  const auto pts = sample_curve_points(two, 5);
  ASSERT_TRUE(pts);
  EXPECT_NEAR((*pts)[4].x, 4, kEps);
  entities::Polyline square(EntityId{2}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, true);
  const auto sq = sample_curve_points(square, 8);
  ASSERT_EQ(sq->size(), 8u);
  EXPECT_NEAR((*sq)[7].x, 0, kEps);
  EXPECT_NEAR((*sq)[7].y, 0.5, kEps);  // the start is not repeated
  const std::vector<NetPoint> line{{0, 0, 0}, {1, 0, 0}};
  EXPECT_EQ(orient_toward(line, {2, 0, 0}).front().x, 1);
  EXPECT_EQ(orient_toward(line, {0.5, 0, 0}).front().x, 0);  // equal distances keep the order
}

TEST(SurfaceExtendAndBlend, EdgesAndErrors) {
  const NurbSurface a = plane({0, 0, 0}, {2, 0, 0}, {0, 1, 0});
  for (const double d : {0.0, -1.0, std::numeric_limits<double>::infinity(), std::nan("")}) {
    EXPECT_EQ(extend_surface(NurbSurface{}, d, 6).error(), "SURFEXTEND: distance must be positive");
  }
  EXPECT_EQ(extend_surface(NurbSurface{}, 1, 6).error(),
            "SURFEXTEND: the surface carries no control net (imported/SAT surfaces cannot extend)");
  const auto ext = extend_surface(a, 1, 6);
  ASSERT_TRUE(ext) << ext.error();
  EXPECT_NEAR(ext->control_points.back().x, 3, kEps);  // the u-max edge moved out by 1

  const NurbSurface b = plane({5, 1, 0}, {3, 1, 0}, {5, 0, 0});  // u-max edge at x = 3, running backwards in y
  const auto blend = surf_blend(a, b);
  ASSERT_TRUE(blend) << blend.error();
  ASSERT_EQ(blend->size(), 9u);
  EXPECT_EQ((*blend)[0].size(), 16u);
  EXPECT_NEAR((*blend)[0][15].y, 1, kEps);
  EXPECT_NEAR((*blend)[8][0].x, 3, kEps);
  EXPECT_NEAR((*blend)[8][0].y, 0, kEps);  // B was turned to match A
  EXPECT_NEAR((*blend)[4][7].x, 2.5, kEps);
  EXPECT_EQ(surf_blend(a, plane({4, 0, 0}, {2, 0, 0}, {4, 1, 0})).error(), "SURFBLEND: the two edges coincide \u2014 nothing to bridge");
  EXPECT_EQ(surf_blend(NurbSurface{}, a).error(), "SURFBLEND: surface A carries no control net (imported/SAT surfaces cannot blend)");
}

TEST(SurfaceFillet, RightAngleCrossing) {
  // A in z = 0 with its middle at x > 0, B in x = 0 with its middle at z > 0.
  const NurbSurface a = plane({-0.9, 0, 0}, {3.1, 0, 0}, {-0.9, 2, 0});
  const NurbSurface b = plane({0, 0, -0.9}, {0, 0, 3.1}, {0, 2, -0.9});
  const double r = 0.5;
  const auto rows = surface_fillet(a, b, r);
  ASSERT_TRUE(rows) << rows.error();
  ASSERT_EQ(rows->size(), 16u);
  for (const auto& row : *rows) {
    ASSERT_EQ(row.size(), 9u);
    const NetPoint centre{r, row[0].y, r};
    EXPECT_NEAR(row.front().z, 0, 1e-9);  // touches A
    EXPECT_NEAR(row.back().x, 0, 1e-9);   // touches B
    for (const NetPoint p : row) EXPECT_NEAR(p.distance(centre), r, 1e-9);
  }
  for (const double bad : {0.0, -1.0, std::numeric_limits<double>::infinity()}) {
    EXPECT_EQ(surface_fillet(NurbSurface{}, NurbSurface{}, bad).error(), "radius must be positive");
  }
  const NurbSurface apart = plane({0, 0, 5}, {1, 0, 5}, {0, 1, 5});
  EXPECT_EQ(surface_fillet(a, apart, r).error(), "the two surfaces do not meet \u2014 a fillet runs along their intersection");
  // Crossing at 3 degrees: too flat for a fillet.
  const double t = 3.0 * std::numbers::pi / 180;
  const NetPoint dir{std::cos(t), 0, std::sin(t)};
  const NurbSurface flat = plane(dir * -1 + NetPoint{0, 0.5, 0}, dir * 3 + NetPoint{0, 0.5, 0}, dir * -1 + NetPoint{0, 1.5, 0});
  EXPECT_EQ(surface_fillet(a, flat, r).error(), "the surfaces meet almost parallel \u2014 no fillet fits there");
}

}  // namespace
}  // namespace orvo::cad
