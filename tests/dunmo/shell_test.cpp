#include <dunmo/feature/shell.hpp>

#include "feature_support.hpp"

#include <hovik/topo/edit.hpp>
#include <hovik/topo/sample.hpp>

#include <gtest/gtest.h>

namespace {

using dunmo::feature::body_from_polygons;
using dunmo::feature::PolygonFace;
using dunmo::feature::shell;
using hovik::geom::Point3;
using hovik::topo::BodyHandle;
using hovik::topo::FaceHandle;
using hovik::topo::Model;

// The face of the body whose plane has the given outward normal.
FaceHandle face_facing(const Model& m, BodyHandle body, Point3 normal) {
  for (const FaceHandle fh : m.body_faces(body)) {
    const auto* f = m.faces.get(fh);
    const auto* plane = m.surfaces.get(f->surface)->as_plane();
    if (!plane) continue;
    const Point3 n = f->same_sense ? plane->frame.z : -plane->frame.z;
    if (n.distance(normal) < 1e-9) return fh;
  }
  ADD_FAILURE() << "no face with that normal";
  return {};
}

std::vector<PolygonFace> unit_cube_faces() {
  const Point3 p[8] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
  return {{{p[0], p[3], p[2], p[1]}, {0, 0, -1}}, {{p[4], p[5], p[6], p[7]}, {0, 0, 1}},
          {{p[0], p[1], p[5], p[4]}, {0, -1, 0}}, {{p[1], p[2], p[6], p[5]}, {1, 0, 0}},
          {{p[2], p[3], p[7], p[6]}, {0, 1, 0}},  {{p[3], p[0], p[4], p[7]}, {-1, 0, 0}}};
}

TEST(BodyFromPolygons, CubeWeldsSharedCornersAndPairsEveryEdge) {
  Model m;
  auto body = body_from_polygons(m, unit_cube_faces());
  ASSERT_TRUE(body);
  EXPECT_EQ(m.bodies.get(*body)->name, "chamfer_result");
  EXPECT_EQ(dunmo::test::counts(m), (dunmo::test::Counts{8, 12, 6}));
  EXPECT_EQ(m.coedges.count(), 24u);
  m.edges.for_each([&](auto, const hovik::topo::Edge& e) {
    ASSERT_EQ(e.coedges.size(), 2u);
    EXPECT_NE(m.coedges.get(e.coedges[0])->sense, m.coedges.get(e.coedges[1])->sense);
  });
  EXPECT_TRUE(hovik::topo::validate_model(m).empty());
  EXPECT_NEAR(dunmo::test::body_volume(m, *body), 1.0, 1e-12);
}

TEST(BodyFromPolygons, WeldsOnlyBelowTheTolerance) {
  Model close;
  ASSERT_TRUE(body_from_polygons(close, {{{{0, 0, 0}, {1, 0, 0}, {0.5e-6, 0, 0}, {0, 1, 0}}, {0, 0, 1}}}));
  EXPECT_EQ(close.vertices.count(), 3u);
  Model apart;
  ASSERT_TRUE(body_from_polygons(apart, {{{{0, 0, 0}, {1, 0, 0}, {1e-6, 0, 0}, {0, 1, 0}}, {0, 0, 1}}}));
  EXPECT_EQ(apart.vertices.count(), 4u);
}

TEST(BodyFromPolygons, HintPicksTheSideOfTheCornersPlane) {
  struct Case {
    Point3 hint;
    double expected_z;
  };
  // The first three corners are collinear, so the corners give (0, 0, 1) whatever the rest.
  for (const Case& c : {Case{{0, 0, 2}, 1}, Case{{0, 0, -1}, -1}, Case{{0, 0, 0}, -1}}) {
    Model m;
    ASSERT_TRUE(body_from_polygons(m, {{{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 0, 1}}, c.hint}}));
    m.surfaces.for_each([&](auto, const hovik::geom::Surface& s) { EXPECT_EQ(s.as_plane()->frame.z.z, c.expected_z); });
  }
}

TEST(BodyFromPolygons, EmptyFaceIsTheKernelsRefusal) {
  Model m;
  auto body = body_from_polygons(m, {{{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 0, 1}}, {{}, {0, 0, 1}}});
  ASSERT_FALSE(body);
  EXPECT_EQ(body.error().debug(), "Kernel(\"chamfer build_loop: geçersiz topoloji: boş loop\")");
  EXPECT_EQ(m.faces.count(), 2u);
}

TEST(Shell, BoxWithTopOpen) {
  Model m;
  const BodyHandle box = *hovik::topo::make_box(m, 2, 2, 2, {0, 0, 1});
  const FaceHandle top = face_facing(m, box, {0, 0, 1});
  auto hollow = shell(m, box, 0.1, std::vector<FaceHandle>{top});
  ASSERT_TRUE(hollow) << hollow.error().debug();
  EXPECT_FALSE(m.bodies.contains(box));
  EXPECT_TRUE(hovik::topo::validate_model(m).empty());
  EXPECT_EQ(dunmo::test::counts(m), (dunmo::test::Counts{16, 28, 14}));
  const double expected = 8.0 - 1.8 * 1.8 * 1.9;
  EXPECT_NEAR(dunmo::test::body_volume(m, *hollow), expected, 1e-3 * expected);
}

TEST(Shell, CylinderWithTopOpen) {
  // The kernel's cylinder has four quarter side faces; carried over as the polygons of their
  // corners they make a square prism whose corners sit on the radius, and the inner corners
  // move in by the thickness along the radius and up from the bottom.
  const double r = 2, h = 3, t = 0.2;
  Model m;
  const BodyHandle cyl = *hovik::topo::make_cylinder(m, r, h, {0, 0, 0});
  const FaceHandle top = face_facing(m, cyl, {0, 0, 1});
  auto hollow = shell(m, cyl, t, std::vector<FaceHandle>{top});
  ASSERT_TRUE(hollow) << hollow.error().debug();
  const auto findings = hovik::topo::validate_model(m);
  EXPECT_TRUE(findings.empty()) << findings.front();
  EXPECT_EQ(m.faces.count(), 14u);
  const double expected = 2 * r * r * h - 2 * (r - t) * (r - t) * (h - t);
  EXPECT_NEAR(dunmo::test::body_volume(m, *hollow), expected, 1e-3 * expected);
}

TEST(Shell, TwoOpenFacesShareNoWall) {
  Model m;
  const BodyHandle box = *hovik::topo::make_box(m, 1, 1, 1, {0.5, 0.5, 0.5});
  const std::vector<FaceHandle> open{face_facing(m, box, {0, 0, 1}), face_facing(m, box, {0, -1, 0})};
  ASSERT_TRUE(shell(m, box, 0.1, open));
  EXPECT_EQ(m.faces.count(), 4u + 4u + 6u);
}

TEST(Shell, RefusalsKeepTheBody) {
  Model m;
  const BodyHandle box = *hovik::topo::make_box(m, 1, 1, 1, {0, 0, 0});
  for (const double t : std::vector<double>{0.0, -1.0, NAN}) {
    auto r = shell(m, box, t, {});
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().message, "shell: kalınlık pozitif olmalı");
    EXPECT_TRUE(m.bodies.contains(box));
  }
  ASSERT_TRUE(hovik::topo::remove_body(m, box));
  auto gone = shell(m, box, 0.1, {});
  ASSERT_FALSE(gone);
  EXPECT_EQ(gone.error().message, "shell remove_body hatasi: geçersiz topoloji: remove_body: tanımsız gövde");
}

}  // namespace
