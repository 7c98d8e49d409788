#include <orvo/cad/entities/mtext_runs.hpp>

#include <orvo/cad/vector_fill.hpp>

#include <kit/env.hpp>
#include <kit/text/utf8.hpp>

#include <cmath>

namespace orvo::cad::entities {

namespace {

bool is_white(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) ||
         c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

kit::Vec2f turn(const RunPaintContext& ctx, float x, float y) {
  if (!ctx.rotated) return {x, y};
  const float dx = x - ctx.pivot_x, dy = y - ctx.pivot_y;
  return {ctx.pivot_x + dx * ctx.cos - dy * ctx.sin, ctx.pivot_y + dx * ctx.sin + dy * ctx.cos};
}

std::optional<std::string_view> vector_key(const RunPaintContext& ctx) {
  if (ctx.family.kind == text_metrics::GuiFamily::Kind::Named) return std::string_view(ctx.family.key);
  if (ctx.font_key) return std::string_view(*ctx.font_key);
  return std::nullopt;
}

}  // namespace

std::vector<MTextRun> split_runs_into_words(std::span<const MTextRun> runs) {
  std::vector<MTextRun> out;
  for (const MTextRun& run : runs) {
    if (run.text.empty()) {
      out.push_back(run);
      continue;
    }
    const std::u32string chars = kit::utf8::decode(run.text);
    std::size_t piece_start = 0;
    bool seen_word = false;
    for (std::size_t i = 0; i < chars.size(); ++i) {
      // A cut before a word that follows white space, once the piece holds a word.
      if (i > 0 && !is_white(chars[i]) && is_white(chars[i - 1]) && seen_word) {
        MTextRun piece = run;
        piece.text = kit::utf8::encode(chars.substr(piece_start, i - piece_start));
        out.push_back(std::move(piece));
        piece_start = i;
        seen_word = false;
      }
      if (!is_white(chars[i])) seen_word = true;
    }
    MTextRun last = run;
    last.text = kit::utf8::encode(chars.substr(piece_start));
    out.push_back(std::move(last));
  }
  return out;
}

int text_outline_mode() {
  static const int mode = [] {
    const auto v = kit::env::get("ORVO_TEXT_OUTLINE");
    if (v && *v == "0") return 0;
    if (v && *v == "1") return 1;
    return 2;
  }();
  return mode;
}

float paint_run(const RunPaintContext& ctx, std::string_view text, float x, float y, core::paint::Rgba8 color) {
  // Vector path: when asked for, or (automatically) for text too large for the glyph atlas,
  // stretched or slanted, as long as a TrueType font can be loaded.
  const int mode = text_outline_mode();
  const bool try_vector = mode == 1 || (mode == 2 && (ctx.font_size_px / 256.0f > 1.001f ||
                                                      std::abs(ctx.width_factor - 1.0f) > 0.02f ||
                                                      std::abs(ctx.oblique) > 0.001f));
  if (try_vector && vector_fill::glyph_cache_for_font(vector_key(ctx))) {
    const kit::Vec2f at = turn(ctx, x, y);
    vector_fill::FillTextParams params;
    params.height = ctx.height;
    params.width_factor = ctx.width_factor;
    params.oblique = ctx.oblique;
    params.rotation = ctx.rotated ? ctx.rotation : 0.0f;
    params.color = color;
    if (const auto advance = vector_fill::fill_text(*ctx.painter, vector_key(ctx), text, at.x, at.y, params)) {
      return *advance;
    }
  }
  // GUI-font path, character by character so that each advance follows the font's metrics.
  const std::string family_name = ctx.family.kind == text_metrics::GuiFamily::Kind::Named ? ctx.family.key : std::string();
  const std::optional<std::string> metrics_font =
      ctx.family.kind == text_metrics::GuiFamily::Kind::Named ? std::optional<std::string>(ctx.family.key) : ctx.font_key;
  const core::paint::FontSpec font{family_name, ctx.gui_font_size * ctx.scale, ctx.rotated ? ctx.rotation : 0.0f};
  float pen = x;
  std::string one;
  for (char32_t c : kit::utf8::decode(text)) {
    one.clear();
    kit::utf8::append(one, c);
    const kit::Vec2f size = ctx.painter->measure_text(one, core::paint::FontSpec{family_name, ctx.gui_font_size});
    ctx.painter->text(turn(ctx, pen, y - ctx.ascent_offset * ctx.scale), core::paint::Anchor::TopLeft, one, font, color);
    float advance = size.x * ctx.width_factor * ctx.scale;
    if (metrics_font) {
      if (const auto w = text_metrics::text_width(*metrics_font, one)) {
        advance = static_cast<float>(*w) * ctx.height * ctx.width_factor;
      }
    }
    pen += advance;
  }
  return pen - x;
}

void paint_run_decorations(const RunDecorationContext& ctx, float x0, float x1) {
  if (!(x0 < x1) || ctx.run == nullptr || ctx.painter == nullptr) return;
  const auto line = [&](float y) {
    kit::Vec2f a{x0, y}, b{x1, y};
    if (ctx.rotated) {
      const auto t = [&](kit::Vec2f p) {
        const float dx = p.x - ctx.pivot_x, dy = p.y - ctx.pivot_y;
        return kit::Vec2f{ctx.pivot_x + dx * ctx.cos - dy * ctx.sin, ctx.pivot_y + dx * ctx.sin + dy * ctx.cos};
      };
      a = t(a), b = t(b);
    }
    ctx.painter->line(a, b, core::paint::Stroke{1.2f, ctx.color});
  };
  if (ctx.run->underline) line(ctx.baseline_y + 0.15f * ctx.height);
  if (ctx.run->overline) line(ctx.baseline_y - 1.15f * ctx.height);
  if (ctx.run->strikethrough) line(ctx.baseline_y - 0.5f * ctx.height);
}

}  // namespace orvo::cad::entities
