#include <orvo/cad/modeling/model_solid.hpp>

#include "modeling_support.hpp"

#include <orvo/cad/entities/entity.hpp>
#include <orvo/core/paint/recording_painter.hpp>

#include <gtest/gtest.h>

#include <numbers>

namespace {

using namespace orvo::cad::modeling;
using orvo::cad::entities::EntityId;
using orvo::cad::entities::SnapPoint;
using orvo::cad::entities::SnapPointKind;

SolidRecipe box_at(Point3 corner, Point3 size) { return make_recipe(recipe::Box{corner, size}); }

ModelSolid solid_of(const SolidRecipe& r) {
  auto built = build_solid_from_recipe(r);
  EXPECT_TRUE(built) << built.error();
  return ModelSolid::from_build(std::move(*built), r, {}, EntityId{1});
}

ModelSolid mesh_only(std::vector<Segment3> edges) {
  SolidMesh mesh;
  mesh.edges = std::move(edges);
  mesh.recompute_bounds();
  return ModelSolid(std::move(mesh), box_at({0, 0, 0}, {1, 1, 1}), nullptr, std::nullopt);
}

TEST(ModelSolid, IsAnEntityNamed3DSolid) {
  const ModelSolid s = solid_of(box_at({0, 0, 0}, {1, 2, 3}));
  const orvo::cad::entities::Entity& e = s;
  EXPECT_EQ(e.type_name(), "3DSolid");
  EXPECT_NE(orvo::cad::entities::entity_cast<ModelSolid>(e), nullptr);
  EXPECT_TRUE(e.grip_points().empty());
  EXPECT_EQ(e.bounds().max, (kit::Vec2{1, 2}));
  EXPECT_TRUE(e.hit_test({1.5, 2.5}, 0.5));
  EXPECT_FALSE(e.hit_test({1.6, 0}, 0.5));
  EXPECT_TRUE(e.crosses_window({1, 2}, {5, 5}));
  EXPECT_TRUE(e.inside_window({0, 0}, {1, 2}));
  EXPECT_FALSE(e.inside_window({0.1, 0}, {1, 2}));
}

TEST(ModelSolid, EmptyMeshHasZeroBoundsAndNoSnaps) {
  const ModelSolid s = mesh_only({});
  EXPECT_EQ(s.bounds(), orvo::cad::entities::Bounds2D{});
  EXPECT_TRUE(s.snap_points().empty());
}

TEST(ModelSolid, SnapPointsAreDistinctEndsAndMidpoints) {
  const ModelSolid s = mesh_only({{Point3{0, 0, 0}, Point3{2, 0, 0}}, {Point3{2, 0, 0}, Point3{2, 0, 5}}});
  EXPECT_EQ(s.snap_points(), (std::vector<SnapPoint>{{SnapPointKind::Endpoint, 0, 0},
                                                     {SnapPointKind::Endpoint, 2, 0},
                                                     {SnapPointKind::Midpoint, 1, 0}}));
}

TEST(ModelSolid, TranslateAndRotateWrapTheHistory) {
  ModelSolid s = mesh_only({{Point3{2, 0, 7}, Point3{3, 0, 7}}});
  const SolidRecipe before = *s.recipe;
  s.translate(5, 0);
  s.translate(5, 0);
  EXPECT_EQ(s.mesh.edges[0][0], (Point3{12, 0, 7}));
  const SolidRecipe once = make_recipe(recipe::Placed{{0, 0, 1}, 0, {5, 0, 0}, RecipeBox(before)});
  EXPECT_EQ(*s.recipe, make_recipe(recipe::Placed{{0, 0, 1}, 0, {5, 0, 0}, RecipeBox(once)}));

  ModelSolid r = mesh_only({{Point3{2, 0, 7}, Point3{3, 0, 7}}});
  r.rotate({1, 0}, std::numbers::pi / 2);
  EXPECT_NEAR(r.mesh.edges[0][0].x, 1, 1e-12);
  EXPECT_NEAR(r.mesh.edges[0][0].y, 1, 1e-12);
  EXPECT_EQ(r.mesh.edges[0][0].z, 7);
  const auto& placed = std::get<recipe::Placed>(r.recipe->kind);
  EXPECT_NEAR(placed.angle_deg, 90, 1e-12);
  EXPECT_NEAR(placed.translation.x, 1, 1e-12);
  EXPECT_NEAR(placed.translation.y, -1, 1e-12);

  ModelSolid z = mesh_only({});
  z.rotate_3d({0, 0, 0}, 10, {});
  EXPECT_EQ(std::get<recipe::Placed>(z.recipe->kind).axis, (Point3{0, 0, 1}));
}

TEST(ModelSolid, ManyMovesKeepAReplayableHistory) {
  ModelSolid s = solid_of(box_at({0, 0, 0}, {1, 1, 1}));
  for (int i = 0; i < 400; ++i) {
    s.translate(1, 0);
    s.rotate({0, 0}, std::numbers::pi / 7);
  }
  auto replayed = build_solid_from_recipe(*s.recipe);
  ASSERT_TRUE(replayed) << replayed.error();
  EXPECT_NEAR(replayed->mesh.bounds.min.x, s.bounds().min.x, 1e-6);
  EXPECT_NEAR(replayed->mesh.bounds.max.y, s.bounds().max.y, 1e-6);
}

TEST(ModelSolid, DrawsItsEdgesAsLines) {
  const ModelSolid s = mesh_only({{Point3{0, 0, 0}, Point3{2, 0, 5}}});
  orvo::core::paint::RecordingPainter painter;
  const orvo::core::paint::ScreenMap identity;
  s.draw(painter, identity, {10, 20, 30, 255}, false);
  s.draw(painter, identity, {10, 20, 30, 255}, true);
  ASSERT_EQ(painter.ops().size(), 2u);
  const auto& plain = std::get<orvo::core::paint::op::Line>(painter.ops()[0]);
  EXPECT_EQ(plain.stroke, (orvo::core::paint::Stroke{1.0f, {10, 20, 30, 255}}));
  const auto& lit = std::get<orvo::core::paint::op::Line>(painter.ops()[1]);
  EXPECT_EQ(lit.stroke, (orvo::core::paint::Stroke{1.0f, {0, 150, 255, 255}}));
}

TEST(ModelSolid, ScaleAndMirrorChangeOnlyTheMesh) {
  ModelSolid s = mesh_only({{Point3{1, 1, 1}, Point3{2, 1, 3}}});
  const SolidRecipe before = *s.recipe;
  s.scale({0, 0}, 2);
  EXPECT_EQ(s.mesh.edges[0][1], (Point3{4, 2, 6}));
  s.mirror({0, 0}, {0, 1});
  EXPECT_EQ(s.mesh.edges[0][1], (Point3{-4, 2, 6}));
  EXPECT_EQ(s.bounds().min, (kit::Vec2{-4, 2}));
  s.mirror({3, 3}, {3, 3});
  EXPECT_EQ(s.mesh.edges[0][1], (Point3{-4, 2, 6}));
  EXPECT_EQ(*s.recipe, before);
}

TEST(ModelSolid, FaceMoveRecordsAndReplays) {
  ModelSolid s = solid_of(box_at({0, 0, 0}, {10, 10, 10}));
  const ModelSolid clone = s;
  ASSERT_TRUE(s.face_move({0, 0, 10}, {0, 0, 1}, {0, 0, 5}));
  EXPECT_NEAR(test::body_volume(*s.model, *s.body), 1500, 1e-9);
  ASSERT_TRUE(std::holds_alternative<recipe::FaceMove>(s.recipe->kind));
  auto replayed = build_solid_from_recipe(*s.recipe);
  ASSERT_TRUE(replayed);
  EXPECT_NEAR(test::body_volume(*replayed->model, replayed->body), 1500, 1e-9);
  // The clone shared the store before the edit and keeps the old box.
  EXPECT_NE(clone.model, s.model);
  EXPECT_NEAR(test::body_volume(*clone.model, *clone.body), 1000, 1e-9);
  EXPECT_EQ(std::get<recipe::Box>(clone.recipe->kind).size, (Point3{10, 10, 10}));
}

TEST(ModelSolid, FailedEditsLeaveMeshAndHistory) {
  ModelSolid s = solid_of(box_at({0, 0, 0}, {10, 10, 10}));
  const SolidMesh mesh = s.mesh;
  const SolidRecipe recipe = *s.recipe;
  auto off_plane = s.face_offset({0, 0, 11}, {0, 0, 1}, 1);
  ASSERT_FALSE(off_plane);
  EXPECT_EQ(off_plane.error(), "the clicked face's plane no longer matches the solid");
  auto zero_axis = s.face_rotate({0, 0, 10}, {0, 0, 1}, {1, 1, 1}, {1, 1, 1}, 10);
  ASSERT_FALSE(zero_axis);
  EXPECT_EQ(zero_axis.error(), "geçersiz topoloji: face_rotate: eksen sıfır uzunluklu");
  EXPECT_EQ(s.mesh, mesh);
  EXPECT_EQ(*s.recipe, recipe);
}

TEST(ModelSolid, FaceOffsetAndRotateRecordThemselves) {
  ModelSolid s = solid_of(box_at({0, 0, 0}, {10, 10, 10}));
  ASSERT_TRUE(s.face_offset({0, 0, 10}, {0, 0, 1}, 2));
  EXPECT_NEAR(test::body_volume(*s.model, *s.body), 1200, 1e-9);
  ASSERT_TRUE(s.face_rotate({0, 0, 12}, {0, 0, 1}, {0, 0, 12}, {0, 10, 12}, 5));
  ASSERT_TRUE(std::holds_alternative<recipe::FaceRotate>(s.recipe->kind));
  auto replayed = build_solid_from_recipe(*s.recipe);
  ASSERT_TRUE(replayed) << replayed.error();
  EXPECT_NEAR(test::body_volume(*replayed->model, replayed->body), test::body_volume(*s.model, *s.body), 1e-9);
}

TEST(ModelSolid, ImprintGivesBothSolidsTheirOwnBody) {
  const ModelSolid a = solid_of(box_at({0, 0, 0}, {10, 10, 10}));
  const ModelSolid b = solid_of(box_at({5, 5, 10}, {10, 10, 10}));
  auto out = ModelSolid::imprint(a, b);
  ASSERT_TRUE(out) << out.error();
  EXPECT_GE(out->pieces, 1u);
  EXPECT_EQ(out->first_recipe, make_recipe(recipe::Imprint{0, RecipeBox(*a.recipe), RecipeBox(*b.recipe)}));
  EXPECT_EQ(out->second_recipe, make_recipe(recipe::Imprint{1, RecipeBox(*a.recipe), RecipeBox(*b.recipe)}));

  ModelSolid first(out->first_mesh, out->first_recipe, out->model, out->first_body);
  ModelSolid second(out->second_mesh, out->second_recipe, out->model, out->second_body);
  // The second solid's top face lies at z = 20; the first body has no face there, so an edit
  // that reached the first body of the store would fail or change the wrong solid.
  ASSERT_TRUE(second.face_move({10, 10, 20}, {0, 0, 1}, {0, 0, 5}));
  EXPECT_NEAR(test::body_volume(*second.model, *second.body), 1500, 1e-6);
  EXPECT_NEAR(second.bounds().min.x, 5, 1e-12);
  EXPECT_NEAR(test::body_volume(*first.model, *first.body), 1000, 1e-6);
  auto replayed = build_solid_from_recipe(*second.recipe);
  ASSERT_TRUE(replayed) << replayed.error();
  EXPECT_NEAR(test::body_volume(*replayed->model, replayed->body), 1500, 1e-6);

  auto apart = ModelSolid::imprint(a, solid_of(box_at({20, 0, 0}, {1, 1, 1})));
  ASSERT_FALSE(apart);
  EXPECT_EQ(apart.error(), "the two solids do not touch — nothing to imprint");
}

}  // namespace
