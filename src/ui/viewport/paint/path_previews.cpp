// Spline, leader and multiline paths, the measuring readout, wipeout and image clip boundaries,
// and the cursor glyphs of realtime zoom and image and table placement.
#include <orvo/ui/viewport/paint/previews.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace orvo::ui::viewport::paint {

using core::paint::Stroke;
using input::ViewportMode;
using kit::Vec2;

namespace {

double to_linear(std::uint8_t c) {
  const double v = c / 255.0;
  return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}
std::uint8_t to_srgb(double v) {
  v = std::clamp(v, 0.0, 1.0);
  const double s = v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1.0 / 2.4) - 0.055;
  return static_cast<std::uint8_t>(std::lround(s * 255.0));
}
// The colour at `k` of its opacity.
Rgba8 translucent(Rgba8 c, double k) {
  return {c.r, c.g, c.b, static_cast<std::uint8_t>(std::lround(std::clamp(c.a * k, 0.0, 255.0)))};
}
// Red, green and blue halved in linear light.
Rgba8 dimmed(Rgba8 c) { return {to_srgb(to_linear(c.r) * 0.5), to_srgb(to_linear(c.g) * 0.5), to_srgb(to_linear(c.b) * 0.5), c.a}; }
float outline_width(Rgba8 c) { return c.r == 0 && c.g == 0 && c.b == 0 && c.a == 0 ? 0.0f : 1.0f; }

void closed_outline(Painter& painter, Projector project, std::initializer_list<Vec2> corners, Rgba8 c) {
  std::vector<Vec2f> pts;
  for (const Vec2 q : corners) pts.push_back(project(q));
  painter.polyline(pts, /*closed=*/true, {outline_width(c), c});
}

void open_path(Painter& painter, const PreviewContext& ctx, Projector project, Stroke stroke) {
  const auto& v = ctx.path_points;
  if (v.empty()) return;
  for (std::size_t i = 0; i + 1 < v.size(); ++i) painter.line(project(v[i]), project(v[i + 1]), stroke);
  for (const Vec2 q : v) marker(painter, project(q), stroke.color);
  painter.line(project(v.back()), project(ctx.cursor), stroke);
}

void multiline(Painter& painter, const PreviewContext& ctx, Projector project, Stroke stroke) {
  if (ctx.path_points.empty()) return;
  std::vector<Vec2> path = ctx.path_points;
  path.push_back(ctx.cursor);
  for (std::size_t i = 0; i + 1 < path.size(); ++i) painter.line(project(path[i]), project(path[i + 1]), stroke);
  const double zoom = ctx.view ? std::max(static_cast<double>(ctx.view->zoom), 1e-12) : 1.0;
  const double h = 4.0 / zoom;
  const Stroke side{0.5f, dimmed(stroke.color)};
  for (const double sign : {1.0, -1.0}) {
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
      const Vec2 d = path[i], e = path[i + 1];
      const double g = std::hypot(e.x - d.x, e.y - d.y);
      if (g < 1e-12) continue;
      const Vec2 n = Vec2{e.y - d.y, -(e.x - d.x)} * (sign * h / g);
      painter.line(project(d + n), project(e + n), side);
    }
  }
  for (const Vec2 q : ctx.path_points) marker(painter, project(q), stroke.color);
}

void measure(Painter& painter, const PreviewContext& ctx, Projector project, Stroke stroke, Rgba8 secondary) {
  if (ctx.points.empty()) return;
  const Vec2 p = ctx.points.front(), c = ctx.cursor;
  const Vec2f sp = project(p), cs = project(c);
  marker(painter, sp, stroke.color, 4.0f);
  const float dx = cs.x - sp.x, dy = cs.y - sp.y, l = std::hypot(dx, dy);
  if (l > 1.0f) {
    for (float t = 0.0f; t < l; t += 10.0f) {
      const float t1 = std::min(t + 6.0f, l);
      painter.line({sp.x + dx * t / l, sp.y + dy * t / l}, {sp.x + dx * t1 / l, sp.y + dy * t1 / l}, stroke);
    }
  }
  const Vec2 d = c - p;
  const Vec2f m{(sp.x + cs.x) * 0.5f, (sp.y + cs.y) * 0.5f};
  painter.text({m.x, m.y - 14.0f}, core::paint::Anchor::BottomCenter, fmt::format("{:.4f}", std::hypot(d.x, d.y)),
               {"", 12.0f, 0.0f}, stroke.color);
  painter.text(m, core::paint::Anchor::BottomCenter, fmt::format("{:.1f}\u00b0", std::atan2(d.y, d.x) * 57.29577951308232),
               {"", 10.0f, 0.0f}, secondary);
}

void boundary(Painter& painter, const PreviewContext& ctx, Projector project, Stroke stroke) {
  if (ctx.points.empty()) return;
  const Vec2f cs = project(ctx.cursor);
  if (ctx.mode == ViewportMode::ImageClipBoundary && !ctx.clip_polygonal) {
    const Vec2f a = project(ctx.points.front());
    painter.rect({{std::min(a.x, cs.x), std::min(a.y, cs.y)}, {std::max(a.x, cs.x), std::max(a.y, cs.y)}},
                 Rgba8::clear(), stroke);
    return;
  }
  std::vector<Vec2f> s;
  for (const Vec2 q : ctx.points) s.push_back(project(q));
  for (std::size_t i = 0; i + 1 < s.size(); ++i) painter.line(s[i], s[i + 1], stroke);
  painter.line(s.back(), cs, stroke);
  if (s.size() >= 2) painter.line(cs, s.front(), {1.0f, translucent(stroke.color, 0.4)});
  for (const Vec2f q : s) marker(painter, q, stroke.color);
}

void cross(Painter& painter, Vec2f k, float half, Stroke stroke) {
  painter.line({k.x, k.y - half}, {k.x, k.y + half}, stroke);
  painter.line({k.x - half, k.y}, {k.x + half, k.y}, stroke);
}

}  // namespace

void draw_path_preview(Painter& painter, const PreviewContext& ctx, Projector project, const ColourScheme& scheme) {
  const Stroke stroke{1.0f, scheme.preview};
  const Vec2 c = ctx.cursor;
  const Vec2f k = project(c);
  const double zoom = ctx.view ? std::max(static_cast<double>(ctx.view->zoom), 1e-12) : 1.0;
  switch (ctx.mode) {
    case ViewportMode::DrawSpline:
    case ViewportMode::DrawLeader:
      open_path(painter, ctx, project, stroke);
      return;
    case ViewportMode::DrawMLine:
      multiline(painter, ctx, project, stroke);
      return;
    case ViewportMode::MeasureDistance:
      measure(painter, ctx, project, stroke, scheme.secondary_text);
      return;
    case ViewportMode::DrawWipeout:
    case ViewportMode::ImageClipBoundary:
      boundary(painter, ctx, project, stroke);
      return;
    case ViewportMode::ZoomRealtime:
      cross(painter, k, 12.0f, stroke);
      painter.line({k.x - 4.0f, k.y - 12.0f}, {k.x, k.y - 16.0f}, stroke);
      painter.line({k.x + 4.0f, k.y - 12.0f}, {k.x, k.y - 16.0f}, stroke);
      painter.line({k.x - 4.0f, k.y + 12.0f}, {k.x, k.y + 16.0f}, stroke);
      painter.line({k.x + 4.0f, k.y + 12.0f}, {k.x, k.y + 16.0f}, stroke);
      return;
    case ViewportMode::PlaceImage: {
      cross(painter, k, 15.0f, stroke);
      const double right = c.x + 20.0 / zoom, top = c.y - 2.5 / zoom, bottom = c.y - 17.5 / zoom;
      closed_outline(painter, project, {{c.x, top}, {right, top}, {right, bottom}, {c.x, bottom}},
                     translucent(scheme.preview, 0.5));
      return;
    }
    case ViewportMode::PlaceTable: {
      cross(painter, k, 15.0f, stroke);
      if (ctx.points.empty()) {
        const double right = c.x + 40.0 / zoom, bottom = c.y - 24.0 / zoom;
        closed_outline(painter, project, {{c.x, c.y}, {right, c.y}, {right, bottom}, {c.x, bottom}},
                       translucent(scheme.preview, 0.5));
      } else {
        const Vec2 p = ctx.points.front();
        closed_outline(painter, project, {p, {c.x, p.y}, c, {p.x, c.y}}, scheme.preview);
      }
      return;
    }
    default:
      return;
  }
}

}  // namespace orvo::ui::viewport::paint
