#pragma once
// One line family of a hatch pattern: lines at `angle` through `base`, repeated by `offset`, each
// drawn with the dash lengths (positive dash, negative gap, zero dot; empty means continuous).

#include <kit/vec.hpp>

#include <vector>

namespace orvo::cad::entities {

struct PatternLine {
  double angle = 0.0;  // degrees
  kit::Vec2 base;
  kit::Vec2 offset;
  std::vector<double> dashes;
  bool operator==(const PatternLine&) const = default;
};

// True when q lies within t (per axis) of a drawn dash of one of the families; with
// `double_lines` each family is tried again turned by 90 degrees about its base.
bool pattern_lines_hit(const std::vector<PatternLine>& lines, bool double_lines, kit::Vec2 q, double t);

}  // namespace orvo::cad::entities
