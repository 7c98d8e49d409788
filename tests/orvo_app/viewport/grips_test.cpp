#include <orvo/ui/viewport/selection/grips.hpp>

#include <orvo/cad/entities/dimension.hpp>
#include <orvo/cad/entities/insert.hpp>
#include <orvo/cad/entities/line.hpp>
#include <orvo/cad/entities/polyline.hpp>

#include <gtest/gtest.h>

#include <numbers>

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

namespace orvo::ui::viewport::selection {
namespace {

// A dynamic block reference at (100, 0) with a visibility grip (two states), a flip parameter and
// grip, an XY parameter and grip, and a rotation parameter with its grip.
std::unique_ptr<ent::Insert> dynamic_reference(EntityId id) {
  auto ins = std::make_unique<ent::Insert>(id, "DYN", 100, 0);
  ins->lookup_labels = {"Open", "Closed"};
  ins->visibility_state = "Open";
  ent::DynamicBlockData data;
  data.block_name = "DYN";
  ent::DynamicParameter flip;
  flip.kind = ent::DynamicParameterKind::Flip;
  flip.handle = "F1";
  ent::DynamicParameter xy;
  xy.kind = ent::DynamicParameterKind::XY;
  xy.handle = "X1";
  xy.name = "Size";
  xy.value_140 = -3;
  xy.value_141 = 0;
  ent::DynamicParameter rot;
  rot.kind = ent::DynamicParameterKind::Rotation;
  rot.handle = "R1";
  rot.current_point = {0, 2};
  rot.end_point = {0, 2};
  rot.code_90 = 77;
  data.parameters = {flip, xy, rot};
  data.grips = {{ent::DynamicGripKind::Flip, "G1", "", {5, 0}, 0, 0, std::string("F1")},
                {ent::DynamicGripKind::XY, "G2", "", {10, 10}, 0, 0, std::string("X1")},
                {ent::DynamicGripKind::Rotation, "G3", "", {0, 2}, 0, 0, std::string("R1")}};
  ins->dynamic_block = std::move(data);
  ins->rotation = 90;
  ins->rotation_values = {30};
  return ins;
}

TEST_F(Grips, DynamicBlockGripsGetTheirOwnTargets) {
  const EntityId id = add(dynamic_reference(doc.next_entity_id()));
  const auto& ins = *ent::entity_cast<ent::Insert>(*doc.entity(id));
  const std::vector<ent::SnapPoint> list = ins.grip_list();
  std::vector<GripTarget> targets;
  for (std::size_t i = 0; i < list.size(); ++i) {
    targets.push_back(dynamic_block_grip_target(ins, static_cast<std::uint8_t>(list[i].kind), i));
  }
  // The flip parameter is shown, so the insertion point is left out of the list.
  ASSERT_EQ(targets.size(), 4u);
  EXPECT_EQ(targets[0], (GripTarget{grip::VisibilityStates{{"Open", "Closed"}, std::string("Open")}}));
  EXPECT_EQ(targets[1], (GripTarget{grip::XyParameter{"Size", 3, 1e-6}}));
  EXPECT_EQ(targets[2], (GripTarget{grip::FlipParameter{}}));
  const auto* r = std::get_if<grip::RotationParameter>(&targets[3]);
  ASSERT_NE(r, nullptr);
  EXPECT_NEAR(r->point.x, 98, 1e-12);  // (0, 2) turned by the reference's 90 degrees
  EXPECT_NEAR(r->point.y, 0, 1e-12);
  EXPECT_NEAR(r->angle, std::numbers::pi / 6, 1e-12);
  EXPECT_EQ(r->value, 77u);
  EXPECT_TRUE(grip_acts_on_click(targets[0]));
  EXPECT_TRUE(grip_acts_on_click(targets[2]));
  EXPECT_FALSE(grip_acts_on_click(targets[1]));
  EXPECT_FALSE(grip_acts_on_click(grip::VisibilityStates{}));
  // Kinds the reference has no data for stay plain.
  EXPECT_EQ(dynamic_block_grip_target(ins, static_cast<std::uint8_t>(ent::SnapPointKind::Midpoint), 0),
            (GripTarget{grip::Plain{}}));
  const ent::Insert plain(EntityId{99}, "B", 0, 0);
  EXPECT_EQ(dynamic_block_grip_target(plain, static_cast<std::uint8_t>(ent::SnapPointKind::Tangent), 0),
            (GripTarget{grip::Plain{}}));
}

}  // namespace
}  // namespace orvo::ui::viewport::selection
