#include <orvo/cad/text_layout_context.hpp>

#include <orvo/cad/vector_fill.hpp>

#include <kit/sync.hpp>
#include <kit/text/utf8.hpp>

#include <algorithm>

namespace orvo::cad {

namespace {

kit::RwLock<SharedTextLayoutContext>& slot() {
  static kit::RwLock<SharedTextLayoutContext> s;
  return s;
}

class FontFileLayoutContext final : public TextLayoutContext {
 public:
  std::optional<LaidOutText> layout(std::optional<std::string_view> family_key, float size,
                                    std::string_view text) override {
    const vector_fill::SharedGlyphCache cache = vector_fill::glyph_cache_for_font(family_key);
    if (!cache || !(cache->units_per_em > 0.0f) || !(size > 0.0f)) return std::nullopt;
    const float scale = size / cache->units_per_em;
    LaidOutText out;
    out.ascent = cache->ascender * scale;
    out.ink_left = out.ink_bottom = 1e30f;
    out.ink_right = out.ink_top = -1e30f;
    auto tables = cache->tables.lock();
    float pen = 0.0f;
    for (char32_t c : kit::utf8::decode(text)) {
      const auto glyph = vector_fill::glyph_shape(*cache, *tables, c);
      if (!glyph) continue;
      if (!out.has_glyph) out.left = pen;
      out.has_glyph = true;
      for (const kit::Vec2f p : glyph->triangles) {
        out.has_ink = true;
        out.ink_left = std::min(out.ink_left, pen + p.x * scale);
        out.ink_right = std::max(out.ink_right, pen + p.x * scale);
        out.ink_bottom = std::min(out.ink_bottom, p.y * scale);
        out.ink_top = std::max(out.ink_top, p.y * scale);
      }
      pen += glyph->advance * scale;
      out.end = pen;
    }
    out.width = pen;
    if (!out.has_ink) out.ink_left = out.ink_right = out.ink_bottom = out.ink_top = 0.0f;
    return out;
  }
};

}  // namespace

SharedTextLayoutContext gui_context() { return *slot().read(); }

void set_gui_context(SharedTextLayoutContext context) { *slot().write() = std::move(context); }

SharedTextLayoutContext make_font_file_layout_context() { return std::make_shared<FontFileLayoutContext>(); }

}  // namespace orvo::cad
