#include <orvo/core/document/text_styles.hpp>

#include <kit/text/utf8.hpp>

namespace orvo::core::document {

TextStyleTable TextStyleTable::with_standard() {
  TextStyleTable table;
  table.styles.emplace("STANDARD", TextStyle{.name = "STANDARD", .font = "txt", .bigfont = {}, .height = 2.5, .width_factor = 1.0, .oblique_angle = 0.0, .flags = 0, .generation_flags = 0, .last_height = 0.0});
  table.current = "STANDARD";
  return table;
}

const TextStyle* TextStyleTable::get(std::string_view name) const {
  if (const auto it = styles.find(std::string(name)); it != styles.end()) return &it->second;
  const std::string wanted = kit::utf8::to_lower(name);
  for (const auto& [key, style] : styles) {
    if (kit::utf8::to_lower(key) == wanted) return &style;
  }
  return nullptr;
}

std::string text_font_or_default(std::string_view font) {
  if (kit::utf8::trim(font).empty()) return "simplex.shx";
  return std::string(font);
}

}  // namespace orvo::core::document
