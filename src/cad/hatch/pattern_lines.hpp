#pragma once
// Which line families an imported hatch keeps: the file's own definition, or the named one from
// the pattern library scaled and turned into drawing axes.

#include <orvo/cad/entities/pattern_line.hpp>

#include <tarsk/entities/hatch.hpp>

#include <atomic>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace orvo::cad::hatch {

// The unit system of the drawing being imported ($MEASUREMENT: 0 imperial, 1 metric; -1 unset).
// Stored by the importers, read by the pattern lookup.
extern std::atomic<std::int16_t> last_import_measurement;

// One family as a .pat file gives it (offsets along and across the line, unscaled) turned into
// drawing axes: scaled by `scale`, turned by `angle` degrees about the origin.
[[nodiscard]] tarsk::HatchPatternLine pattern_line_in_drawing(const tarsk::HatchPatternLine& file_line, double scale,
                                                              double angle);

// The named pattern from the library (imperial first when the measurement is 0, metric first
// otherwise), scaled and turned; none when no library file knows the name.
[[nodiscard]] std::optional<std::vector<tarsk::HatchPatternLine>> lookup_pattern_lines(std::string_view name, double scale,
                                                                                       double angle);

// Lines of an imported hatch: a predefined pattern (type 1) of a drawing with a known unit
// system takes the named definition when one exists; otherwise the file's own lines are kept,
// and only an empty own definition asks the library.
[[nodiscard]] std::vector<tarsk::HatchPatternLine> hatch_pattern_lines(std::string_view name, std::uint8_t pattern_type,
                                                                       double scale, double angle,
                                                                       std::vector<tarsk::HatchPatternLine> own_lines);

// The entity's form of a family (drawing axes).
[[nodiscard]] entities::PatternLine to_pattern_line(const tarsk::HatchPatternLine& line);

}  // namespace orvo::cad::hatch
