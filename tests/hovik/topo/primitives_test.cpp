#include "body_integrals.hpp"

#include <hovik/topo/sample.hpp>
#include <hovik/topo/validate.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

namespace hovik::topo {
namespace {

constexpr double kPi = std::numbers::pi;

struct PrimitiveCase {
  const char* label;
  std::function<kit::Result<BodyHandle, KernelError>(Model&)> build;
  std::string name;
  std::size_t v, e, f;
  double volume, area;
};

double frustum_volume(double b1, double b2, double h) { return h / 3 * (b1 + b2 + std::sqrt(b1 * b2)); }
double ngon_area(int n, double r) { return n / 2.0 * r * r * std::sin(2 * kPi / n); }

std::vector<PrimitiveCase> cases() {
  const double cone_r1 = 2, cone_r2 = 1, cone_h = 4;
  const double cone_s = std::hypot(cone_r1 - cone_r2, cone_h);
  auto pyramid_area = [](int n, double R, double rho, double H) {
    const double e1 = 2 * R * std::sin(kPi / n), e2 = 2 * rho * std::sin(kPi / n);
    const double slant = std::hypot(H, (R - rho) * std::cos(kPi / n));
    return ngon_area(n, R) + ngon_area(n, rho) + n * 0.5 * (e1 + e2) * slant;
  };
  return {
      {"box", [](Model& m) { return make_box(m, 2, 4, 6, {1, 2, 3}); }, "box", 8, 12, 6, 48, 2 * (8 + 24 + 12)},
      {"cylinder", [](Model& m) { return make_cylinder(m, 1.5, 2, {0.5, -1, 2}); }, "cylinder", 8, 12, 6,
       kPi * 2.25 * 2, 2 * kPi * 2.25 + 2 * kPi * 1.5 * 2},
      {"cone", [](Model& m) { return make_cone(m, 2, 4, {0, 0, 0}); }, "cone", 8, 12, 6,
       kPi * cone_h / 3 * (4 + 2 + 1), kPi * 4 + kPi * 1 + kPi * (cone_r1 + cone_r2) * cone_s},
      {"sphere", [](Model& m) { return make_sphere(m, 1.25, {1, 1, 1}); }, "sphere", 6, 12, 8,
       4.0 / 3 * kPi * std::pow(1.25, 3), 4 * kPi * 1.25 * 1.25},
      {"pyramid4", [](Model& m) { return make_pyramid(m, 1, 0, 1, 4, {0, 0, 0}); }, "pyramid", 5, 8, 5,
       ngon_area(4, 1) / 3, pyramid_area(4, 1, 0, 1)},
      {"pyramid_triangle_from_1", [](Model& m) { return make_pyramid(m, 2, 0, 3, 1, {0, 0, 1}); }, "pyramid", 4, 6, 4,
       ngon_area(3, 2) * 3 / 3, pyramid_area(3, 2, 0, 3)},
      {"frustum6", [](Model& m) { return make_pyramid(m, 2, 1, 3, 6, {0, 0, 0}); }, "pyramid frustum", 12, 18, 8,
       frustum_volume(ngon_area(6, 2), ngon_area(6, 1), 3), pyramid_area(6, 2, 1, 3)},
      {"frustum_capped_at_64", [](Model& m) { return make_pyramid(m, 1, 0.5, 1, 100, {0, 0, 0}); }, "pyramid frustum",
       128, 192, 66, frustum_volume(ngon_area(64, 1), ngon_area(64, 0.5), 1), pyramid_area(64, 1, 0.5, 1)},
  };
}

TEST(Primitives, ClosedOrientedValidAndExactVolumeAndArea) {
  for (const PrimitiveCase& c : cases()) {
    SCOPED_TRACE(c.label);
    Model m;
    auto body = c.build(m);
    ASSERT_TRUE(body.has_value()) << body.error().debug();
    EXPECT_TRUE(validate_model(m).empty());
    EXPECT_EQ(m.bodies.get(*body)->name, c.name);
    EXPECT_EQ(m.vertices.count(), c.v);
    EXPECT_EQ(m.edges.count(), c.e);
    EXPECT_EQ(m.faces.count(), c.f);
    EXPECT_EQ(static_cast<long>(c.v) - static_cast<long>(c.e) + static_cast<long>(c.f), 2);
    // Every edge: two coedges of opposite sense in different faces.
    m.edges.for_each([&](EdgeHandle, const Edge& e) {
      ASSERT_EQ(e.coedges.size(), 2u);
      const Coedge* a = m.coedges.get(e.coedges[0]);
      const Coedge* b = m.coedges.get(e.coedges[1]);
      EXPECT_NE(a->sense, b->sense);
      EXPECT_NE(m.loops.get(*a->loop_owner)->face, m.loops.get(*b->loop_owner)->face);
    });
    // Loop continuity: a coedge ends where its next starts.
    m.coedges.for_each([&](CoedgeHandle h, const Coedge& ce) { EXPECT_EQ(m.coedge_end(h), m.coedge_start(ce.next)); });
    const test::BodyIntegrals in = test::integrate_body(m, *body);
    EXPECT_NEAR(in.volume, c.volume, 1e-5 * c.volume);  // circular caps are 2048-gons here
    EXPECT_NEAR(in.area, c.area, 1e-5 * c.area);
  }
}

TEST(Primitives, BoxLayoutAndPlaneFrames) {
  Model m;
  const BodyHandle b = *make_box(m, 2, 4, 6, {0, 0, 0});
  EXPECT_EQ(m.vertices.get({0, 0})->point, (Point3{-1, -2, -3}));
  const auto faces = m.body_faces(b);
  ASSERT_EQ(faces.size(), 6u);
  struct Axes { Point3 x, y, origin; };
  const Axes expected[6] = {{{1, 0, 0}, {0, -1, 0}, {0, 0, -3}}, {{1, 0, 0}, {0, 1, 0}, {0, 0, 3}},
                            {{1, 0, 0}, {0, 0, 1}, {0, -2, 0}},  {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
                            {{1, 0, 0}, {0, 0, -1}, {0, 2, 0}},  {{0, 1, 0}, {0, 0, -1}, {-1, 0, 0}}};
  for (int i = 0; i < 6; ++i) {
    const geom::Plane* p = m.surfaces.get(m.faces.get(faces[i])->surface)->as_plane();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->frame.x, expected[i].x) << i;
    EXPECT_EQ(p->frame.y, expected[i].y) << i;
    EXPECT_EQ(p->frame.origin, expected[i].origin) << i;
  }
  // The first edge (points 0 and 3): forward in the bottom face, backward in the left face.
  const Edge* e0 = m.edges.get({0, 0});
  EXPECT_EQ(e0->start, (VertexHandle{0, 0}));
  EXPECT_EQ(e0->end, (VertexHandle{3, 0}));
  const Coedge* fwd = m.coedges.get(e0->coedges[0]);
  const Coedge* bwd = m.coedges.get(e0->coedges[1]);
  EXPECT_TRUE(fwd->sense);
  EXPECT_EQ(m.loops.get(*fwd->loop_owner)->face, faces[0]);
  EXPECT_FALSE(bwd->sense);
  EXPECT_EQ(m.loops.get(*bwd->loop_owner)->face, faces[5]);
}

const geom::Curve* edge_curve_between(const Model& m, std::uint32_t a, std::uint32_t b) {
  const geom::Curve* found = nullptr;
  m.edges.for_each([&](EdgeHandle, const Edge& e) {
    if (e.start.index == a && e.end.index == b) found = m.curves.get(e.curve);
  });
  return found;
}

TEST(Primitives, CylinderRimCirclesAndSharedSide) {
  Model m;
  const BodyHandle b = *make_cylinder(m, 1, 2, {0, 0, 0});
  const auto* c01 = std::get_if<geom::Circle>(&edge_curve_between(m, 0, 1)->kind);
  ASSERT_NE(c01, nullptr);
  EXPECT_EQ(c01->frame.z, (Point3{0, 0, 1}));
  EXPECT_EQ(c01->frame.x, (Point3{1, 0, 0}));
  EXPECT_EQ(c01->radius, 1);
  const auto* c03 = std::get_if<geom::Circle>(&edge_curve_between(m, 0, 3)->kind);
  ASSERT_NE(c03, nullptr);
  EXPECT_EQ(c03->frame.z, (Point3{0, 0, -1}));
  EXPECT_NEAR((geom::Curve{*c03}.evaluate(kPi / 2).point - Point3{0, -1, 0}).length(), 0, 1e-15);
  const auto* l04 = edge_curve_between(m, 0, 4)->as_line();
  ASSERT_NE(l04, nullptr);
  EXPECT_EQ(l04->origin, (Point3{1, 0, 0}));
  EXPECT_EQ(l04->direction, (Point3{0, 0, 1}));
  const auto faces = m.body_faces(b);
  for (int i = 1; i < 4; ++i) EXPECT_EQ(m.faces.get(faces[i])->surface, m.faces.get(faces[0])->surface);
}

TEST(Primitives, ConeHalfAngleAndTopRim) {
  Model m;
  const BodyHandle b = *make_cone(m, 2, 4, {0, 0, 0});
  const auto* cone = std::get_if<geom::Cone>(&m.surfaces.get(m.faces.get(m.body_faces(b)[0])->surface)->kind);
  ASSERT_NE(cone, nullptr);
  EXPECT_DOUBLE_EQ(cone->half_angle, -0.24497866312686414);
  const auto* top = std::get_if<geom::Circle>(&edge_curve_between(m, 4, 5)->kind);
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->radius, 1);
  EXPECT_EQ(top->frame.origin.z, 4);
}

TEST(Primitives, SphereGreatCircleToPole) {
  Model m;
  ASSERT_TRUE(make_sphere(m, 1, {0, 0, 0}).has_value());
  const auto* c = std::get_if<geom::Circle>(&edge_curve_between(m, 0, 4)->kind);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->frame.z, (Point3{0, -1, 0}));
  EXPECT_EQ(c->frame.x, (Point3{1, 0, 0}));
  EXPECT_EQ(c->frame.y, (Point3{0, 0, 1}));
  EXPECT_EQ(m.surfaces.count(), 1u);
}

TEST(Primitives, PyramidApexThresholdAndSideNormal) {
  Model m;
  EXPECT_EQ(m.bodies.get(*make_pyramid(m, 1, 1e-13, 1, 4, {}))->name, "pyramid");
  EXPECT_EQ(m.bodies.get(*make_pyramid(m, 1, 1e-12, 1, 4, {}))->name, "pyramid frustum");
  Model p;
  const BodyHandle b = *make_pyramid(p, 1, 0, 1, 4, {});
  const auto faces = p.body_faces(b);
  const double s = 1 / std::sqrt(3.0);
  const Point3 n1 = p.surfaces.get(p.faces.get(faces[1])->surface)->as_plane()->frame.z;
  EXPECT_NEAR((n1 - Point3{s, s, s}).length(), 0, 1e-15);
  EXPECT_EQ(p.surfaces.get(p.faces.get(faces[0])->surface)->as_plane()->frame.z, (Point3{0, 0, -1}));
}

TEST(Primitives, LoftOfTwoSections) {
  const std::vector<Point3> tri_a{{0, 0, 0}, {2, 0, 0}, {0, 2, 0}};
  const std::vector<Point3> tri_b{{0, 0, 3}, {2, 0, 3}, {0, 2, 3}};
  Model m;
  const auto body = loft_two_sections(m, tri_a, tri_b);
  ASSERT_TRUE(body.has_value());
  EXPECT_EQ(m.vertices.count(), 6u);
  EXPECT_EQ(m.edges.count(), 9u);
  EXPECT_EQ(m.faces.count(), 5u);
  EXPECT_TRUE(validate_model(m).empty());
  EXPECT_NEAR(test::integrate_body(m, *body).volume, 6, 1e-9);

  Model none;
  EXPECT_FALSE(loft_two_sections(none, std::vector<Point3>{{0, 0, 0}, {1, 0, 0}}, std::vector<Point3>{{0, 0, 1}, {1, 0, 1}}));
  EXPECT_FALSE(loft_two_sections(none, tri_a, std::vector<Point3>{{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}}));
  EXPECT_EQ(none.bodies.count(), 0u);
  EXPECT_EQ(none.vertices.count(), 0u);

  // Coincident neighbours: nothing is returned, the records made so far stay.
  Model partial;
  const std::vector<Point3> dup{{0, 0, 0}, {0, 0, 0}, {1, 1, 0}};
  EXPECT_FALSE(loft_two_sections(partial, dup, tri_b));
  EXPECT_EQ(partial.bodies.count(), 1u);
  EXPECT_EQ(partial.vertices.count(), 6u);
  EXPECT_TRUE(partial.bodies.get({0, 0})->lumps.empty());
}

TEST(Primitives, RefuseDegenerateOrNonFiniteDimensions) {
  Model m;
  const double nan = std::nan("");
  EXPECT_FALSE(make_box(m, 0, 1, 1, {}).has_value());
  EXPECT_FALSE(make_box(m, 1, nan, 1, {}).has_value());
  EXPECT_FALSE(make_cylinder(m, -1, 1, {}).has_value());
  EXPECT_FALSE(make_cylinder(m, 1, 0, {}).has_value());
  EXPECT_FALSE(make_cone(m, 1, INFINITY, {}).has_value());
  EXPECT_FALSE(make_sphere(m, 0, {}).has_value());
  EXPECT_FALSE(make_pyramid(m, 1, -0.5, 1, 4, {}).has_value());
  const auto err = make_sphere(m, -2, {});
  ASSERT_FALSE(err.has_value());
  EXPECT_EQ(err.error().code(), KernelErrc::InvalidGeometry);
  EXPECT_EQ(m.bodies.count(), 0u);
  EXPECT_EQ(m.vertices.count(), 0u);
  EXPECT_FALSE(loft_two_sections(m, std::vector<Point3>{{nan, 0, 0}, {1, 0, 0}, {0, 1, 0}},
                                 std::vector<Point3>{{0, 0, 1}, {1, 0, 1}, {0, 1, 1}}));
  EXPECT_EQ(m.vertices.count(), 0u);
}

TEST(Primitives, NegativeBoxSizeKeepsCentreAndOrientation) {
  Model m;
  const BodyHandle b = *make_box(m, -2, 4, -6, {1, 1, 1});
  EXPECT_TRUE(validate_model(m).empty());
  EXPECT_EQ(m.vertices.get({0, 0})->point, (Point3{0, -1, -2}));
  EXPECT_NEAR(test::integrate_body(m, b).volume, 48, 1e-9);
}

}  // namespace
}  // namespace hovik::topo
