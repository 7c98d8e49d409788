#include <orvo/cad/entities/insert.hpp>

#include <gtest/gtest.h>

#include <cmath>

namespace orvo::cad::entities {
namespace {

constexpr double kEps = 1e-9;

void expect_near(Point2 a, Point2 b) {
  EXPECT_NEAR(a.x, b.x, kEps);
  EXPECT_NEAR(a.y, b.y, kEps);
}

DynamicParameter param(DynamicParameterKind kind, std::string handle, Point2 base = {0, 0}, Point2 end = {0, 0}) {
  DynamicParameter p;
  p.kind = kind;
  p.handle = std::move(handle);
  p.base_point = base;
  p.end_point = end;
  return p;
}
DynamicGrip grip(DynamicGripKind kind, std::string handle, Point2 at, std::optional<std::string> parameter = std::nullopt) {
  DynamicGrip g;
  g.kind = kind;
  g.handle = std::move(handle);
  g.position = at;
  g.parameter_name = std::move(parameter);
  return g;
}
DynamicAction lookup(std::vector<LookupRow> rows) {
  DynamicAction a;
  a.kind = DynamicActionKind::Lookup;
  a.lookup_rows = std::move(rows);
  return a;
}

TEST(DynamicBlockQueries, WildcardLookupAndLinearParameters) {
  EXPECT_EQ(find_wildcard_lookup_action({}), nullptr);
  EXPECT_EQ(find_wildcard_lookup_action({lookup({})}), nullptr);
  const LookupRow r{1, 2, "row"};
  const std::vector<DynamicAction> three_five{lookup({r, r, r}), lookup({r, r, r, r, r})};
  EXPECT_EQ(find_wildcard_lookup_action(three_five), &three_five[1]);
  const std::vector<DynamicAction> five_five{lookup({r, r, r, r, r}), lookup({r, r, r, r, r})};
  EXPECT_EQ(find_wildcard_lookup_action(five_five), &five_five[1]);  // the last of equals
  const std::vector<DynamicAction> starred{lookup({r, r, LookupRow{0, 0, "ab*c"}}), lookup({r, r, r, r, r})};
  EXPECT_EQ(find_wildcard_lookup_action(starred), &starred[0]);

  const std::vector<DynamicParameter> params{param(DynamicParameterKind::Flip, "F"), param(DynamicParameterKind::Linear, "L1"),
                                             param(DynamicParameterKind::Linear, "L2")};
  const auto linear = linear_parameters(params);
  ASSERT_EQ(linear.size(), 2u);
  EXPECT_EQ(linear[1]->handle, "L2");
  EXPECT_TRUE(linear_parameters({params[0]}).empty());
}

TEST(DynamicBlockVisibility, StatesShowAndHide) {
  DynamicBlockData data;
  EXPECT_TRUE(Insert::entity_visible_in_state(data, "1A", std::string("Open")));  // empty map
  data.visibility_map["Open"] = {"1a", "2B"};
  data.visibility_map["Hidden"] = {};
  struct Case { std::optional<std::string> state; const char* handle; bool shown; };
  const Case cases[] = {
      {std::nullopt, "ZZ", true},            // no current state: everything shows
      {"Open", "1A", true},                  // ASCII case ignored
      {"Open", "3C", false},
      {"Hidden", "1A", false},               // an empty list hides every named item
      {"Elsewhere", "3C", true},             // a state missing from the map hides nothing
      {"open", "3C", true},                  // state names are exact keys
  };
  for (const Case& c : cases) EXPECT_EQ(Insert::entity_visible_in_state(data, c.handle, c.state), c.shown) << c.handle;
}

TEST(DynamicBlockGrips, RotationsAndPointsFollowParameters) {
  Insert ins(EntityId{1}, "D", 10, 0);
  DynamicBlockData data;
  data.parameters = {param(DynamicParameterKind::Rotation, "R1", {1, 0}, {2, 0}),
                     param(DynamicParameterKind::Rotation, "R2", {0, 0}, {0, 5})};
  data.parameters[0].name = "Turn";
  DynamicAction rot;
  rot.kind = DynamicActionKind::Rotate;
  rot.extra_text = "r1";
  rot.rotate_indices = {3, 4};
  data.actions = {rot};
  data.grips = {grip(DynamicGripKind::Rotation, "G1", {2, 0}, "R1"), grip(DynamicGripKind::Rotation, "G2", {0, 4.9})};
  ins.dynamic_block = data;
  ins.rotation_values = {90, 1e-10};

  const auto rotations = ins.dynamic_rotations();
  ASSERT_EQ(rotations.size(), 1u);  // the second value is below 1e-9: no record
  EXPECT_EQ(rotations[0].rotate_indices, (std::vector<std::uint64_t>{3, 4}));
  EXPECT_EQ(rotations[0].name, "Turn");
  EXPECT_NEAR(rotations[0].angle, M_PI / 2, kEps);
  expect_near(ins.rotate_by_dynamic_parameters({2, 0}), {1, 1});

  const auto in_state = rotation_grips_in_state(data, std::nullopt);
  ASSERT_EQ(in_state.size(), 2u);
  EXPECT_EQ(in_state[0].first, 0u);
  EXPECT_EQ(in_state[1].first, 1u);  // nearest end point
  const auto pts = ins.rotation_grip_points();
  ASSERT_EQ(pts.size(), 2u);
  expect_near(pts[0], {11, 1});
  expect_near(pts[1], {10, 4.9});

  // A point parameter with its Move action, and one without.
  DynamicParameter p1 = param(DynamicParameterKind::Point, "P1", {3, 3});
  p1.code_90 = 7;
  DynamicParameter p2 = param(DynamicParameterKind::Point, "P2", {4, 4});
  p2.code_90 = 8;
  DynamicAction other_move;
  other_move.kind = DynamicActionKind::Move;
  other_move.extra_code = 99;
  DynamicAction move;
  move.kind = DynamicActionKind::Move;
  move.extra_code = 7;
  move.value_c = 2;
  ins.dynamic_block->parameters = {p1, p2};
  ins.dynamic_block->actions = {other_move, move};
  ins.dynamic_block->grips.clear();
  ins.move_offsets = {{100, 100}, {1, 0.5}};
  const auto moves = ins.move_grip_points();
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves[0].first, 1u);
  expect_near(moves[0].second, {15, 4});  // (3,3) + 2 * (1, 0.5), then moved by (10, 0)
  const auto grips = ins.grip_points();
  ASSERT_EQ(grips.size(), 2u);
  EXPECT_EQ(grips[1].kind, SnapPointKind::Center);
}

TEST(DynamicBlockGrips, LinearGripsByStateAndLookup) {
  Insert ins(EntityId{1}, "D", 0, 0);
  DynamicBlockData data;
  data.parameters = {param(DynamicParameterKind::Linear, "LA", {0, 0}, {10, 0}),
                     param(DynamicParameterKind::Linear, "LB", {0, 0}, {0, 20})};
  data.grips = {grip(DynamicGripKind::Linear, "GA", {10, 0}),  // nearest: LA
                grip(DynamicGripKind::Linear, "GB", {0, 19}),  // nearest: LB
                grip(DynamicGripKind::Linear, "GX", {5, 5}, "nothing")};
  data.visibility_map["Short"] = {"LA", "GA", "GB"};
  ins.dynamic_block = data;
  ins.linear_grip_offsets = {{1, 0}, {0, 2}};

  auto all = dynamic_block_grips(data, std::nullopt);
  ASSERT_EQ(all.size(), 2u);  // GX names no parameter and is skipped
  EXPECT_EQ(all[1].first, 1u);
  const auto pts = ins.linear_grip_points();
  ASSERT_EQ(pts.size(), 2u);
  expect_near(pts[0], {11, 0});
  expect_near(pts[1], {0, 21});

  ins.visibility_state = "Short";  // LB is hidden, so its grip is not listed
  const auto shown = ins.linear_grip_positions();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].first, 0u);

  // A wildcard lookup places grips from its first row: a vertical grip keeps its x and takes value_a.
  ins.visibility_state.reset();
  ins.dynamic_block->actions = {lookup({LookupRow{7, 30, "*"}})};
  ins.column_count = 3;
  ins.column_spacing = 4;
  const auto placed = ins.linear_grip_points();
  ASSERT_EQ(placed.size(), 2u);
  expect_near(placed[0], {30 + 8, 0});  // horizontal: (value_b, y), then the array run
  expect_near(placed[1], {0, 7});       // vertical: (x, value_a)
}

TEST(DynamicBlockGrips, ListOrderWithXyAndFlip) {
  Insert ins(EntityId{1}, "D", 0, 0);
  DynamicBlockData data;
  data.parameters = {param(DynamicParameterKind::XY, "XY"), param(DynamicParameterKind::Flip, "FL")};
  data.grips = {grip(DynamicGripKind::Flip, "g1", {1, 1}), grip(DynamicGripKind::XY, "g2", {2, 2}),
                grip(DynamicGripKind::Lookup, "g3", {3, 3})};
  data.actions = {lookup({LookupRow{1, 1, "a*"}})};
  ins.dynamic_block = data;
  ins.row_count = 2;
  ins.row_spacing = 5;
  const std::vector<SnapPoint> want{{SnapPointKind::Perpendicular, 3, 3},
                                    {SnapPointKind::Quadrant, 2, 7},
                                    {SnapPointKind::Tangent, 1, 1}};
  EXPECT_EQ(ins.grip_points(), want);  // the shown flip parameter hides the insertion grip
  ins.visibility_state = "V";
  ins.dynamic_block->visibility_map["V"] = {"XY"};
  const std::vector<SnapPoint> want_v{{SnapPointKind::Insertion, 0, 0},
                                      {SnapPointKind::Perpendicular, 3, 3},
                                      {SnapPointKind::Quadrant, 2, 7}};
  EXPECT_EQ(ins.grip_points(), want_v);
}

TEST(InsertLookupIndex, RowsScaleAndCountColumns) {
  Insert ins(EntityId{1}, "D", 0, 0);
  EXPECT_FALSE(ins.set_lookup_index(0));  // no dynamic data
  DynamicParameter table = param(DynamicParameterKind::Lookup, "T");
  table.names = {"Base*", "Long", "Short"};
  table.values = {2, 1, 3, 4.4, 3, 0.2};
  DynamicParameter spacing = param(DynamicParameterKind::Linear, "S");
  spacing.value_143 = 1;
  ins.dynamic_block = DynamicBlockData{};
  ins.dynamic_block->parameters = {table, spacing};
  ins.cached_bounds = Bounds2D{{0, 0}, {1, 1}};
  EXPECT_FALSE(ins.set_lookup_index(3));
  EXPECT_FALSE(ins.lookup_index.has_value());
  EXPECT_TRUE(ins.cached_bounds.has_value());
  ASSERT_TRUE(ins.set_lookup_index(1));
  EXPECT_EQ(ins.lookup_index, 1u);
  EXPECT_EQ(ins.lookup_values, (std::vector<double>{3, 4.4}));
  EXPECT_DOUBLE_EQ(ins.y_scale, 1.5);
  EXPECT_EQ(ins.column_count, 4);
  EXPECT_EQ(ins.column_spacing, 1);
  EXPECT_FALSE(ins.cached_bounds.has_value());
  EXPECT_EQ(ins.type_name(), "Rectangular Array");
  ASSERT_TRUE(ins.set_lookup_index(2));
  EXPECT_EQ(ins.column_count, 1);  // 0 raised to 1

  // A zero base height records the row but changes no scale.
  ins.dynamic_block->parameters[0].values[0] = 0;
  ins.y_scale = 9;
  ins.cached_bounds = Bounds2D{{0, 0}, {1, 1}};
  ASSERT_TRUE(ins.set_lookup_index(1));
  EXPECT_EQ(ins.y_scale, 9);
  EXPECT_EQ(ins.lookup_index, 1u);
  EXPECT_FALSE(ins.cached_bounds.has_value());
}

TEST(DynamicBlockData, CopiesAreIndependent) {
  Insert a(EntityId{1}, "D", 0, 0);
  a.dynamic_block = DynamicBlockData{};
  a.dynamic_block->parameters.push_back(param(DynamicParameterKind::Linear, "L"));
  a.dynamic_block->visibility_map["S"] = {"L"};
  Insert b = a;
  auto c = a.clone_box();
  b.dynamic_block->parameters[0].handle = "changed";
  b.dynamic_block->visibility_map["S"].push_back("M");
  EXPECT_EQ(a.dynamic_block->parameters[0].handle, "L");
  EXPECT_EQ(entity_cast<Insert>(*c)->dynamic_block->visibility_map.at("S").size(), 1u);
}

}  // namespace
}  // namespace orvo::cad::entities
