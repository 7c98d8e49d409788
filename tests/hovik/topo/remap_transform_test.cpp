#include "body_integrals.hpp"

#include <hovik/topo/edit.hpp>
#include <hovik/topo/sample.hpp>
#include <hovik/topo/transform.hpp>
#include <hovik/topo/validate.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace hovik::topo {
namespace {

constexpr double kPi = std::numbers::pi;

TEST(FaceRemap, OffsetTopFaceOfABox) {
  Model m;
  const BodyHandle b = *make_box(m, 2, 2, 2, {0, 0, 0});
  const auto faces = m.body_faces(b);
  ASSERT_TRUE(move_planar_face(m, faces[1], 1).has_value());
  EXPECT_TRUE(validate_model(m).empty());
  EXPECT_EQ(m.vertices.get({4, 0})->point, (Point3{-1, -1, 2}));
  const geom::Plane* top = m.surfaces.get(m.faces.get(faces[1])->surface)->as_plane();
  EXPECT_NEAR((top->frame.origin - Point3{0, 0, 2}).length(), 0, 1e-15);
  EXPECT_EQ(top->frame.z, (Point3{0, 0, 1}));
  const geom::Plane* front = m.surfaces.get(m.faces.get(faces[2])->surface)->as_plane();
  EXPECT_NEAR((front->frame.z - Point3{0, -1, 0}).length(), 0, 1e-15);
  const test::BodyIntegrals in = test::integrate_body(m, b);
  EXPECT_NEAR(in.volume, 12, 1e-9);
  // Every re-fitted line runs from its start vertex towards its end vertex.
  m.edges.for_each([&](EdgeHandle, const Edge& e) {
    const geom::Line* l = m.curves.get(e.curve)->as_line();
    ASSERT_NE(l, nullptr);
    const Point3 s = m.vertices.get(e.start)->point, t = m.vertices.get(e.end)->point;
    EXPECT_NEAR((l->origin + l->direction * (t - s).length() - t).length(), 0, 1e-12);
  });
}

TEST(FaceRemap, CollapseFailsAfterMovingVertices) {
  Model m;
  const BodyHandle b = *make_box(m, 2, 2, 2, {0, 0, 0});
  const auto faces = m.body_faces(b);
  const auto r = move_planar_face(m, faces[1], -2);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().message(), "face_remap: yüzün köşeleri düzlem belirlemez (dejenere?)");
  EXPECT_EQ(m.vertices.get({4, 0})->point.z, -1);
}

TEST(FaceRemap, RotateTopFaceTiltsPlaneAndRefitsSides) {
  Model m;
  const BodyHandle b = *make_box(m, 2, 2, 2, {0, 0, 0});
  const auto faces = m.body_faces(b);
  const double a = 10 * kPi / 180;
  ASSERT_TRUE(face_rotate(m, faces[1], {0, 0, 1}, {1, 0, 0}, a).has_value());
  const geom::Plane* top = m.surfaces.get(m.faces.get(faces[1])->surface)->as_plane();
  EXPECT_NEAR((top->frame.z - Point3{0, -std::sin(a), std::cos(a)}).length(), 0, 1e-12);
  EXPECT_TRUE(validate_model(m).empty());
  // Cross-section in y-z: (-1,-1), (1,-1), (cos a, 1 + sin a), (-cos a, 1 - sin a): area 2 + 2 cos a.
  EXPECT_NEAR(test::integrate_body(m, b).volume, 2 * (2 + 2 * std::cos(a)), 1e-9);
}

TEST(FaceRemap, Refusals) {
  Model m;
  const BodyHandle cyl = *make_cylinder(m, 1, 2, {});
  const auto faces = m.body_faces(cyl);
  EXPECT_EQ(move_planar_face(m, faces[0], 1).error().message(), "yalnız düzlemsel yüzler destekleniyor");
  auto identity = [](Point3 p) { return p; };
  EXPECT_EQ(face_remap(m, faces[0], identity).error().message(), "face_remap: yalnız düzlemsel yüz düzenlenebilir");
  EXPECT_EQ(move_planar_face(m, faces[5], 1).error().message(),
            "face_remap: komşu eğri yüzey bu düzenleme ile uyumlanamaz");
  EXPECT_EQ(face_rotate(m, FaceHandle{999, 0}, {}, {0, 0, 0}, 1).error().message(), "face_rotate: eksen sıfır uzunluklu");
  EXPECT_EQ(move_planar_face(m, FaceHandle{999, 0}, 1).error().message(), "face: tanımsız yüz");
  EXPECT_EQ(face_remap(m, FaceHandle{999, 0}, identity).error().message(), "face_remap: tanımsız yüz");
}

TEST(FaceRemap, SquareHoleVerticesMoveWithTheFace) {
  Model m;
  const BodyHandle b = *make_box(m, 4, 4, 2, {0, 0, 0});
  const auto faces = m.body_faces(b);
  const std::vector<Point3> sq{{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}};
  const auto hole = add_hole(m, faces[1], sq);
  ASSERT_TRUE(hole.has_value());
  ASSERT_TRUE(move_planar_face(m, faces[1], 0.5).has_value());
  for (EdgeHandle e : hole->edges) EXPECT_EQ(m.vertices.get(m.edges.get(e)->start)->point.z, 1.5);
  EXPECT_TRUE(validate_model(m).empty());
}

TEST(MirrorBody, ReflectsPointsAndFlipsSense) {
  Model m;
  const BodyHandle b = *make_box(m, 1, 1, 1, {0.5, 0.5, 0.5});
  ASSERT_TRUE(mirror_body(m, b, {0, 0, 0}, {2, 0, 0}).has_value());
  EXPECT_EQ(m.vertices.get({1, 0})->point, (Point3{-1, 0, 0}));
  for (FaceHandle f : m.body_faces(b)) EXPECT_FALSE(m.faces.get(f)->same_sense);
  // The mirrored body is still a consistent solid of the same volume.
  EXPECT_NEAR(test::integrate_body(m, b).volume, 1, 1e-12);
  ASSERT_TRUE(mirror_body(m, b, {0, 0, 0}, {1, 0, 0}).has_value());
  EXPECT_EQ(m.vertices.get({1, 0})->point, (Point3{1, 0, 0}));
  for (FaceHandle f : m.body_faces(b)) EXPECT_TRUE(m.faces.get(f)->same_sense);
  EXPECT_EQ(mirror_body(m, b, {}, {0, 0, 0}).error(), TransformError::NotRigid);
  EXPECT_EQ(mirror_body(m, b, {}, {NAN, 0, 1}).error(), TransformError::NotRigid);
  EXPECT_EQ(m.vertices.get({1, 0})->point, (Point3{1, 0, 0}));
  EXPECT_EQ(mirror_body(m, BodyHandle{5, 0}, {}, {1, 0, 0}).error(), TransformError::NoSuchBody);
}

TEST(MirrorBody, CurvedBodyKeepsVolume) {
  Model m;
  const BodyHandle b = *make_cone(m, 2, 3, {1, 0, 0});
  const double before = test::integrate_body(m, b).volume;
  ASSERT_TRUE(mirror_body(m, b, {0, 0, 0}, {1, 1, 0}).has_value());
  EXPECT_NEAR(test::integrate_body(m, b).volume, before, 1e-9 * before);
}

TEST(TransformBody, RigidMotionsAndRefusals) {
  const geom::Transform t = rotation_translation({1, 0, 0}, kPi / 2, {5, 0, 0});
  const Point3 p = t.apply_point({0, 1, 0});
  EXPECT_NEAR((p - Point3{5, 0, 1}).length(), 0, 1e-15);
  const geom::Transform pure = rotation_translation({0, 0, 1}, 0.0, {1, 2, 3});
  EXPECT_EQ(pure.apply_point({1, 1, 1}), (Point3{2, 3, 4}));

  Model m;
  const BodyHandle b = *make_cylinder(m, 1, 2, {});
  const double v0 = test::integrate_body(m, b).volume;
  ASSERT_TRUE(transform_body(m, b, t).has_value());
  EXPECT_TRUE(validate_model(m).empty());
  EXPECT_NEAR(test::integrate_body(m, b).volume, v0, 1e-9 * v0);
  // A vertex shared by three faces moves once.
  EXPECT_NEAR((m.vertices.get({0, 0})->point - Point3{6, 0, 0}).length(), 0, 1e-15);

  geom::Transform scale;
  scale.m[0] = 2;
  EXPECT_EQ(transform_body(m, b, scale).error(), TransformError::NotRigid);
  geom::Transform flip;
  flip.m[10] = -1;
  EXPECT_EQ(transform_body(m, b, flip).error(), TransformError::NotRigid);
  EXPECT_EQ(transform_body(m, BodyHandle{3, 3}, t).error(), TransformError::NoSuchBody);
  geom::Transform nan_shift;
  nan_shift.m[12] = NAN;
  EXPECT_EQ(transform_body(m, b, nan_shift).error(), TransformError::NotRigid);
}

}  // namespace
}  // namespace hovik::topo
