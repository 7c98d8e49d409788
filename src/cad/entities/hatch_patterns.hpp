#pragma once
// Pattern names to line families: first the pattern sets loaded from the pattern files (the
// imperial or the metric set first, by the measurement system of the drawing read last), then a
// small built-in table of common patterns; the result is scaled and turned, with each family's
// offset as a drawing vector.

#include <orvo/cad/entities/pattern_line.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvo::cad::entities {

// Definitions keyed by upper-case name, offsets in each line's own frame.
using PatternSet = std::map<std::string, std::vector<PatternLine>, std::less<>>;

struct HatchPatternSets {
  PatternSet imperial;
  PatternSet metric;
};

// The MEASUREMENT header value of the drawing being imported (0 imperial); none before the first
// DXF header and after a DWG import started. Written by the imports, read by resolve_hatch_pattern.
void set_last_dxf_measurement(std::int16_t value);
std::optional<std::int16_t> last_dxf_measurement();

// The built-in families of an upper-case name, offsets in the line's frame.
std::optional<std::vector<PatternLine>> builtin_hatch_pattern(std::string_view upper_name);

// The built-in families in the drawing's units: the table is metric, an imperial drawing
// (`imperial`) gets them in inches.
std::optional<std::vector<PatternLine>> builtin_hatch_pattern_in_units(std::string_view upper_name, bool imperial);

// Nothing when the name is in neither the sets nor the built-in table. Scale is raised to at
// least 0.001; rotation is in degrees.
std::optional<std::vector<PatternLine>> resolve_hatch_pattern(std::string_view name, double scale, double rotation,
                                                              const HatchPatternSets& sets);

}  // namespace orvo::cad::entities
