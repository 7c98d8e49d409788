#pragma once
// Extents of text in an SHX shape font: advance and ink widths, the first character's leading
// offset and the vertical ink extent. Heights are cap heights in drawing units; a font is scaled
// by height / above. Characters the font lacks count with its fallback advance (no GUI fallback
// glyphs are measured here).

#include <orvo/cad/shx/shx.hpp>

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

}  // namespace orvo::cad::shx
