#pragma once
// Built-in linetype names and the compiled dash pattern the renderer draws with.

#include <orvo/cad/entities/entity_properties.hpp>

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace orvo::core::document {

// The built-in pattern of a linetype name (Unicode upper-cased first); unknown names give Continuous.
cad::entities::LinePatternKind builtin_linetype_kind(std::string_view name);

// A compiled dash pattern: (length, drawn) segments and their total length.
struct DashPattern {
  std::vector<std::pair<double, bool>> segments;  // a drawn zero-length segment is a dot
  double total = 0.0;

  // The built-in family's segments (drawing units before scaling), or the Custom list (> 0 dash,
  // < 0 gap, 0 dot). None for Continuous, ByLayer, ByBlock and for a Custom list whose total is
  // not positive.
  static std::optional<DashPattern> from_linetype(const cad::entities::LinePattern& pattern);
  static std::optional<DashPattern> from_dashes(const std::vector<double>& dashes);
  bool operator==(const DashPattern&) const = default;
};

}  // namespace orvo::core::document
