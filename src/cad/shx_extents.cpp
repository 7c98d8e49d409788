#include <orvo/cad/shx_extents.hpp>

#include <kit/text/utf8.hpp>

#include <algorithm>

namespace orvo::cad::shx {

double advance_sum(const ShxFont& font, std::string_view text, double h, double w) {
  if (font.above == 0 || text.empty()) return 0.0;
  const double s = h / font.above;
  double sum = 0.0;
  for (char32_t c : kit::utf8::decode(text)) {
    const ShxGlyph* g = font.glyph(c);
    sum += (g ? g->advance : font.fallback_advance) * s * w;
  }
  return sum;
}

double measure_text(const ShxFont& font, std::string_view text, double h, double w) {
  return advance_sum(font, text, h, w);
}

double measure_text_ink(const ShxFont& font, std::string_view text, double h, double w) {
  if (text.empty() || font.above == 0) return 0.0;
  const double total = measure_text(font, text, h, w);
  const std::u32string chars = kit::utf8::decode(text);
  double gap = 0.0;
  if (!chars.empty()) {
    if (const ShxGlyph* g = font.glyph(chars.back())) gap = w * (h / font.above) * (g->advance - g->right);
  }
  return std::max(0.0, total - gap);
}

std::pair<double, double> glyph_extent(const ShxFont& font, std::string_view text, double h) {
  if (text.empty() || font.above == 0 || font.glyphs.empty()) return {h, 0.0};
  int top = 0, bottom = 0;
  bool any = false;
  for (char32_t c : kit::utf8::decode(text)) {
    if (const ShxGlyph* g = font.glyph(c)) {
      top = std::max<int>(top, g->top);
      bottom = std::min<int>(bottom, g->bottom);
      any = true;
    }
  }
  if (!any) return {h, 0.0};
  const double s = h / font.above;
  return {std::max(0.0, top * s), std::max(0.0, -bottom * s)};
}

double leading_offset(const ShxFont& font, std::string_view text, double h, double w) {
  if (font.above == 0 || text.empty() || font.glyphs.empty()) return 0.0;
  const std::u32string chars = kit::utf8::decode(text);
  if (chars.empty()) return 0.0;
  const ShxGlyph* g = font.glyph(chars.front());
  if (!g) g = font.glyph(U'?');
  return g ? w * (h / font.above) * g->left : 0.0;
}

}  // namespace orvo::cad::shx
