#pragma once
// Drawn geometry of dimensions for R12 files, which show a dimension only through the anonymous
// block it names: arrowheads, ticks, measurement texts and whole angular dimensions (internal
// to writer/).
#include <tarsk/entities/records.hpp>
#include <tarsk/sections/tables.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarsk::writer::detail {

// The dimension style in force and the layer the drawn entities take.
struct DimStyleContext {
  DxfDimStyle style;
  std::string layer;
};

struct DimensionGeometry {
  std::optional<Text> text;
  std::vector<Line> lines;
  std::vector<Solid> solids;
};

// A style colour number (16 bits) as an entity colour: 0 ByBlock, 1..255 and their negatives
// an index, anything else ByLayer.
[[nodiscard]] Color dim_style_color(std::int16_t value);

// An arrowhead of length `size` whose tip is at (x, y) and which points along `angle` (radians).
void dim_arrowhead(const DimStyleContext& ctx, DimensionGeometry& geometry, double x, double y, double z, double angle,
                   double size);
// An oblique tick of length `size` across (x, y), at 45 degrees to `angle`.
void dim_tick(const DimStyleContext& ctx, DimensionGeometry& geometry, double x, double y, double z, double angle,
              double size);
// The text shown for a measured value: the override unless it is empty or "<>".
[[nodiscard]] std::string dim_measurement_text(const DimStyleContext& ctx, double measured, std::string_view text);
[[nodiscard]] Text dim_text_entity(const Point3D& position, double height, std::string content);
// Legs, arc, arrowheads and text of an angular dimension.
[[nodiscard]] DimensionGeometry angular_dimension_geometry(const DimStyleContext& ctx, const Dimension& dim);

}  // namespace tarsk::writer::detail
