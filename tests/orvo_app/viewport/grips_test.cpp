#include <orvo/ui/viewport/selection/grips.hpp>

#include <orvo/cad/entities/dimension.hpp>
#include <orvo/cad/entities/line.hpp>
#include <orvo/cad/entities/polyline.hpp>

#include <gtest/gtest.h>

namespace orvo::ui::viewport::selection {
namespace {

namespace ent = cad::entities;

class Grips : public ::testing::Test {
 protected:
  EntityId add(std::unique_ptr<ent::Entity> e, bool select = true) {
    const EntityId id = e->id();
    doc.add_entity(std::move(e));
    if (select) doc.selection.insert(id);
    return id;
  }
  core::document::Document doc{"grips"};
};

TEST_F(Grips, SharedGripsMoveTogether) {
  const EntityId a = add(std::make_unique<ent::Line>(doc.next_entity_id(), 0, 0, 10, 0));
  const EntityId b = add(std::make_unique<ent::Line>(doc.next_entity_id(), 10, 0, 10, 10));
  const EntityId c = add(std::make_unique<ent::Line>(doc.next_entity_id(), 10.025, 0, 20, 5));  // 2.5 px away
  const EntityId d = add(std::make_unique<ent::Line>(doc.next_entity_id(), 10.015, 0, 20, -5));  // 1.5 px away
  const std::vector<GripRef> refs = grips_at_cursor(doc, {.cursor = {9.98, 0}, .zoom = 100});
  std::vector<EntityId> ids;
  for (const GripRef& r : refs) ids.push_back(r.entity);
  EXPECT_EQ(ids, (std::vector<EntityId>{a, b, d}));
  (void)c;
  EXPECT_TRUE(grips_at_cursor(doc, {.cursor = {30, 30}, .zoom = 100}).empty());  // beyond 20 px
}

TEST_F(Grips, SelectionLimit) {
  for (int i = 0; i < 101; ++i) add(std::make_unique<ent::Line>(doc.next_entity_id(), i, 0, i, 1));
  EXPECT_FALSE(find_hover_grip(doc, {.cursor = {0, 0}, .zoom = 10, .grip_obj_limit = 100}));
  EXPECT_TRUE(find_hover_grip(doc, {.cursor = {0, 0}, .zoom = 10, .grip_obj_limit = 0}));
}

TEST_F(Grips, PolylineRolesAndEdits) {
  std::vector<ent::PolylineVertex> v{{0, 0, 0.5, 0, 0}, {10, 0, 0, 0, 0}, {10, 10, 0, 0, 0}};
  add(std::make_unique<ent::Polyline>(doc.next_entity_id(), v, false));
  const auto arc_mid = find_hover_grip(doc, {.cursor = {5, 0}, .zoom = 10});  // midpoint grip 3, over the arc
  ASSERT_TRUE(arc_mid);
  EXPECT_EQ(arc_mid->grip_index, 3u);
  EXPECT_EQ(arc_mid->role, 1);
  EXPECT_TRUE(std::holds_alternative<edit::PolylineSegment>(grip_edit_from_ref(*arc_mid, {})));
  const auto straight_mid = find_hover_grip(doc, {.cursor = {10, 5}, .zoom = 10});
  ASSERT_TRUE(straight_mid);
  EXPECT_EQ(straight_mid->role, 0);
  const auto vertex = find_hover_grip(doc, {.cursor = {10, 0}, .zoom = 10});
  ASSERT_TRUE(vertex);
  EXPECT_EQ(vertex->role, 0);
  EXPECT_EQ(grip_edit_from_ref(*vertex, {.vertex = 2}), GripEdit{edit::PolylineVertex{2}});
}

TEST_F(Grips, DimensionTextGrip) {
  auto dim = std::make_unique<ent::Dimension>(doc.next_entity_id(), ent::DimensionKind::Rotated);
  dim->ext1 = {0, 0};
  dim->ext2 = {10, 0};
  dim->dim_line_point = {5, 5};
  add(std::move(dim));
  const auto text = find_hover_grip(doc, {.cursor = {5, 5}, .zoom = 10});
  ASSERT_TRUE(text);
  EXPECT_EQ(text->target, GripTarget{grip::DimensionText{0}});
  const auto plain = find_hover_grip(doc, {.cursor = {0, 0}, .zoom = 10});
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->target, GripTarget{grip::Plain{}});
}

}  // namespace
}  // namespace orvo::ui::viewport::selection
