#include <hovik/boolean/classify.hpp>
#include <hovik/boolean/ssi_curved.hpp>
#include <hovik/topo/sample.hpp>

#include <gtest/gtest.h>

#include <cmath>

namespace hovik::boolean {
namespace {

// A unit cube from (0, 0, 0) to (1, 1, 1), two triangles per face.
BodyClassifier unit_cube_mesh() {
  const std::vector<Point3> p{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
  const std::vector<std::uint32_t> idx{0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4,
                                       1, 2, 6, 1, 6, 5, 2, 3, 7, 2, 7, 6, 3, 0, 4, 3, 4, 7};
  return BodyClassifier::from_mesh(p, idx);
}

TEST(BodyClassifier, UnitCubeCentreAndOutside) {
  const BodyClassifier c = unit_cube_mesh();
  for (const Point3& d : kClassifyRays) {
    EXPECT_TRUE(c.ray_parity({0.5, 0.5, 0.5}, d));
    EXPECT_FALSE(c.ray_parity({2, 0.5, 0.5}, d));
  }
  EXPECT_TRUE(c.inside_by_vote({0.5, 0.5, 0.5}));
  EXPECT_FALSE(c.inside_by_vote({2, 0.5, 0.5}));
  // Origin inside a top triangle: up counts the top once, down counts top and bottom.
  EXPECT_TRUE(c.ray_parity({0.7, 0.2, 1}, {0, 0, 1}));
  EXPECT_FALSE(c.ray_parity({0.7, 0.2, 1}, {0, 0, -1}));
}

TEST(BodyClassifier, PartialTripleAndEmptyBody) {
  const std::vector<Point3> p{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  const BodyClassifier c = BodyClassifier::from_mesh(p, std::vector<std::uint32_t>{0, 1, 2, 0, 1});
  EXPECT_EQ(c.triangles().size(), 1u);
  topo::Model m;
  const BodyClassifier none(m, topo::BodyHandle{0, 0}, tess::TessOptions{});
  EXPECT_FALSE(none.inside_by_vote({0, 0, 0}));
}

TEST(BodyClassifier, TessellatedPrimitives) {
  topo::Model m;
  const auto box = *topo::make_box(m, 2, 2, 2, {0, 0, 0});
  const auto sphere = *topo::make_sphere(m, 1, {5, 0, 0});
  tess::TessOptions opts;
  opts.chord_tolerance = 0.002;
  const BodyClassifier cb(m, box, opts);
  const BodyClassifier cs(m, sphere, opts);
  EXPECT_TRUE(cb.inside_by_vote({0.3, -0.2, 0.1}));
  EXPECT_FALSE(cb.inside_by_vote({1.5, 0, 0}));
  EXPECT_TRUE(cs.inside_by_vote({5.5, 0.2, 0.1}));
  EXPECT_FALSE(cs.inside_by_vote({5.8, 0.8, 0}));
  EXPECT_FALSE(cs.inside_by_vote({0, 0, 0}));
}

TEST(ConicsAsNurbs, ParabolaIsExact) {
  ConicDescription c;
  c.frame = geom::Frame::from_origin_normal({}, {0, 0, 1});
  c.p = 4;
  const geom::Curve curve = parabola_to_nurbs(c);
  const auto* b = std::get_if<geom::BSplineCurve>(&curve.kind);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->control_points()[0], (Point3{4, -4, 0}));
  EXPECT_EQ(b->control_points()[1], (Point3{-4, 0, 0}));
  EXPECT_EQ(b->control_points()[2], (Point3{4, 4, 0}));
  const Point3 at2 = curve.evaluate(2).point;
  EXPECT_NEAR((at2 - Point3{1, 2, 0}).length(), 0, 1e-14);
  EXPECT_EQ(curve.evaluate(10).point, (Point3{4, 4, 0}));
}

TEST(ConicsAsNurbs, HyperbolaInterpolatesItsBranch) {
  ConicDescription c;
  c.frame = geom::Frame::from_origin_normal({}, {0, 0, 1});
  const geom::Curve curve = hyperbola_to_nurbs(c);
  const auto* b = std::get_if<geom::BSplineCurve>(&curve.kind);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->knots().size(), 14u);
  EXPECT_EQ(b->control_points().size(), 11u);
  EXPECT_EQ(b->knots()[3], b->knots()[4]);
  EXPECT_NEAR(b->control_points().front().x, std::cosh(4.0), 1e-12);
  EXPECT_NEAR(b->control_points().front().y, -std::sinh(4.0), 1e-12);
  EXPECT_NEAR((curve.evaluate(0).point - Point3{1, 0, 0}).length(), 0, 1e-12);
  // On the branch at every breakpoint.
  for (double s : {-2.4, 0.8, 4.0}) {
    const Point3 q = curve.evaluate(s).point;
    EXPECT_NEAR(q.x * q.x - q.y * q.y, 1, 1e-9);
  }
}

}  // namespace
}  // namespace hovik::boolean
