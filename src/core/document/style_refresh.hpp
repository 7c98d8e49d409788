#pragma once
// The passes that copy style-table values into the entities that cache them, after an import or
// a style change: dimension sizes from dimension styles, fonts and width factors from text styles.
// They work on any entity map of the document.

#include <orvo/core/document/text_styles.hpp>

#include <kit/hash.hpp>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

namespace orvo::cad::entities {
class Entity;
struct EntityId;
}  // namespace orvo::cad::entities

namespace orvo::core::document {

using StyleValues = std::array<double, 4>;
inline constexpr StyleValues kDefaultDimensionValues{2.5, 2.5, 1.25, 0.625};

using AnyEntityMap = std::unordered_map<cad::entities::EntityId, std::unique_ptr<cad::entities::Entity>, kit::Hash>;

// Dimensions take the four values of their style: exact name first, then the first key equal
// ignoring ASCII case; no style name takes `defaults`; an unknown style leaves them alone.
void apply_dimension_style_values(AnyEntityMap& entities, const std::map<std::string, StyleValues>& values,
                                  const StyleValues& defaults);

// Lower-cased style name -> (font file, width factor; 1.0 unless positive). Later keys that
// lower-case alike replace earlier ones.
std::map<std::string, std::pair<std::string, double>> text_style_lookup_map(const std::map<std::string, TextStyle>& styles);

// MText takes its style's font (exact name, else the lower-cased name) and positive width
// factor; Text takes the style code of its lower-cased style name, 0 when unknown.
void refresh_text_style_references(AnyEntityMap& entities, const std::map<std::string, std::string>& style_fonts,
                                   const std::map<std::string, std::uint16_t>& style_codes,
                                   const std::map<std::string, std::pair<std::string, double>>& lookup);

}  // namespace orvo::core::document
