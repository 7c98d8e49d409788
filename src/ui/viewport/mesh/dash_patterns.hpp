#pragma once
// Linetypes as compiled dash patterns for the world mesh: the built-in families, custom dash
// lists, and the per-entity resolution (ByLayer through the layer's linetype name).

#include <orvo/cad/entities/entity_properties.hpp>
#include <orvo/core/document/linetypes.hpp>

#include <optional>

namespace orvo::core::document {
class Document;
}

namespace orvo::ui::viewport::mesh {

using core::document::DashPattern;

// The compiled pattern of a line pattern: the built-in table for the named families, the dash
// list for Custom (> 0 dash, < 0 gap, 0 dot). None draws solid (Continuous, ByLayer, ByBlock, an
// empty list, or a period that is not positive).
std::optional<DashPattern> compile_dash_pattern(const cad::entities::LinePattern& pattern);

// The pattern an entity is drawn with: its own pattern, or for ByLayer its layer's linetype name
// (ASCII case ignored) through the document's linetype table, then the built-in name table.
std::optional<DashPattern> entity_dash_pattern(const core::document::Document& doc,
                                               const cad::entities::EntityProperties& props);

// Dash scale: global linetype scale x entity linetype scale x the drawing-unit factor.
double dash_scale(const core::document::Document& doc, const cad::entities::EntityProperties& props);

}  // namespace orvo::ui::viewport::mesh
