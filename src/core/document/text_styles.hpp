#pragma once
// Text styles: the named font, size and width settings that texts refer to.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace orvo::core::document {

struct TextStyle {
  std::string name;
  std::string font;
  std::string bigfont;
  double height = 0.0;
  double width_factor = 1.0;
  double oblique_angle = 0.0;
  std::int16_t flags = 0;
  std::int16_t generation_flags = 0;  // nonzero: glyph-outline picking cannot test this style
  double last_height = 0.0;

  bool operator==(const TextStyle&) const = default;
};

struct TextStyleTable {
  std::string current = "STANDARD";
  std::map<std::string, TextStyle> styles;  // keyed by the name as added

  // The default table: "STANDARD" (font "txt", width factor 1.0, height 2.5), current.
  static TextStyleTable with_standard();

  // Exact name first, then the first key equal under full Unicode lower-casing; none when absent.
  const TextStyle* get(std::string_view name) const;
};

// The font name unchanged when not blank, else "simplex.shx".
std::string text_font_or_default(std::string_view font);

}  // namespace orvo::core::document
