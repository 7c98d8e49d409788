#include <orvo/ui/app/renderers/text_painter.hpp>

#include <orvo/ui/app/renderers/paint_state.hpp>

#include <orvo/cad/entities/mtext_runs.hpp>
#include <orvo/cad/entities/text_paint_state.hpp>
#include <orvo/cad/shx_extents.hpp>
#include <orvo/cad/shx_font_cache.hpp>
#include <orvo/cad/text_decorations.hpp>
#include <orvo/cad/text_metrics.hpp>
#include <orvo/cad/text_utils.hpp>
#include <orvo/cad/vector_fill.hpp>

#include <kit/text/ascii.hpp>
#include <kit/text/utf8.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace orvo::ui::app::renderers {

namespace {

namespace ent = cad::entities;
namespace paint = core::paint;
using ent::TextHAlign;
using ent::TextVAlign;

constexpr double kRadToDeg = 57.29577951308232;
constexpr float kMaxLayoutPx = 256.0f;
constexpr float kBaselineFraction = 0.8f;  // baseline position in a layout's height
constexpr std::array<kit::Vec2f, 8> kHoverOffsets{{{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-0.7f, -0.7f}, {0.7f, -0.7f},
                                                  {-0.7f, 0.7f}, {0.7f, 0.7f}}};

bool ends_with_ci(std::string_view s, std::string_view suffix) {
  if (s.size() < suffix.size()) return false;
  for (std::size_t i = 0; i < suffix.size(); ++i) {
    if (kit::ascii_lower(s[s.size() - suffix.size() + i]) != suffix[i]) return false;
  }
  return true;
}

// The style's SHX font when it names one that is loaded.
cad::shx::SharedFont style_shx_font(const core::document::TextStyle* style) {
  if (!style || style->font.empty()) return nullptr;
  if (ends_with_ci(style->font, ".ttf") || ends_with_ci(style->font, ".otf") || ends_with_ci(style->font, ".ttc")) {
    return nullptr;
  }
  return cad::shx::lookup_font(cad::shx::shx_key(style->font));
}

struct Placement {
  cad::entities::Point2 anchor;
  double angle_deg = 0.0;
  TextHAlign halign = TextHAlign::Left;
  TextVAlign valign = TextVAlign::Baseline;
  bool valign_applied = true;
};

Placement place(const ent::Text& t) {
  Placement p;
  p.halign = t.halign;
  p.valign = t.valign;
  p.angle_deg = t.rotation;
  const bool spread = t.halign == TextHAlign::Aligned || t.halign == TextHAlign::Fit;
  if (t.no_alignment && !spread) {
    p.anchor = t.insertion;
    p.halign = TextHAlign::Left;
    p.valign = TextVAlign::Baseline;
  } else if (spread && t.alignment_point &&
             (std::abs(t.alignment_point->x - t.insertion.x) > 1e-9 || std::abs(t.alignment_point->y - t.insertion.y) > 1e-9)) {
    p.anchor = t.insertion;
    p.angle_deg = std::atan2(t.alignment_point->y - t.insertion.y, t.alignment_point->x - t.insertion.x) * kRadToDeg;
    p.valign_applied = false;
  } else if (t.halign == TextHAlign::Left && t.valign == TextVAlign::Baseline) {
    p.anchor = t.insertion;
  } else {
    p.anchor = t.alignment_point && !t.no_alignment ? *t.alignment_point : t.insertion;
  }
  return p;
}

kit::Vec2f turn(kit::Vec2f b, float c, float s, float u, float v) { return {b.x + u * c - v * s, b.y + u * s + v * c}; }

// Underline at +0.317 h and overline at -1.317 h across the baseline, per decorated range.
void paint_text_decorations(Painter& painter, std::string_view raw, kit::Vec2f at, float h, float c, float s, Rgba8 colour,
                            kit::FunctionRef<float(std::size_t)> offset) {
  const cad::TextDecorations deco = cad::parse_text_decorations(raw);
  const auto draw = [&](const std::vector<std::pair<std::size_t, std::size_t>>& ranges, float e) {
    for (const auto& [i, j] : ranges) {
      if (i >= j) continue;
      const float xi = offset(i), xj = offset(j);
      painter.line({at.x + xi * c - s * e, at.y + xi * s + c * e}, {at.x + xj * c - s * e, at.y + xj * s + c * e},
                   paint::Stroke{1.0f, colour});
    }
  };
  draw(deco.underline, 0.317f * h);
  draw(deco.overline, -1.317f * h);
}

void paint_text_mark(Painter& painter, const ent::Text& t, const PointMapping& mapping, float h, Rgba8 colour) {
  if (h < 0.15f) return;
  const ent::TextFrame f = t.frame();
  const double m = (f.min_y + f.max_y) / 2.0, c = std::cos(f.angle), s = std::sin(f.angle);
  const kit::Vec2f a = mapping.project(f.origin.x + f.min_x * c - m * s, f.origin.y + f.min_x * s + m * c);
  const kit::Vec2f b = mapping.project(f.origin.x + f.max_x * c - m * s, f.origin.y + f.max_x * s + m * c);
  const float k = std::min(std::max(0.75f * h, 0.15f), 0.75f);
  const auto fade = [k](std::uint8_t v) {
    return static_cast<std::uint8_t>(std::clamp(static_cast<float>(v) * k + 0.5f, 0.0f, 255.0f));
  };
  painter.line(a, b, paint::Stroke{std::min(std::max(h, 1.0f), 2.0f), Rgba8{fade(colour.r), fade(colour.g), fade(colour.b), fade(colour.a)}});
}

void paint_shx(Painter& painter, const ent::Text& t, const TextPaintInput& in, const cad::shx::ShxFont& font,
               const std::string& display, const Placement& p, kit::Vec2f b, float h) {
  const float a = static_cast<float>(-p.angle_deg * std::numbers::pi / 180.0);
  const float w = static_cast<float>(t.width_factor);
  const double advance = cad::shx::measure_text(font, display, h, w);
  const double ink = cad::shx::measure_text_ink(font, display, h, w);
  const double lead = cad::shx::leading_offset(font, display, h, w);
  const double d = font.above != 0 ? static_cast<double>(font.below) * h / font.above : h / 3.0;
  double s = 0.0, u = 0.0;
  switch (p.halign) {
    case TextHAlign::Left:
    case TextHAlign::Center:
    case TextHAlign::Right:
      s = p.halign == TextHAlign::Left ? 0.0 : p.halign == TextHAlign::Center ? -(ink + lead) / 2.0 : -ink;
      if (p.valign_applied) {
        u = p.valign == TextVAlign::Baseline ? 0.0 : p.valign == TextVAlign::Bottom ? -d : p.valign == TextVAlign::Middle ? h / 2.0 : h;
      }
      break;
    case TextHAlign::Middle:
      s = -(ink + lead) / 2.0;
      u = (h - d) / 2.0;
      break;
    case TextHAlign::Aligned:
    case TextHAlign::Fit:
      break;
  }
  const float ca = std::cos(a), sa = std::sin(a);
  const kit::Vec2f at = turn(b, ca, sa, static_cast<float>(s), static_cast<float>(u));
  const std::int16_t gen = in.style ? in.style->generation_flags : 0;
  const cad::shx::ShxTextOptions options{a, w, (gen & 2) != 0, (gen & 4) != 0};
  if (text_hover_flag()) {
    for (const kit::Vec2f o : kHoverOffsets) font.paint_text(painter, display, {at.x + o.x, at.y + o.y}, h, HALO_COLOUR, options);
  }
  font.paint_text(painter, display, at, h, in.colour, options);
  const std::size_t n = kit::utf8::code_point_count(display);
  const std::u32string chars = kit::utf8::decode(display);
  paint_text_decorations(painter, t.value, at, h, ca, sa, in.colour, [&](std::size_t i) {
    if (i == 0) return 0.0f;
    const std::string head = kit::utf8::encode(chars.substr(0, std::min(i, n)));
    return static_cast<float>(cad::shx::measure_text(font, head, h, w));
  });
  if (in.highlighted) {
    const Rgba8 g = grip_color(in.dark);
    const bool none = g == Rgba8{0, 0, 0, 0};
    const float adv = static_cast<float>(advance);
    const std::array<kit::Vec2f, 4> box{at, turn(at, ca, sa, adv, 0.0f), turn(at, ca, sa, adv, -h), turn(at, ca, sa, 0.0f, -h)};
    painter.path(box, true, Rgba8::clear(), paint::Stroke{none ? 0.0f : 1.0f, g});
  }
}

void paint_grip_squares(Painter& painter, const ent::Text& t, const TextPaintInput& in, const PointMapping& mapping,
                        kit::Vec2f b) {
  if (!in.highlighted) return;
  const Rgba8 g = grip_color(in.dark);
  const auto square = [&](kit::Vec2f q) { painter.rect({{q.x - 3, q.y - 3}, {q.x + 3, q.y + 3}}, g, paint::Stroke{0.0f, g}); };
  square(b);
  if (t.alignment_point) square(mapping.project(t.alignment_point->x, t.alignment_point->y));
}

std::optional<float> vector_text_width(const std::optional<std::string>& key, std::string_view text, float size, float wf) {
  const cad::vector_fill::SharedGlyphCache cache = cad::vector_fill::glyph_cache_for_font(key);
  if (!cache || !(cache->units_per_em > 0.0f) || !(size / cache->units_per_em > 0.0f)) return std::nullopt;
  // fill_text sizes glyphs by cap height; the advance follows the same scale.
  const float scale = size / (cache->cap_height > 0.0f ? cache->cap_height : cache->units_per_em);
  auto tables = cache->tables.lock();
  float width = 0.0f;
  for (const char32_t c : kit::utf8::decode(text)) {
    const std::optional<cad::vector_fill::GlyphShape> g = cad::vector_fill::glyph_shape(*cache, *tables, c);
    width += g ? g->advance * scale * wf : size * 0.5f * wf;
  }
  return width;
}

void paint_truetype(Painter& painter, const ent::Text& t, const TextPaintInput& in, const PointMapping& mapping,
                    const std::string& display, const Placement& p, kit::Vec2f b, float h, float big_f,
                    const std::optional<std::string>& key) {
  const float k = big_f > kMaxLayoutPx ? big_f / kMaxLayoutPx : 1.0f;
  const float layout_px = std::max(std::min(big_f, kMaxLayoutPx), 1.0f);
  const cad::text_metrics::GuiFamily fam =
      in.style ? cad::text_metrics::font_data_by_name(in.style->font, false, false) : cad::text_metrics::GuiFamily{};
  const std::string family = fam.kind == cad::text_metrics::GuiFamily::Kind::Named ? fam.key
                             : fam.kind == cad::text_metrics::GuiFamily::Kind::Monospace ? std::string("monospace")
                                                                                           : std::string();
  const paint::FontSpec font{family, layout_px, 0.0f};
  const float wf = static_cast<float>(t.width_factor);
  const kit::Vec2f size = painter.measure_text(display, font);
  const float W = size.x * wf;
  const float dx = p.halign == TextHAlign::Center || p.halign == TextHAlign::Middle ? -W / 2.0f
                   : p.halign == TextHAlign::Right                                 ? -W
                                                                                   : 0.0f;
  const float O = kBaselineFraction * size.y;
  const float hp = h / k;
  const cad::text_metrics::SharedMetrics metrics = key ? cad::text_metrics::metrics_for_font(*key) : nullptr;
  const cad::text_metrics::SharedMetrics prop = cad::text_metrics::metrics_for_font(cad::text_metrics::kProportionalFont);
  const float D = metrics ? metrics->descent * hp : prop ? prop->descent * hp : 0.296f * hp;
  float v = -O;
  if (p.halign == TextHAlign::Middle) {
    v = (hp - D) / 2.0f - O;
  } else if (p.halign != TextHAlign::Aligned && p.halign != TextHAlign::Fit && p.valign_applied) {
    v = p.valign == TextVAlign::Baseline ? -O : p.valign == TextVAlign::Bottom ? -O - D : p.valign == TextVAlign::Middle ? hp / 2.0f - O : hp - O;
  }
  const double oblique_deg = in.style ? in.style->oblique_angle : 0.0;
  const float tan_ob = static_cast<float>(std::tan(oblique_deg * std::numbers::pi / 180.0));
  const std::int16_t gen = in.style ? in.style->generation_flags : 0;
  const bool backward = (gen & 2) != 0, upside_down = (gen & 4) != 0;
  const int mode = ent::text_outline_mode();
  const bool wants_fill = mode == 1 || (mode == 2 && (std::abs(tan_ob) > 0.001f || std::abs(wf - 1.0f) > 0.02f ||
                                                      k > 1.001f || backward || upside_down));
  const float a = static_cast<float>(-p.angle_deg * std::numbers::pi / 180.0);
  const float ca = std::cos(a), sa = std::sin(a);
  const std::size_t n = kit::utf8::code_point_count(display);
  const auto linear = [n](float width) {
    return [n, width](std::size_t i) { return i == 0 ? 0.0f : i < n ? width * static_cast<float>(i) / static_cast<float>(n) : width; };
  };
  if (mode != 0 && wants_fill && cad::vector_fill::glyph_cache_for_font(key)) {
    const std::optional<float> wv = vector_text_width(key, display, h, wf);
    float fx = wv ? (p.halign == TextHAlign::Center || p.halign == TextHAlign::Middle ? -*wv / 2.0f
                     : p.halign == TextHAlign::Right                                 ? -*wv
                                                                                     : 0.0f)
                  : dx * k;
    float fy = (O + v) * k;
    if (backward) fx = -fx;
    if (upside_down) fy = -fy;
    const kit::Vec2f at = turn(b, ca, sa, fx, fy);
    cad::vector_fill::FillTextParams params;
    params.height = h;
    params.width_factor = wf;
    params.oblique = tan_ob;
    params.rotation = a;
    params.backward = backward;
    params.upside_down = upside_down;
    if (text_hover_flag()) {
      params.color = HALO_COLOUR;
      for (const kit::Vec2f o : {kit::Vec2f{-2, 0}, kit::Vec2f{2, 0}, kit::Vec2f{0, -2}, kit::Vec2f{0, 2}}) {
        cad::vector_fill::fill_text(painter, key, display, at.x + o.x, at.y + o.y, params);
      }
    }
    params.color = in.colour;
    if (const std::optional<float> wp = cad::vector_fill::fill_text(painter, key, display, at.x, at.y, params)) {
      if (!backward && !upside_down) paint_text_decorations(painter, t.value, at, h, ca, sa, in.colour, linear(*wp));
      paint_grip_squares(painter, t, in, mapping, b);
      return;
    }
  }
  // The GUI layout: the baseline start at b + R(a)(dx, v + O), the layout's top O above it.
  const bool plain = std::abs(p.angle_deg) < 0.01 && std::abs(tan_ob) <= 0.01f && std::abs(wf - 1.0f) <= 0.001f;
  const bool shaped = std::abs(tan_ob) > 0.01f || std::abs(wf - 1.0f) > 0.001f;
  const float scaled = layout_px * k;
  if (plain) {
    const kit::Vec2f at{b.x + dx * k, b.y + v * k};
    if (text_hover_flag()) {
      for (const kit::Vec2f o : kHoverOffsets) {
        painter.text({at.x + o.x, at.y + o.y}, paint::Anchor::TopLeft, display, paint::FontSpec{family, scaled, 0.0f}, HALO_COLOUR);
      }
    }
    painter.text(at, paint::Anchor::TopLeft, display, paint::FontSpec{family, scaled, 0.0f}, in.colour);
  } else if (!shaped) {
    painter.text(turn(b, ca, sa, dx * k, v * k), paint::Anchor::TopLeft, display, paint::FontSpec{family, scaled, a}, in.colour);
  } else {
    // Character by character, each advanced by its width times the width factor.
    const float ra = std::abs(p.angle_deg) > 0.01 ? a : 0.0f;
    const float rc = std::cos(ra), rs = std::sin(ra);
    float pen = 0.0f;
    for (const char32_t c : kit::utf8::decode(display)) {
      const std::string one = kit::utf8::encode(std::u32string(1, c));
      painter.text(turn(b, rc, rs, (dx + pen) * k, v * k), paint::Anchor::TopLeft, one, paint::FontSpec{family, scaled, ra}, in.colour);
      pen += painter.measure_text(one, font).x * wf;
    }
  }
  const kit::Vec2f base = turn(b, ca, sa, dx * k, (O + v) * k);
  paint_text_decorations(painter, t.value, base, h, ca, sa, in.colour, linear(W * k));
  paint_grip_squares(painter, t, in, mapping, b);
}

}  // namespace

void paint_text_entity(Painter& painter, const ent::Text& t, const TextPaintInput& in, const PointMapping& mapping) {
  const std::string display = cad::text_utils::display_text(t.value);
  const Placement p = place(t);
  const kit::Vec2f b = mapping.project(p.anchor.x, p.anchor.y);
  const kit::Vec2f top = mapping.project(p.anchor.x, p.anchor.y + t.height);
  const float h = std::hypot(top.x - b.x, top.y - b.y);
  if (!std::isfinite(h)) return;
  const std::optional<std::string> key = in.style ? cad::text_metrics::resolve_ttf_font(in.style->font) : std::nullopt;
  std::optional<double> factor = key ? cad::text_metrics::em_per_cap(*key) : std::nullopt;
  if (!factor) factor = cad::text_metrics::em_per_cap(cad::text_metrics::kProportionalFont);
  const float F = static_cast<float>(factor.value_or(1.4)) * h;
  if (h < ent::text_mark_px()) {
    paint_text_mark(painter, t, mapping, h, in.colour);
    return;
  }
  if (const cad::shx::SharedFont shx = style_shx_font(in.style)) {
    paint_shx(painter, t, in, *shx, display, p, b, h);
    return;
  }
  paint_truetype(painter, t, in, mapping, display, p, b, h, F, key);
}

void paint_text_entity_screen(Painter& painter, const ent::Text& t, const TextPaintInput& in) {
  if (!in.view) return;
  with_screen_mapping(painter, *in.view, in.screen_centre,
                      [&](Painter& target, const PointMapping& mapping) { paint_text_entity(target, t, in, mapping); });
}

}  // namespace orvo::ui::app::renderers
