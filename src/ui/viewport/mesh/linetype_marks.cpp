#include <orvo/ui/viewport/mesh/linetype_marks.hpp>

#include <orvo/cad/shx/shx.hpp>
#include <orvo/cad/shx_font_cache.hpp>

#include <kit/overloaded.hpp>
#include <kit/text/utf8.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orvo::ui::viewport::mesh {

namespace {

// Repeats of one mark along one curve: a tiny linetype scale on a long curve would otherwise ask
// for billions of marks.
constexpr double kMaxMarkRepeats = 1 << 20;

constexpr double kPi = std::numbers::pi;

kit::Vec2 rotate(kit::Vec2 v, double c, double s) { return {v.x * c - v.y * s, v.x * s + v.y * c}; }

}  // namespace

std::vector<std::pair<double, std::size_t>> linetype_mark_positions(PatternSegments segments, double scale,
                                                                    double length, bool centred,
                                                                    std::span<const LinetypeMark> marks) {
  std::vector<std::pair<double, std::size_t>> out;
  if (!(length >= 1e-10) || segments.empty() || marks.empty() || !std::isfinite(length)) return out;
  std::vector<double> lengths;
  lengths.reserve(segments.size());
  double dashes = 0.0, gaps = 0.0;
  for (const auto& [len, pen] : segments) {
    const double l = std::max(std::abs(len), 0.001) * scale;
    lengths.push_back(l);
    (pen ? dashes : gaps) += l;
  }
  const double period = dashes + gaps;
  if (!(period >= 1e-10) || !std::isfinite(period) || length < period) return out;
  double start = 0.0;
  if (centred && gaps > 1e-10 && dashes > 1e-10 && segments.front().second) {
    const double first = lengths.front();
    const double k = std::max(0.0, (length - std::max(std::floor(length / period), 1.0) * period) / 2.0 + first / 2.0);
    start = std::min(first, k) - first;
  }
  const double repeats = std::ceil(length / period) + 2.0;
  if (repeats > kMaxMarkRepeats) return out;
  const auto c_max = static_cast<std::size_t>(repeats);
  for (std::size_t k = 0; k < marks.size(); ++k) {
    const std::size_t e = marks[k].segment;
    if (e >= lengths.size()) continue;
    double w = 0.0;
    for (std::size_t i = 0; i < e; ++i) w += lengths[i];
    for (std::size_t c = 0; c <= c_max; ++c) {
      const double d = start + static_cast<double>(c) * period + w;
      if (d > length + 1e-9) break;
      if (d >= -1e-9) out.emplace_back(std::clamp(d, 0.0, length), k);
    }
  }
  return out;
}

void place_linetype_marks_on_line(kit::Vec2 a, kit::Vec2 b, PatternSegments segments, double scale,
                                  std::span<const LinetypeMark> marks, MarkSegments& out) {
  const double length = std::hypot(b.x - a.x, b.y - a.y);
  if (!(length >= 1e-10)) return;
  const kit::Vec2 d{(b.x - a.x) / length, (b.y - a.y) / length};
  const double theta = std::atan2(d.y, d.x);
  for (const auto& [at, k] : linetype_mark_positions(segments, scale, length, true, marks)) {
    draw_linetype_mark(marks[k], {a.x + d.x * at, a.y + d.y * at}, theta, scale, out);
  }
}

void place_linetype_marks_on_arc(kit::Vec2 centre, double radius, double start, double end, PatternSegments segments,
                                 double scale, std::span<const LinetypeMark> marks, MarkSegments& out) {
  if (!(radius >= 1e-10)) return;
  double sweep = end - start;
  if (!(sweep > 0.0)) sweep += 2.0 * kPi;
  const double length = sweep * radius;
  for (const auto& [at, k] : linetype_mark_positions(segments, scale, length, true, marks)) {
    const double phi = start + at / radius;
    draw_linetype_mark(marks[k], {centre.x + radius * std::cos(phi), centre.y + radius * std::sin(phi)},
                       phi + kPi / 2.0, scale, out);
  }
}

void draw_linetype_mark(const LinetypeMark& mark, kit::Vec2 anchor, double direction, double scale, MarkSegments& out) {
  const std::string key = cad::shx::shx_key(mark.style);
  const bool shape = std::holds_alternative<std::uint16_t>(mark.content);
  // A shape number means nothing in another font, so shapes never take a substitute font.
  if (shape && !cad::shx::is_font_cached(key)) return;
  const cad::shx::SharedFont font = cad::shx::lookup_font(key);
  if (!font) return;
  double rho = mark.rotation + (mark.absolute_rotation ? 0.0 : direction);
  if (mark.upright && std::cos(rho) < 0.0) rho += kPi;
  const double c = std::cos(direction), s = std::sin(direction);
  const kit::Vec2 q{anchor.x + mark.x_offset * scale * c - mark.y_offset * scale * s,
                    anchor.y + mark.x_offset * scale * s + mark.y_offset * scale * c};
  std::visit(kit::overloaded{
                 [&](std::uint16_t number) { draw_shx_glyph_strokes(*font, number, scale * mark.scale, 0.0, q, rho, out); },
                 [&](const std::string& text) {
                   const double h = scale * mark.scale / (font->above == 0 ? 1.0 : static_cast<double>(font->above));
                   double advance = 0.0;
                   for (const char32_t cp : kit::utf8::decode(text)) {
                     advance += draw_shx_glyph_strokes(*font, static_cast<std::uint16_t>(cp & 0xFFFF), h, advance, q,
                                                       rho, out);
                   }
                 },
             },
             mark.content);
}

double draw_shx_glyph_strokes(const cad::shx::ShxFont& font, std::uint16_t code, double a, double b, kit::Vec2 anchor,
                              double rotation, MarkSegments& out) {
  const auto it = font.glyphs.find(code);
  if (it == font.glyphs.end()) return 0.0;
  const cad::shx::ShxGlyph& glyph = it->second;
  const double c = std::cos(rotation), s = std::sin(rotation);
  const auto place = [&](float x, float y) {
    const kit::Vec2 along = rotate({x * a + b, y * a}, c, s);
    return kit::Vec2{anchor.x + along.x, anchor.y + along.y};
  };
  std::vector<std::pair<float, float>> polyline;
  const auto finish = [&] {
    for (std::size_t i = 1; i < polyline.size(); ++i) {
      out.emplace_back(place(polyline[i - 1].first, polyline[i - 1].second), place(polyline[i].first, polyline[i].second));
    }
    polyline.clear();
  };
  float vx = 0.0f, vy = 0.0f;
  std::vector<std::pair<float, float>> stack;
  bool ended = false;
  for (const cad::shx::ShapeCmd& cmd : glyph.commands) {
    std::visit(kit::overloaded{
                   [&](const cad::shx::ShapeCmd::Move& m) {
                     finish();
                     vx += m.dx;
                     vy += m.dy;
                   },
                   [&](const cad::shx::ShapeCmd::Line& l) {
                     if (polyline.empty()) polyline.emplace_back(vx, vy);
                     vx += l.dx;
                     vy += l.dy;
                     polyline.emplace_back(vx, vy);
                   },
                   [&](const cad::shx::ShapeCmd::Arc& arc) {
                     if (polyline.empty()) polyline.emplace_back(vx, vy);
                     const float cx = vx + arc.centre_dx, cy = vy + arc.centre_dy;
                     double n = std::ceil(std::abs(arc.sweep) / (kPi / 4.0) * 4.0);
                     if (!(n >= 4.0)) n = 4.0;
                     const auto steps = static_cast<int>(std::min(n, 4096.0));
                     for (int i = 1; i <= steps; ++i) {
                       const double t = arc.start_angle + static_cast<double>(i) / steps * arc.sweep;
                       polyline.emplace_back(static_cast<float>(cx + arc.radius * std::cos(t)),
                                             static_cast<float>(cy + arc.radius * std::sin(t)));
                     }
                     vx = static_cast<float>(cx + arc.radius * std::cos(arc.start_angle + arc.sweep));
                     vy = static_cast<float>(cy + arc.radius * std::sin(arc.start_angle + arc.sweep));
                   },
                   [&](const cad::shx::ShapeCmd::Push&) { stack.emplace_back(vx, vy); },
                   [&](const cad::shx::ShapeCmd::Pop&) {
                     finish();
                     if (!stack.empty()) {
                       std::tie(vx, vy) = stack.back();
                       stack.pop_back();
                     }
                   },
                   [&](const cad::shx::ShapeCmd::End&) { ended = true; },
               },
               cmd.value);
    if (ended) break;
  }
  finish();
  return a * glyph.advance;
}

}  // namespace orvo::ui::viewport::mesh
