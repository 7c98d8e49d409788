// The CIRCLE, ARC and DONUT previews: the curve the next click would create for each input
// method, with its defining points marked.
#include <orvo/ui/viewport/paint/previews.hpp>

#include <orvo/ui/viewport/input/shape_builders.hpp>
#include <orvo/ui/viewport/paint/screen_projection.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orvo::ui::viewport::paint {

using core::paint::Stroke;
using kit::Vec2;

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

double angle_of(Vec2 v) { return std::atan2(v.y, v.x); }
double dist(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

void tangent_picks(Painter& painter, const PreviewContext& ctx, Projector project, Rgba8 preview, Rgba8 guide,
                   bool three) {
  const auto& t = ctx.tangent_points;
  if (!t[0]) return;
  marker(painter, project(*t[0]), guide, 4.0f);
  if (!t[1]) {
    painter.line(project(*t[0]), project(ctx.cursor), {0.5f, preview});
    return;
  }
  marker(painter, project(*t[1]), guide, 4.0f);
  painter.line(project(*t[0]), project(*t[1]), {1.0f, guide});
  if (!three) return;
  if (t[2]) {
    marker(painter, project(*t[2]), guide, 4.0f);
  } else {
    painter.line(project(*t[1]), project(ctx.cursor), {0.5f, preview});
  }
}

}  // namespace

void draw_circle_preview(Painter& painter, const PreviewContext& ctx, Projector project, Stroke stroke, Rgba8 guide) {
  const Vec2 c = ctx.cursor;
  const Stroke thin{0.5f, stroke.color};
  switch (ctx.circle_method) {
    case 2: {
      if (ctx.points.size() == 1) {
        painter.line(project(ctx.points[0]), project(c), stroke);
        marker(painter, project(ctx.points[0]), stroke.color);
        return;
      }
      if (ctx.points.size() != 2) return;
      const Vec2 p0 = ctx.points[0], p1 = ctx.points[1];
      marker(painter, project(p0), stroke.color);
      marker(painter, project(p1), stroke.color);
      const double d = 2.0 * (p0.x * (p1.y - c.y) + p1.x * (c.y - p0.y) + c.x * (p0.y - p1.y));
      if (std::abs(d) < 1e-10) {
        painter.line(project(p0), project(p1), stroke);
        painter.line(project(p1), project(c), stroke);
        return;
      }
      const double a2 = p0.x * p0.x + p0.y * p0.y, b2 = p1.x * p1.x + p1.y * p1.y, c2 = c.x * c.x + c.y * c.y;
      const Vec2 centre{(a2 * (p1.y - c.y) + b2 * (c.y - p0.y) + c2 * (p0.y - p1.y)) / d,
                        (a2 * (c.x - p1.x) + b2 * (p0.x - c.x) + c2 * (p1.x - p0.x)) / d};
      const double r = dist(centre, p0);
      if (r != 0.0) circle_outline(painter, project, centre, r, stroke);
      return;
    }
    case 3: {
      if (ctx.points.empty()) return;
      const Vec2 p0 = ctx.points[0];
      const Vec2 m = (p0 + c) * 0.5;
      const double r = dist(p0, c) / 2.0;
      if (r > 0.0) circle_outline(painter, project, m, r, stroke);
      painter.line(project(p0), project(c), thin);
      marker(painter, project(p0), stroke.color);
      marker(painter, project(m), guide);
      return;
    }
    case 4:
      tangent_picks(painter, ctx, project, stroke.color, guide, false);
      return;
    case 5:
      tangent_picks(painter, ctx, project, stroke.color, guide, true);
      return;
    default: {
      if (ctx.points.empty()) return;
      const Vec2 p0 = ctx.points[0];
      const double r = dist(c, p0);
      if (r != 0.0) circle_outline(painter, project, p0, r, stroke);
      marker(painter, project(p0), stroke.color);
      painter.line(project(p0), project(c), thin);
      return;
    }
  }
}

void draw_arc_preview(Painter& painter, const PreviewContext& ctx, Projector project, Stroke stroke) {
  const Vec2 c = ctx.cursor;
  if (ctx.points.size() == 1) {
    const Vec2 p0 = ctx.points[0];
    painter.line(project(p0), project(c), stroke);
    if (ctx.arc_method == 1) {
      ring(painter, project(p0), stroke.color);
    } else {
      marker(painter, project(p0), stroke.color);
    }
    return;
  }
  if (ctx.points.size() != 2) return;
  const Vec2 p0 = ctx.points[0], p1 = ctx.points[1];
  switch (ctx.arc_method) {
    case 1: {
      ring(painter, project(p0), stroke.color);
      marker(painter, project(p1), stroke.color);
      const double r = dist(p1, p0);
      if (r == 0.0) return;
      const double a0 = angle_of(p1 - p0);
      preview_arc(painter, project, p0, r, a0, positive_sweep(angle_of(c - p0) - a0), stroke);
      return;
    }
    case 2:
    case 5:
    case 6: {
      ring(painter, project(p1), stroke.color);
      marker(painter, project(p0), stroke.color);
      const double r = dist(p0, p1);
      if (r == 0.0) return;
      const double a0 = angle_of(p0 - p1);
      double w = 0.0;
      if (ctx.arc_method == 6) {
        w = r > 1e-10 ? 2.0 * std::asin(std::min(1.0, dist(p0, c) / (2.0 * r))) : 0.0;
        w = positive_sweep(w);
      } else {
        w = positive_sweep(angle_of(c - p1) - a0);
      }
      preview_arc(painter, project, p1, r, a0, w, stroke);
      return;
    }
    case 3: {
      marker(painter, project(p0), stroke.color);
      marker(painter, project(p1), stroke.color);
      const double r = dist(c, p0);
      if (r == 0.0) return;
      const double a0 = angle_of(p0 - c);
      preview_arc(painter, project, c, r, a0, positive_sweep(angle_of(p1 - c) - a0), stroke);
      return;
    }
    default: {
      marker(painter, project(p0), stroke.color);
      marker(painter, project(p1), stroke.color);
      const auto arc = input::arc_through_three_points(p0, p1, c);
      if (!arc) {
        painter.line(project(p0), project(p1), stroke);
        painter.line(project(p1), project(c), stroke);
        return;
      }
      if (!(arc->radius > 0.0)) return;
      preview_arc(painter, project, arc->centre, arc->radius, arc->start, positive_sweep(arc->end - arc->start), stroke);
      return;
    }
  }
}

void draw_donut_preview(Painter& painter, const PreviewContext& ctx, Projector project, Stroke stroke) {
  const Vec2 c = ctx.cursor;
  const double ri = ctx.donut_inner_radius, ro = ctx.donut_outer_radius;
  const float zoom = ctx.view ? ctx.view->zoom : 1.0f;
  const float so = static_cast<float>(ro) * zoom, si = static_cast<float>(ri) * zoom;
  const int n = so <= 16.0f ? 24 : so <= 64.0f ? 48 : 64;
  const Rgba8 fill{stroke.color.r, stroke.color.g, stroke.color.b, 100};
  std::vector<Vec2f> outer, inner;
  outer.reserve(static_cast<std::size_t>(n));
  inner.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    const double a = kTwoPi * i / n;
    const Vec2 u{std::cos(a), std::sin(a)};
    outer.push_back(project(c + u * ro));
    inner.push_back(project(c + u * ri));
  }
  if (si >= 0.5f) {
    std::vector<core::paint::MeshVertex> verts;
    std::vector<std::uint32_t> idx;
    verts.reserve(2 * outer.size());
    for (std::size_t i = 0; i < outer.size(); ++i) {
      verts.push_back({outer[i], fill});
      verts.push_back({inner[i], fill});
    }
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(n); ++i) {
      const std::uint32_t j = (i + 1) % static_cast<std::uint32_t>(n);
      idx.insert(idx.end(), {2 * i, 2 * i + 1, 2 * j, 2 * i + 1, 2 * j + 1, 2 * j});
    }
    painter.triangles(verts, idx);
    painter.polyline(outer, /*closed=*/true, stroke);
    painter.polyline(inner, /*closed=*/true, {stroke.color.a == 0 ? 0.0f : 0.5f, stroke.color});
  } else {
    painter.path(outer, /*closed=*/true, fill, stroke);
  }
  const Vec2f k = project(c);
  painter.line({k.x - 4.0f, k.y}, {k.x + 4.0f, k.y}, stroke);
  painter.line({k.x, k.y - 4.0f}, {k.x, k.y + 4.0f}, stroke);
}

}  // namespace orvo::ui::viewport::paint
