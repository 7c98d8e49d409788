// The stretch records a dynamic block reference's dragged grips give, from its stretch frames.
#include <orvo/ui/viewport/mesh/block_tessellation.hpp>

#include <orvo/cad/entities/insert.hpp>

#include <gtest/gtest.h>

namespace orvo::ui::viewport::mesh {
namespace {

// A dragged width grip and the stretch frames of its block: the frame along the parameter is
// chosen, a far one only when it names the parameter, a one-point frame never.
TEST(DynamicStretches, GripsDriveTheirStretchFrames) {
  namespace ent = cad::entities;
  ent::DynamicBlockData data;
  ent::DynamicParameter width;
  width.kind = ent::DynamicParameterKind::Linear;
  width.handle = "A1";
  width.base_point = {0, 0};
  width.end_point = {10, 0};
  data.parameters.push_back(width);
  ent::DynamicGrip grip;
  grip.kind = ent::DynamicGripKind::Linear;
  grip.position = {10, 0};
  grip.parameter_name = "A1";
  data.grips.push_back(grip);
  ent::DynamicAction near_frame;
  near_frame.kind = ent::DynamicActionKind::Stretch;
  near_frame.points_a = {{8, -1}, {12, 1}, {12, -1}};
  near_frame.indices_a = {0};
  near_frame.selection_sets = {{"2A", {1, 2}}, {"2B", {0}}};
  near_frame.points_b = {{10, 0}};
  ent::DynamicAction far_frame = near_frame;
  far_frame.points_a = {{50, -3}, {52, 3}};
  far_frame.indices_a = {7};
  ent::DynamicAction one_point = near_frame;
  one_point.points_a = {{9, 0}};
  data.actions = {one_point, far_frame, near_frame};
  ent::Insert ins(ent::EntityId{1}, "DOOR", 0, 0);
  ins.dynamic_block = data;
  ins.linear_grip_offsets = {{4, 0}};

  std::vector<BlockStretch> r = dynamic_stretches(ins);
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].entities, (std::vector<std::uint64_t>{0}));
  EXPECT_EQ(r[0].vertices, (std::vector<std::uint64_t>{1, 2, 0}));
  EXPECT_EQ(r[0].points.size(), 1u);
  EXPECT_EQ(r[0].band_min, std::optional<double>(-1.0));
  EXPECT_EQ(r[0].band_max, std::optional<double>(1.0));
  EXPECT_DOUBLE_EQ(r[0].threshold, 8.0);  // the frame's near edge
  EXPECT_DOUBLE_EQ(r[0].offset.x, 4.0);

  // Named by its parameter handle (any case), the far frame wins over the nearer one.
  ins.dynamic_block->actions[1].extra_text = "a1";
  r = dynamic_stretches(ins);
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].entities, (std::vector<std::uint64_t>{7}));
  EXPECT_DOUBLE_EQ(r[0].threshold, 50.0);

  // An anonymous copy keeps the vertex positions but not the vertex numbers.
  ins.block_name = "*U12";
  r = dynamic_stretches(ins);
  EXPECT_TRUE(r[0].vertices.empty());
  EXPECT_EQ(r[0].points.size(), 1u);

  // A grip at the start stretches toward -x; an off-axis frame there still holds its points.
  ins.block_name = "DOOR";
  ins.dynamic_block->grips[0].position = {0, 0};
  ins.dynamic_block->actions = {one_point};
  ins.dynamic_block->actions[0].points_a = {{-2, 4}, {2, 6}};
  ins.dynamic_block->actions[0].indices_a = {};
  r = dynamic_stretches(ins);
  ASSERT_EQ(r.size(), 1u);
  EXPECT_DOUBLE_EQ(r[0].threshold, -2.0);  // the frame's edge nearest the start, along -x
  EXPECT_DOUBLE_EQ(apply_dynamic_stretch(r, {-1, 5}, 0).x, 3.0);
  EXPECT_DOUBLE_EQ(apply_dynamic_stretch(r, {-1, -5}, 0).x, -1.0);

  // Without a usable frame: everything past the parameter's middle.
  ins.dynamic_block->grips[0].position = {10, 0};
  ins.dynamic_block->actions = {one_point};
  ins.dynamic_block->actions[0].points_a = {{9, 0}};
  r = dynamic_stretches(ins);
  ASSERT_EQ(r.size(), 1u);
  EXPECT_FALSE(r[0].band_min);
  EXPECT_TRUE(r[0].entities.empty());
  EXPECT_DOUBLE_EQ(r[0].threshold, 5.0);
}

}  // namespace
}  // namespace orvo::ui::viewport::mesh
