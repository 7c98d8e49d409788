// MText::draw: background mask, field shading, then marks for unreadable text or the text
// itself, line by line and column by column.
#include <orvo/cad/entities/geometry.hpp>
#include <orvo/cad/entities/mtext.hpp>
#include <orvo/cad/entities/mtext_runs.hpp>
#include <orvo/cad/entities/text_paint_state.hpp>
#include <orvo/cad/mtext_layout.hpp>
#include <orvo/cad/run_font_resolution.hpp>
#include <orvo/cad/shx_font_cache.hpp>
#include <orvo/cad/text_metrics.hpp>
#include <orvo/cad/text_utils.hpp>
#include <orvo/cad/vector_fill.hpp>
#include <orvo/core/document/render_cache.hpp>
#include <orvo/cad/field.hpp>

#include <kit/log.hpp>
#include <kit/num_text.hpp>
#include <kit/text/ascii.hpp>
#include <kit/text/utf8.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace orvo::cad::entities {

namespace {

constexpr std::string_view kLogTarget = "orvo::cad::entities::mtext";
constexpr core::paint::Rgba8 kHighlight{0, 150, 255, 255};
constexpr core::paint::Rgba8 kFieldShade{203, 203, 203, 255};
constexpr float kMaxLayoutSize = 256.0f;
constexpr std::string_view kMonospaceFamily = "monospace";

bool has_field_code(std::string_view text) { return !field::find_field_spans(text).empty(); }

core::paint::Rgba8 aci(std::uint8_t index) {
  const auto& rgb = core::document::aci_palette()[index];
  return {rgb[0], rgb[1], rgb[2], 255};
}

bool is_white(char32_t c) {
  return (c >= 9 && c <= 13) || c == ' ' || c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) ||
         c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// Number of white-space sequences inside the text once both ends are trimmed.
std::size_t inner_gaps(std::string_view text) {
  const std::u32string s = kit::utf8::decode(text);
  std::size_t a = 0, b = s.size();
  while (a < b && is_white(s[a])) ++a;
  while (b > a && is_white(s[b - 1])) --b;
  std::size_t gaps = 0;
  for (std::size_t i = a; i < b; ++i) {
    if (is_white(s[i]) && (i == a || !is_white(s[i - 1]))) ++gaps;
  }
  return gaps;
}

// Families the GUI shows in its monospace face.
bool is_monospace_key(std::string key) {
  for (char& c : key) c = kit::ascii_lower(c);
  for (std::string_view ext : {".shx", ".ttf", ".otf"}) {
    if (key.ends_with(ext)) key.resize(key.size() - ext.size());
  }
  static constexpr std::array<std::string_view, 19> kNames{
      "txt",    "isocp",   "isoct",   "symap",  "isocp2",  "isocp3",  "isoct2",  "isoct3",   "greeks",  "greekc",
      "symath", "simplex", "monotxt", "syastro", "symeteo", "symusic", "estereo", "isocpeur", "isocteur"};
  return std::find(kNames.begin(), kNames.end(), key) != kNames.end() || key.find("mono") != std::string::npos;
}

// A run that needs painting on its own.
bool is_formatted(const MTextRun& r) {
  return r.font || r.color_set || r.height || r.text.find('\n') != std::string::npos || r.stack || r.width_factor ||
         r.oblique || r.tracking || r.underline || r.overline || r.strikethrough;
}

struct Painting {
  const MText& m;
  core::paint::Painter& painter;
  const core::paint::ScreenMap& to_screen;
  kit::Vec2f a;      // screen position of the insertion point
  double angle = 0;  // screen angle, radians
  bool rotated = false;

  kit::Vec2f turn(kit::Vec2f p) const {
    if (!rotated) return p;
    const double c = std::cos(angle), s = std::sin(angle);
    const double dx = p.x - a.x, dy = p.y - a.y;
    return {static_cast<float>(a.x + c * dx - s * dy), static_cast<float>(a.y + s * dx + c * dy)};
  }

  void polygon(const MText::LocalBox& box, core::paint::Rgba8 fill) const {
    const std::array<kit::Vec2f, 4> pts{to_screen(m.to_world(box.min_x, box.min_y)),
                                        to_screen(m.to_world(box.max_x, box.min_y)),
                                        to_screen(m.to_world(box.max_x, box.max_y)),
                                        to_screen(m.to_world(box.min_x, box.max_y))};
    painter.fill_polygon(pts, fill);
  }
};

}  // namespace

void MText::draw(core::paint::Painter& painter, const core::paint::ScreenMap& to_screen, core::paint::Rgba8 color,
                 bool highlighted) const {
  const core::paint::Rgba8 text_color = highlighted ? kHighlight : color;
  const double base_wf = width_factor > 0.0 ? width_factor : 1.0;
  (void)base_wf;  // glyph stretch belongs to the GUI text painter; the painter here draws upright text
  const OutlinePassState& pass = outline_pass_state();
  const bool gate = pass.pass == 0 || (pass.pass < 0 && !pass.final_pass);
  const double k = height, s = line_spacing_factor;
  Painting out{*this, painter, to_screen, to_screen(position)};

  // Background mask and field shading, painted once beneath any outline.
  if (background_fill != 0 && gate) {
    std::optional<core::paint::Rgba8> mask;
    if (bg_fill_true_color) {
      const std::uint32_t c = *bg_fill_true_color;
      mask = core::paint::Rgba8{static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8),
                                static_cast<std::uint8_t>(c), 255};
    } else if ((background_fill & 1) != 0 && bg_fill_color > 0) {
      mask = aci(static_cast<std::uint8_t>(bg_fill_color & 0xFF));
    }
    if (mask) {
      if (bg_fill_transparency > 0) mask->a = 160;
      const TextSize size = cad::text_utils::estimate_text_box(*this);
      LocalBox box = place_box(size.width, size.height);
      const double margin = k * std::max(bg_fill_scale - 1.0, 0.0);
      box.min_x -= margin;
      box.min_y -= margin;
      box.max_x += margin;
      box.max_y += margin;
      out.polygon(box, *mask);
    }
  }
  if (gate && has_field_code(content)) {
    const TextSize size = cad::text_utils::estimate_text_box(*this);
    out.polygon(place_box(size.width, size.height), kFieldShade);
  }

  // Screen scale.
  const kit::Vec2f b = to_screen(position + Point2{0.0, k});
  const double p = std::hypot(b.x - out.a.x, b.y - out.a.y);
  const double scale = std::abs(k) > 1e-9 ? p / k : p;
  const int col_of_attachment = (attachment >= 1 && attachment <= 9) ? (attachment - 1) % 3 : 0;
  const int row_of_attachment = (attachment >= 1 && attachment <= 9) ? (attachment - 1) / 3 : 0;
  const double r = rotation * kDegToRad;
  out.angle = -r;
  out.rotated = std::abs(rotation) > 0.001;

  // Marks in place of unreadable text.
  if (p < text_mark_px()) {
    if (k <= 0.0 || p < 0.15) return;
    const cad::text_utils::WrapEstimate estimate = cad::text_utils::wrap_text_estimate(content, width, k, 1.0);
    const std::size_t n = estimate.lines;
    const double w = estimate.width;
    const double x0 = col_of_attachment == 0 ? 0.0 : col_of_attachment == 1 ? -w / 2.0 : -w;
    const double pitch = 5.0 / 3.0 * k * (s > 0.0 ? s : 1.0);
    const double block = static_cast<double>(n - 1) * pitch + k;
    const double y0 = row_of_attachment == 2 ? block : row_of_attachment == 1 ? block / 2.0 : 0.0;
    const double alpha = std::min(std::max(0.15, 0.75 * p), 0.75);
    const auto fade = [&](std::uint8_t ch) {
      return static_cast<std::uint8_t>(std::clamp(std::lround(ch * alpha), 0L, 255L));
    };
    const core::paint::Stroke stroke{static_cast<float>(std::min(std::max(1.0, p), 2.0)),
                                     core::paint::Rgba8{fade(color.r), fade(color.g), fade(color.b), fade(color.a)}};
    for (std::size_t j = 0; j < n; ++j) {
      const double y = y0 - k / 2.0 - static_cast<double>(j) * pitch;
      painter.line(to_screen(to_world(x0, y)), to_screen(to_world(x0 + w, y)), stroke);
    }
    return;
  }

  // Font of the entity.
  const std::string key = font.empty() ? style : font;
  const text_metrics::GuiFamily entity_family = text_metrics::font_data_by_name(key, false, false);
  std::optional<double> named_ratio;
  if (entity_family.kind == text_metrics::GuiFamily::Kind::Named) named_ratio = text_metrics::em_per_cap(entity_family.key);
  const double ratio =
      named_ratio.value_or(text_metrics::em_per_cap(text_metrics::kProportionalFont).value_or(1.4));
  const double f = p * ratio;
  if (!(f > 0.0) || !std::isfinite(f)) return;
  const float glyph_scale = f > kMaxLayoutSize ? static_cast<float>(f / kMaxLayoutSize) : 1.0f;
  const float layout_size = std::max(std::min(static_cast<float>(f), kMaxLayoutSize), 1.0f);
  const std::string base_family = is_monospace_key(key)                                          ? std::string(kMonospaceFamily)
                                  : entity_family.kind == text_metrics::GuiFamily::Kind::Named ? entity_family.key
                                  : entity_family.kind == text_metrics::GuiFamily::Kind::Monospace
                                      ? std::string(kMonospaceFamily)
                                      : std::string();

  // Content and layout.
  const std::vector<MTextParagraph> paragraphs = parse_mtext(field::substitute_fields(content));
  const bool any_text = std::any_of(paragraphs.begin(), paragraphs.end(),
                                    [](const MTextParagraph& q) { return !kit::utf8::trim(q.text).empty(); });
  if (!any_text) return;
  const std::vector<MTextParagraph> lines = width > 0.0 ? layout_mtext(*this, paragraphs) : paragraphs;
  const auto ranges = column_ranges(*this, lines);
  const std::size_t painted_columns =
      std::min<std::size_t>(column_type != 0 && column_count > 1 ? column_count : 1, ranges.size());
  const double column_pitch = (column_width > 0.0 ? column_width : width) + column_gutter;
  std::vector<double> line_h(lines.size()), line_e(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    line_h[i] = k > 0.0 ? line_height(*this, lines[i].runs) / k * p : p;
    line_e[i] = k > 0.0 ? line_extent(*this, lines[i]) / k * p : p;
  }
  std::vector<double> baseline(lines.size(), 0.0);
  double block = 0.0;
  for (const auto& [first, end] : ranges) {
    if (first >= end) continue;
    baseline[first] = line_h[first];
    for (std::size_t i = first + 1; i < end; ++i) {
      const double gap = lines[i].starts_paragraph
                             ? (std::max(lines[i - 1].space_after, 0.0) + std::max(lines[i].space_before, 0.0)) * scale
                             : 0.0;
      const double step = line_spacing_style == 2 ? 5.0 / 3.0 * s * p : ((line_h[i - 1] + p) / 3.0 + line_e[i]) * s;
      baseline[i] = baseline[i - 1] + step + gap;
    }
    double descent = 0.0;
    if (line_spacing_style == 2) {
      descent = p / 3.0;
    } else if (text_has_descender(lines[end - 1].text)) {
      descent = line_h[end - 1] * font_descent_ratio(font);
    }
    block = std::fmax(block, baseline[end - 1] + descent);
  }
  const double top = row_of_attachment == 0 ? out.a.y : row_of_attachment == 1 ? out.a.y - block / 2.0 : out.a.y - block;
  if (highlighted && kit::log::enabled(kit::log::Level::Debug, kLogTarget)) {
    KIT_LOG_DEBUG(kLogTarget, "[MTEXT_DRAW] id={} content={} rot={} pos=({},{}) selected={}", id().value, content,
                  kit::dbg(rotation), kit::dbg(out.a.x), kit::dbg(out.a.y), highlighted);
  }

  for (std::size_t j = 0; j < painted_columns; ++j) {
    const double column_offset =
        painted_columns > 1 ? to_screen(position + Point2{static_cast<double>(j) * column_pitch, 0.0}).x - out.a.x : 0.0;
    for (std::size_t i = ranges[j].first; i < ranges[j].second; ++i) {
      const MTextParagraph& line = lines[i];
      if (line.text.empty()) continue;
      const double measured = k > 0.0 ? measure_mtext_run(*this, line, line.text, MeasureMode::Ink) / k * p : 0.0;
      double start = 0.0;
      double widen = 0.0;
      if (width > 0.0) {
        const double w = to_screen(position + Point2{width, 0.0}).x - out.a.x;
        const double x0 = col_of_attachment == 0 ? out.a.x : col_of_attachment == 1 ? out.a.x - w / 2.0 : out.a.x - w;
        const double indent = line.indent_left + (line.starts_paragraph ? line.indent_first : 0.0);
        const double left = x0 + std::max(indent, 0.0) * scale;
        const double usable =
            std::max(w - std::max(indent, 0.0) * scale - std::max(line.indent_right, 0.0) * scale, 0.0);
        const std::uint8_t align = line.has_paragraph_format ? line.alignment : static_cast<std::uint8_t>(col_of_attachment);
        const std::size_t gaps = inner_gaps(line.text);
        const bool spread = gaps > 0 && (line.justify == 2 || (line.justify == 1 && !line.ends_paragraph));
        const double per_gap = gaps > 0 ? (usable - measured) / static_cast<double>(gaps) : 0.0;
        if (spread && std::isfinite(usable) && std::isfinite(measured) && usable - measured > 0.0 && per_gap > 0.0) {
          widen = per_gap;
          start = left;
        } else {
          start = align == 0 ? left : align == 1 ? left + (usable - measured) / 2.0 : left + usable - measured;
        }
      } else {
        start = col_of_attachment == 0 ? out.a.x : col_of_attachment == 1 ? out.a.x - measured / 2.0 : out.a.x - measured;
      }
      start += column_offset;
      const double line_base = top + baseline[i];
      // A run is in an SHX font when its own font file is loaded, or, without a font, when the
      // entity's font is an SHX font.
      const auto in_shx = [&](const MTextRun& q) {
        if (!q.font) return shx::is_shx_font_name(font);
        return !q.font_is_family && shx::is_font_loaded(shx::shx_key(*q.font));
      };
      const bool plain = line.runs.empty() || (widen == 0.0 && line.text.find('\t') == std::string::npos &&
                                               std::none_of(line.runs.begin(), line.runs.end(), is_formatted) &&
                                               std::none_of(line.runs.begin(), line.runs.end(), in_shx));
      if (plain) {
        const float screen_angle = out.rotated ? static_cast<float>(out.angle) : 0.0f;
        if (glyph_scale > 1.0f) {
          // Too large for the GUI's glyph atlas: filled glyph outlines at the line's cap height.
          const std::optional<std::string_view> vector_key =
              entity_family.kind == text_metrics::GuiFamily::Kind::Named ? std::optional<std::string_view>(entity_family.key)
                                                                         : std::nullopt;
          const kit::Vec2f base_at = out.turn({static_cast<float>(start), static_cast<float>(line_base)});
          vector_fill::FillTextParams params;
          params.height = static_cast<float>(p);
          params.width_factor = static_cast<float>(width_factor > 0.0 ? width_factor : 1.0);
          params.rotation = screen_angle;
          params.color = text_color;
          if (vector_fill::fill_text(painter, vector_key, line.text, base_at.x, base_at.y, params)) continue;
        }
        const double ascent = 0.75 * layout_size;
        const kit::Vec2f at{static_cast<float>(start), static_cast<float>(line_base - ascent * glyph_scale)};
        painter.text(out.turn(at), core::paint::Anchor::TopLeft, line.text,
                     core::paint::FontSpec{base_family, layout_size * glyph_scale, screen_angle}, text_color);
        continue;
      }
      // Formatted line: run by run along the baseline.
      const std::vector<MTextRun> runs = split_runs_at_tabs(line.runs);
      const double indent_px = width > 0.0 ? std::max(line.indent_left + (line.starts_paragraph ? line.indent_first : 0.0), 0.0) * scale : 0.0;
      double x = start;
      for (const MTextRun& run : runs) {
        if (run.text == "\t") {
          const double origin = start - indent_px;
          const double u = (x - origin) / std::max(scale, 1e-6);
          const double pitch = 4.0 * std::max(k, 1e-9);
          std::optional<double> stop;
          if (width > 0.0) {
            for (double t : line.tab_stops) {
              if (t > u + 1e-9) {
                stop = t;
                break;
              }
            }
          }
          x = origin + stop.value_or((std::floor(u / pitch) + 1.0) * pitch) * std::max(scale, 1e-6);
          continue;
        }
        const double t = run.height ? (run.height_relative ? *run.height * p : (k > 0.0 ? *run.height / k * p : p)) : p;
        double run_base = line_base;
        if (run.valign_set && !run.stack && (run.valign == 1 || run.valign == 2)) {
          run_base -= (p - t) * (run.valign == 1 ? 0.5 : 1.0);
        }
        const core::paint::Rgba8 run_color = (highlighted || !run.color_set) ? text_color : aci(run.color_index);
        const float size = std::max(static_cast<float>(t * ratio), 1.0f);
        const double ascent = 0.8 * size;
        const std::string family = run.font_is_family && run.font ? *run.font : base_family;
        const double run_wf = (width_factor > 0.0 ? width_factor : 1.0) * run.width_factor.value_or(1.0);
        shx::SharedFont run_shx;
        if (!run.font_is_family) {
          if (run.font) {
            // A run's own SHX font, or the fallback chain when that font is not loaded.
            run_shx = run_fonts::resolve_run_shx_font(run, font, run_fonts::entity_text_is_shx(font, style));
          } else if (!font.empty() && std::none_of(line.runs.begin(), line.runs.end(),
                                                    [](const MTextRun& q) { return q.font.has_value(); })) {
            run_shx = shx::lookup_font(shx::shx_key(font));
          }
        }
        const shx::ShxTextOptions shx_options{static_cast<float>(out.rotated ? out.angle : 0.0),
                                              static_cast<float>(run_wf), false, false};
        RunPaintContext run_ctx;
        run_ctx.painter = &painter;
        run_ctx.family = run.font_is_family && run.font ? text_metrics::font_data_by_name(*run.font, run.bold, run.italic)
                                                        : entity_family;
        if (run.font && !run.font_is_family) run_ctx.font_key = text_metrics::resolve_ttf_font(*run.font);
        run_ctx.height = static_cast<float>(t);
        run_ctx.font_size_px = size;
        run_ctx.gui_font_size = std::min(size, 1024.0f);
        run_ctx.scale = size / run_ctx.gui_font_size;
        run_ctx.ascent_offset = static_cast<float>(ascent) / run_ctx.scale;
        run_ctx.width_factor = static_cast<float>(run_wf);
        run_ctx.oblique = run.oblique ? static_cast<float>(std::tan(*run.oblique * std::numbers::pi / 180.0)) : 0.0f;
        run_ctx.rotated = out.rotated;
        run_ctx.pivot_x = out.a.x;
        run_ctx.pivot_y = out.a.y;
        run_ctx.rotation = out.rotated ? static_cast<float>(out.angle) : 0.0f;
        run_ctx.cos = std::cos(run_ctx.rotation);
        run_ctx.sin = std::sin(run_ctx.rotation);
        (void)family;
        // One piece of text at (px, baseline), in the run's SHX or GUI font; returns nothing.
        const auto paint_piece = [&](std::string_view piece, double px, double base) {
          if (run_shx) {
            const kit::Vec2f at = out.turn({static_cast<float>(px), static_cast<float>(base)});
            run_shx->paint_text(painter, piece, at, static_cast<float>(t), run_color, shx_options);
          } else {
            paint_run(run_ctx, piece, static_cast<float>(px), static_cast<float>(base), run_color);
          }
        };
        if (run.stack) {
          if (const std::optional<StackLayout> st = stack_layout(font, run, t, p)) {
            if (!kit::utf8::trim(run.stack->top).empty()) {
              paint_piece(run.stack->top, x + st->upper_offset.x, run_base - st->upper_offset.y);
            }
            if (!kit::utf8::trim(run.stack->bottom).empty()) {
              paint_piece(run.stack->bottom, x + st->lower_offset.x, run_base - st->lower_offset.y);
            }
            if (st->has_bar) {
              painter.line(out.turn({static_cast<float>(x + st->bar_start.x), static_cast<float>(run_base - st->bar_start.y)}),
                           out.turn({static_cast<float>(x + st->bar_end.x), static_cast<float>(run_base - st->bar_end.y)}),
                           core::paint::Stroke{1.0f, run_color});
            }
            x += st->width;
            continue;
          }
        }
        paint_piece(run.text, x, run_base);
        MTextParagraph one = line;
        one.runs = {run};
        one.text = run.text;
        const double run_width = k > 0.0 ? measure_mtext_run(*this, one, run.text, MeasureMode::Advance) / k * p : 0.0;
        const double run_start = x;
        x += run_width;
        RunDecorationContext deco;
        deco.run = &run;
        deco.rotated = run_ctx.rotated;
        deco.pivot_x = run_ctx.pivot_x;
        deco.pivot_y = run_ctx.pivot_y;
        deco.cos = run_ctx.cos;
        deco.sin = run_ctx.sin;
        deco.painter = &painter;
        deco.color = run_color;
        deco.baseline_y = static_cast<float>(run_base);
        deco.height = static_cast<float>(t);
        paint_run_decorations(deco, static_cast<float>(run_start), static_cast<float>(x));
        if (!run.text.empty() && is_white(kit::utf8::decode(run.text).back())) x += widen;
      }
    }
  }
}

}  // namespace orvo::cad::entities
