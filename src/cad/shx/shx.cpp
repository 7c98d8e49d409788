#include <orvo/cad/shx/shx.hpp>

#include <kit/text/utf8.hpp>

#include <algorithm>

namespace orvo::cad::shx {

double ShxFont::measure_text(std::string_view text, double height, double width_factor) const {
  if (above == 0) return 0.0;
  double units = 0.0;
  std::size_t offset = 0;
  while (offset < text.size()) {
    char32_t c = kit::utf8::kReplacement;
    if (const auto cp = kit::utf8::next_code_point(text, offset)) {
      c = cp->value;
      offset += cp->length;
    } else {
      offset += std::max<std::size_t>(cp.error().length, 1);
    }
    const ShxGlyph* g = glyph(c);
    units += g ? g->advance : fallback_advance;
  }
  return units * height / above * width_factor;
}

}  // namespace orvo::cad::shx
