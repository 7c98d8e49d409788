#include <orvo/cad/shx_extents.hpp>

#include <orvo/cad/text_metrics.hpp>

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
  if (text.empty() || font.above == 0) return 0.0;
  const SharedTextLayoutContext context = gui_context();
  if (!context) return advance_sum(font, text, h, w);
  double sum = 0.0;
  for (char32_t c : kit::utf8::decode(text)) {
    if (const ShxGlyph* g = font.glyph(c)) {
      sum += g->advance * h / font.above;
    } else {
      sum += fallback_glyph_metrics(*context, font, c, h).advance;
    }
  }
  return sum * w;
}

double measure_text_ink(const ShxFont& font, std::string_view text, double h, double w) {
  if (text.empty() || font.above == 0) return 0.0;
  const double total = measure_text(font, text, h, w);
  const std::u32string chars = kit::utf8::decode(text);
  double gap = 0.0;
  if (!chars.empty()) {
    if (const ShxGlyph* g = font.glyph(chars.back())) {
      gap = w * (h / font.above) * (g->advance - g->right);
    } else if (const SharedTextLayoutContext context = gui_context()) {
      const FallbackGlyphMetrics m = fallback_glyph_metrics(*context, font, chars.back(), h);
      const double right = m.laid_out.ink_right;
      gap = std::max(0.0, w * (m.advance - (right - m.left)));
    }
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

FallbackFont fallback_font(TextLayoutContext& context, const ShxFont& font, double h) {
  FallbackFont out;
  text_metrics::GuiFamily family = text_metrics::font_data_by_name(font.name, false, false);
  if (family.kind != text_metrics::GuiFamily::Kind::Named) family = text_metrics::system_font_for_family("Arial");
  if (family.kind == text_metrics::GuiFamily::Kind::Named) out.family_key = family.key;
  const std::optional<std::string_view> key =
      out.family_key ? std::optional<std::string_view>(*out.family_key) : std::nullopt;

  double r = 2.0 / 3.0;
  if (const ShxGlyph* x = font.glyph(U'x'); x && font.above != 0) {
    const double ratio = static_cast<double>(x->top) / font.above;
    if (ratio > 0.1 && ratio < 1.0) r = ratio;
  }
  const double target = std::max(h * r, 0.5);
  const double first = std::max(2.0 * target, 1.0);
  double size = first;
  if (const auto x = context.layout(key, static_cast<float>(first), "x"); x && x->has_ink) {
    const double c = x->ink_top - x->ink_bottom;
    if (c > 0.0) size = std::max(target * first / c, 1.0);
  }
  out.size = static_cast<float>(size);
  const auto at_size = context.layout(key, out.size, "x");
  out.ascent = at_size && at_size->has_glyph ? at_size->ascent : 0.8f * out.size;
  return out;
}

FallbackGlyphMetrics fallback_glyph_metrics(TextLayoutContext& context, const ShxFont& font, char32_t c, double h) {
  const FallbackFont f = fallback_font(context, font, h);
  FallbackGlyphMetrics out;
  out.ascent = f.ascent;
  std::string one;
  kit::utf8::append(one, c);
  const std::optional<std::string_view> key =
      f.family_key ? std::optional<std::string_view>(*f.family_key) : std::nullopt;
  if (const auto laid = context.layout(key, f.size, one)) {
    out.laid_out = *laid;
    out.left = laid->has_glyph ? laid->left : 0.0f;
    out.advance = laid->has_glyph ? laid->end - out.left : laid->width;
  }
  return out;
}

}  // namespace orvo::cad::shx
