#pragma once
// Parameters, actions and grips of a dynamic block, as one record per block; every reference of
// the block keeps its own deep copy with its own parameter values. Plus the two read-only
// queries that grips, the properties panel and the import share.

#include <kit/vec.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orvo::cad::entities {

enum class DynamicParameterKind : std::uint8_t {
  Visibility = 0, Linear = 1, Lookup = 2, XY = 3, Flip = 4, Alignment = 5, Point = 6, Rotation = 7, Polar = 8,
  BasePoint = 9,
};
enum class DynamicActionKind : std::uint8_t {
  Stretch = 0, Array = 1, Move = 2, Scale = 3, Rotate = 4, Flip = 5, Lookup = 6, PolarStretch = 7,
};
enum class DynamicGripKind : std::uint8_t {
  Linear = 0, Lookup = 1, XY = 2, Flip = 3, Alignment = 4, Point = 5, Rotation = 6, Polar = 7, Visibility = 8,
  Move = 9, Scale = 10, Stretch = 11,
};

struct DynamicParameter {
  DynamicParameterKind kind = DynamicParameterKind::Visibility;
  std::string handle;  // how visibility states, grips and Rotate actions name the parameter
  std::string name;
  std::string label;
  std::string description;
  kit::Vec2 base_point;
  kit::Vec2 end_point;
  kit::Vec2 current_point;
  double value_140 = 0.0;
  double value_141 = 0.0;
  std::vector<std::string> names;  // state or row names
  std::vector<double> values;
  double value_143 = 0.0;
  std::uint32_t code_90 = 0;  // how Move actions name the parameter
  bool operator==(const DynamicParameter&) const = default;
};

struct LookupRow {
  double value_a = 0.0;
  double value_b = 0.0;
  std::string name;  // may hold "*"
  bool operator==(const LookupRow&) const = default;
};

struct DynamicAction {
  DynamicActionKind kind = DynamicActionKind::Stretch;
  std::string handle;
  std::string name;
  std::vector<LookupRow> lookup_rows;
  std::vector<std::string> entity_handles;
  double value_a = 0.0;
  double value_b = 0.0;
  std::vector<kit::Vec2> points_a;
  std::optional<std::string> extra_text;   // handle of the parameter a Rotate action follows
  std::optional<std::uint32_t> extra_code;  // code_90 of the parameter a Move action follows
  std::vector<std::uint64_t> indices_a;
  std::vector<std::uint64_t> rotate_indices;  // empty: the whole block; {max}: nothing
  std::vector<std::pair<std::string, std::vector<std::uint64_t>>> selection_sets;
  std::vector<kit::Vec2> points_b;
  std::vector<std::uint64_t> move_indices;
  double value_c = 0.0;  // distance multiplier of a Move action
  bool operator==(const DynamicAction&) const = default;
};

struct DynamicGrip {
  DynamicGripKind kind = DynamicGripKind::Linear;
  std::string handle;
  std::string name;
  kit::Vec2 position;  // block coordinates
  double value_a = 0.0;
  double value_b = 0.0;
  std::optional<std::string> parameter_name;  // the handle of the grip's parameter
  bool operator==(const DynamicGrip&) const = default;
};

struct DynamicBlockData {
  std::string block_name;
  std::string source_name;
  std::vector<DynamicParameter> parameters;
  std::vector<DynamicAction> actions;
  std::vector<DynamicGrip> grips;
  std::map<std::string, std::vector<std::string>> visibility_map;  // state -> shown handle texts
  bool operator==(const DynamicBlockData&) const = default;
};

// The Lookup action with rows that the lookup grip and palette use: the first whose row names
// hold a "*", else the one with the most rows (the last of equals); none without rowed lookups.
const DynamicAction* find_wildcard_lookup_action(const std::vector<DynamicAction>& actions);
// The linear parameters, in list order.
std::vector<const DynamicParameter*> linear_parameters(const std::vector<DynamicParameter>& parameters);

}  // namespace orvo::cad::entities
