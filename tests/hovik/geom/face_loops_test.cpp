#include <hovik/geom/face_loops.hpp>
#include <hovik/topo/edit.hpp>
#include <hovik/topo/sample.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace hovik::geom {
namespace {

constexpr double kPi = std::numbers::pi;

// Samples of every edge: lines 5 points, circles 17 points over their counter-clockwise sweep.
topo::EdgeSampleMap samples_of(const topo::Model& m) {
  topo::EdgeSampleMap map;
  m.edges.for_each([&](topo::EdgeHandle h, const topo::Edge& e) {
    const Curve& c = *m.curves.get(e.curve);
    const Point3 s = m.vertices.get(e.start)->point, t = m.vertices.get(e.end)->point;
    std::vector<Point3> pts;
    if (c.kind_index() == CurveKind::Circle) {
      const double t0 = c.parameter_of(s);
      double t1 = c.parameter_of(t);
      while (t1 <= t0) t1 += 2 * kPi;
      for (int i = 0; i <= 16; ++i) pts.push_back(c.evaluate(t0 + (t1 - t0) * i / 16).point);
    } else {
      for (int i = 0; i <= 4; ++i) pts.push_back(s + (t - s) * (i / 4.0));
    }
    map.emplace(h, std::move(pts));
  });
  return map;
}

TEST(FaceUvLoops, PlanarFaceWithPcurvesAndNoSamples) {
  topo::Model m;
  const auto body = *topo::make_box(m, 2, 2, 2, {});
  const topo::FaceHandle f = m.body_faces(body)[1];
  const Surface& s = *m.surfaces.get(m.faces.get(f)->surface);
  for (topo::CoedgeHandle c : m.loop_coedges(m.faces.get(f)->loops[0])) {
    topo::Coedge* ce = m.coedges.get_mut(c);
    const topo::Edge& e = *m.edges.get(ce->edge);
    ce->pcurve = Curve2d{Line2d{s.inverse(m.vertices.get(e.start)->point), s.inverse(m.vertices.get(e.end)->point)}};
  }
  const FaceUvLoops out = face_uv_loops(m, f, s, {});
  ASSERT_EQ(out.polygons.size(), 1u);
  EXPECT_EQ(out.polygons[0].size(), 12u);
  for (std::uint32_t i = 0; i < 12; ++i) EXPECT_EQ(out.indices[0][i], i);
  EXPECT_EQ(out.polygons[0][0], (kit::Vec2{-1, -1}));
}

TEST(FaceUvLoops, CylinderSeamIsUnwrappedAndHolesShareTheWindow) {
  topo::Model m;
  const auto body = *topo::make_cylinder(m, 1, 2, {});
  const topo::FaceHandle f = m.body_faces(body)[2];  // spans u from pi to 3 pi / 2
  const Surface& s = *m.surfaces.get(m.faces.get(f)->surface);
  const FaceUvLoops out = face_uv_loops(m, f, s, samples_of(m));
  const auto& poly = out.polygons[0];
  ASSERT_GT(poly.size(), 4u);
  double lo = 1e9, hi = -1e9;
  for (std::size_t i = 0; i < poly.size(); ++i) {
    EXPECT_LE(std::abs(poly[i].x - poly[(i + 1) % poly.size()].x), kPi / 2 + 1e-9);
    lo = std::min(lo, poly[i].x);
    hi = std::max(hi, poly[i].x);
  }
  EXPECT_NEAR(hi - lo, kPi / 2, 1e-12);
}

TEST(FaceUvLoops, SpherePoleIsWidenedIntoARun) {
  topo::Model m;
  const auto body = *topo::make_sphere(m, 1, {});
  const topo::FaceHandle f = m.body_faces(body)[0];  // octant 0, 1, north pole
  const Surface& s = *m.surfaces.get(m.faces.get(f)->surface);
  const FaceUvLoops out = face_uv_loops(m, f, s, samples_of(m));
  const auto& poly = out.polygons[0];
  int at_pole = 0;
  double u_min = 1e9, u_max = -1e9;
  for (const kit::Vec2& p : poly) {
    if (std::abs(p.y - kPi / 2) < 1e-9) {
      ++at_pole;
      u_min = std::min(u_min, p.x);
      u_max = std::max(u_max, p.x);
    }
  }
  EXPECT_GE(at_pole, 2);
  EXPECT_NEAR(u_min, 0, 1e-9);
  EXPECT_NEAR(u_max, kPi / 2, 1e-9);
  ASSERT_EQ(out.indices[0].size(), poly.size());
}

TEST(FaceUvLoops, StaleFaceGivesNothing) {
  topo::Model m;
  const Surface s{Plane{}};
  const FaceUvLoops out = face_uv_loops(m, topo::FaceHandle{3, 0}, s, {});
  EXPECT_TRUE(out.polygons.empty());
  EXPECT_TRUE(out.indices.empty());
}

TEST(FaceUvLoops, HoleOnCylinderSideLandsInOuterWindow) {
  topo::Model m;
  const auto body = *topo::make_cylinder(m, 1, 2, {});
  const topo::FaceHandle f = m.body_faces(body)[1];  // u from pi/2 to pi
  const Surface& s = *m.surfaces.get(m.faces.get(f)->surface);
  std::vector<Point3> pts;
  for (double u : {2.0, 2.6, 2.3}) pts.push_back(s.evaluate(u, u == 2.3 ? 1.5 : 0.5).point);
  ASSERT_TRUE(topo::add_hole(m, f, pts).has_value());
  const FaceUvLoops out = face_uv_loops(m, f, s, samples_of(m));
  ASSERT_EQ(out.polygons.size(), 2u);
  for (const kit::Vec2& p : out.polygons[1]) {
    EXPECT_GT(p.x, kPi / 2 - 1e-9);
    EXPECT_LT(p.x, kPi + 1e-9);
  }
}

}  // namespace
}  // namespace hovik::geom
