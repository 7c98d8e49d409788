#pragma once
// Extents of text in an SHX shape font: advance and ink widths, the first character's leading
// offset and the vertical ink extent. Heights are cap heights in drawing units; a font is scaled
// by height / above. Characters the font lacks are measured with a TrueType glyph sized to the
// font's x-height when the process has a text layout context, else with the font's fallback advance.

#include <orvo/cad/shx/shx.hpp>
#include <orvo/cad/text_layout_context.hpp>

#include <optional>
#include <string>

#include <string_view>
#include <utility>

namespace orvo::cad::shx {

// Width from the font's own glyph table.
double advance_sum(const ShxFont& font, std::string_view text, double h, double w);
// The advance width of a string.
double measure_text(const ShxFont& font, std::string_view text, double h, double w);
// Advance width minus the trailing side bearing of the last character; never below 0.
double measure_text_ink(const ShxFont& font, std::string_view text, double h, double w);
// (ascent, descent), both >= 0; (h, 0) when nothing can be measured.
std::pair<double, double> glyph_extent(const ShxFont& font, std::string_view text, double h);
// Distance from the pen start to the first character's ink ('?' stands in for a missing glyph).
double leading_offset(const ShxFont& font, std::string_view text, double h, double w);

// The TrueType font that stands in for the characters an SHX font lacks, sized so that its
// x-height matches the SHX font's at height h.
struct FallbackFont {
  std::optional<std::string> family_key;  // none: the fallback (Arial) font
  float size = 0.0f;
  float ascent = 0.0f;
};
FallbackFont fallback_font(TextLayoutContext& context, const ShxFont& font, double h);

struct FallbackGlyphMetrics {
  LaidOutText laid_out;
  float ascent = 0.0f;
  float left = 0.0f;
  float advance = 0.0f;
};
FallbackGlyphMetrics fallback_glyph_metrics(TextLayoutContext& context, const ShxFont& font, char32_t c, double h);

}  // namespace orvo::cad::shx
