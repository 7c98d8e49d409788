#include <orvo/core/document/style_refresh.hpp>

#include <orvo/cad/entities/dimension.hpp>
#include <orvo/cad/entities/mtext.hpp>
#include <orvo/cad/entities/text.hpp>

#include <kit/text/ascii.hpp>
#include <kit/text/utf8.hpp>

namespace orvo::core::document {

namespace ent = cad::entities;

void apply_dimension_style_values(AnyEntityMap& entities, const std::map<std::string, StyleValues>& values,
                                  const StyleValues& defaults) {
  for (auto& [id, e] : entities) {
    auto* dim = ent::entity_cast<ent::Dimension>(*e);
    if (!dim) continue;
    if (dim->style_name.empty()) {
      dim->style_values = defaults;
      continue;
    }
    auto it = values.find(dim->style_name);
    if (it == values.end()) {
      it = std::find_if(values.begin(), values.end(),
                        [&](const auto& entry) { return kit::iequals_ascii(entry.first, dim->style_name); });
    }
    if (it != values.end()) dim->style_values = it->second;
  }
}

std::map<std::string, std::pair<std::string, double>> text_style_lookup_map(const std::map<std::string, TextStyle>& styles) {
  std::map<std::string, std::pair<std::string, double>> out;
  for (const auto& [key, style] : styles) {
    out[kit::utf8::to_lower(key)] = {style.font, style.width_factor > 0 ? style.width_factor : 1.0};
  }
  return out;
}

void refresh_text_style_references(AnyEntityMap& entities, const std::map<std::string, std::string>& style_fonts,
                                   const std::map<std::string, std::uint16_t>& style_codes,
                                   const std::map<std::string, std::pair<std::string, double>>& lookup) {
  for (auto& [id, e] : entities) {
    if (auto* m = ent::entity_cast<ent::MText>(*e)) {
      const std::string lower = kit::utf8::to_lower(m->style);
      auto font = style_fonts.find(m->style);
      if (font == style_fonts.end()) font = style_fonts.find(lower);
      if (font != style_fonts.end()) m->font = font->second;
      if (const auto it = lookup.find(lower); it != lookup.end() && it->second.second > 0) {
        m->width_factor = it->second.second;
      }
    } else if (auto* t = ent::entity_cast<ent::Text>(*e)) {
      const auto it = style_codes.find(kit::utf8::to_lower(t->style));
      t->style_code = it == style_codes.end() ? 0 : it->second;
    }
  }
}

}  // namespace orvo::core::document
