// Screen projection under plan and 3D views, and the 3D pick of faces by their projected edges.

#include <orvo/ui/app/pick_3d.hpp>

#include <orvo/cad/entities/face3d.hpp>

#include <gtest/gtest.h>

#include <numbers>

namespace orvo::ui::app {
namespace {

namespace ent = cad::entities;
using core::document::ViewState;

ViewState plan(kit::Vec2 centre, float zoom, float twist) {
  ViewState v;
  v.azimuth = -std::numbers::pi / 2.0;
  v.elevation = std::numbers::pi / 2.0;
  v.center = centre;
  v.zoom = zoom;
  v.twist = twist;
  return v;
}

// Looking along +y: x to the right, z up; the origin at the screen centre (0, 0), 1 pixel a unit.
ViewState front() {
  ViewState v;
  v.azimuth = -std::numbers::pi / 2.0;
  v.elevation = 0.0;
  v.center = {0, 0};
  v.right = {1, 0, 0};
  v.up = {0, 0, 1};
  v.view = {0, -1, 0};
  v.zoom = 1.0f;
  return v;
}

TEST(ScreenProjection, PlanViewsWithAndWithoutTwist) {
  const kit::Vec2f a = world_to_screen_3d(plan({10, 10}, 2.0f, 0.0f), {15, 20, 99}, {400, 300});
  EXPECT_FLOAT_EQ(a.x, 410.0f);
  EXPECT_FLOAT_EQ(a.y, 280.0f);
  const kit::Vec2f b = world_to_screen_3d(plan({10, 10}, 2.0f, static_cast<float>(std::numbers::pi / 2.0)), {15, 20, 0},
                                          {400, 300});
  EXPECT_NEAR(b.x, 380.0f, 1e-4);
  EXPECT_NEAR(b.y, 290.0f, 1e-4);
  const kit::Vec2f c = world_to_screen_3d(front(), {3, 50, 4}, {0, 0});  // depth does not move it
  EXPECT_FLOAT_EQ(c.x, 3.0f);
  EXPECT_FLOAT_EQ(c.y, -4.0f);
}

TEST(Pick3D, TriangleFaceEdgesAndHiddenClosingEdge) {
  core::document::Document doc("d");
  auto add = [&](std::uint8_t flags) {
    const ent::EntityId id = doc.next_entity_id();
    doc.add_entity(std::make_unique<ent::Face3D>(id, kit::Vec3{0, 0, 0}, kit::Vec3{10, 0, 0}, kit::Vec3{10, 0, 10},
                                                 kit::Vec3{10, 0, 10}, flags));
    return id;
  };
  const ent::EntityId hidden = add(4);
  const ViewState v = front();
  // (5, -5) on screen lies on the closing edge from (10, 0, 10) back to the origin.
  EXPECT_EQ(pick_entity_3d(v, doc, {5, -5}, kit::Vec2f{0, 0}, 3.0f), std::nullopt);
  EXPECT_EQ(pick_entity_3d(v, doc, {5, 1}, kit::Vec2f{0, 0}, 3.0f), hidden);  // near the bottom edge
  EXPECT_EQ(pick_entity_3d(v, doc, {5, -5}, std::nullopt, 3.0f), std::nullopt);  // no view centre yet
  const ent::EntityId shown = add(0);
  EXPECT_EQ(pick_entity_3d(v, doc, {5, -5}, kit::Vec2f{0, 0}, 3.0f), shown);
  const ent::EntityId later = add(0);  // the same edges: the later one wins
  EXPECT_EQ(pick_entity_3d(v, doc, {5, 1}, kit::Vec2f{0, 0}, 3.0f), later);
}

}  // namespace
}  // namespace orvo::ui::app
