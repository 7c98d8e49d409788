#pragma once
// A parsed SHX font: its glyphs (ready drawing commands) and vertical metrics. Fonts are parsed
// once and shared read-only (std::shared_ptr<const ShxFont>).

#include <orvo/cad/shx/shape_program.hpp>
#include <orvo/core/paint/painter.hpp>

#include <kit/hash.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace orvo::cad::shx {

// How a string is laid out on screen.
struct ShxTextOptions {
  float rotation = 0.0f;      // radians; positive turns clockwise on the y-down screen (pass the
                              // negated drawing angle)
  float width_factor = 1.0f;  // horizontal stretch of the glyphs
  bool backward = false;      // the string runs to the left of the insertion point, mirrored
  bool upside_down = false;   // glyphs mirrored about the baseline
};

// A character the font lacks, laid out alone in a substitute screen font.
struct FallbackGlyph {
  std::string text;            // the character, UTF-8
  core::paint::FontSpec font;  // the substitute font and its pixel size
  float top = 0;               // baseline up to the layout's top, pixels
  float left = 0;              // left offset of the glyph in the layout
  float advance = 0;           // advance width
};

struct ShxFont {
  std::string name;                                           // font-information record's name, or empty
  std::unordered_map<std::uint16_t, ShxGlyph, kit::Hash> glyphs;  // by shape number (character code)
  bool is_shapes_file = false;                                // shapes kind; false for unifont and big font
  std::uint8_t above = 0;        // effective above height in font units; never 0 once parsed
  std::uint8_t below = 0;        // from the font-information record, 0 when absent
  std::uint8_t fallback_advance = 0;  // advance of characters the font lacks (= above)

  // The glyph of a character: its code's low 16 bits are the shape number.
  [[nodiscard]] const ShxGlyph* glyph(char32_t c) const {
    const auto it = glyphs.find(static_cast<std::uint16_t>(c & 0xFFFF));
    return it == glyphs.end() ? nullptr : &it->second;
  }

  // Width of `text` in drawing units at `height`: the advances of its glyphs (fallback_advance
  // for characters the font lacks), scaled by height / above and the width factor; 0 when above
  // is 0.
  [[nodiscard]] double measure_text(std::string_view text, double height, double width_factor) const;

  // Draws `text` with its baseline starting at `at` (screen pixels), `height` pixels for `above`
  // font units, as 1-pixel open polylines (width 0 for a fully transparent colour). Characters
  // the font lacks come from fallback_glyph. Returns the advance of the whole string in pixels;
  // 0 and nothing drawn for empty text or a font whose above is 0.
  float paint_text(core::paint::Painter& painter, std::string_view text, core::paint::Vec2f at, float height,
                   core::paint::Rgba8 color, const ShxTextOptions& options = {}) const;

  // The substitute for a missing character: the painter's default font at `height` pixels.
  FallbackGlyph fallback_glyph(core::paint::Painter& painter, char32_t c, float height) const;
};

}  // namespace orvo::cad::shx
