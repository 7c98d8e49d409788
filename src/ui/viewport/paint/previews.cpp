#include <orvo/ui/viewport/paint/previews.hpp>

#include <orvo/ui/viewport/input/shape_builders.hpp>
#include <orvo/ui/viewport/paint/screen_projection.hpp>

#include <orvo/cad/entities/arc.hpp>
#include <orvo/cad/entities/circle.hpp>
#include <orvo/core/document/document.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orvo::ui::viewport::paint {

namespace ent = cad::entities;
using core::paint::Rgba8;
using core::paint::Stroke;
using input::ViewportMode;
using kit::Vec2;

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2.0 * kPi;

double wrap_angle(double x) {
  double w = std::fmod(x, kTwoPi);
  if (w < 0.0) w += kTwoPi;
  if (w > kPi) w -= kTwoPi;
  return w;
}

double normalised(double a) {
  double w = std::fmod(a, kTwoPi);
  if (w < 0.0) w += kTwoPi;
  return w;
}

}  // namespace

void marker(Painter& painter, Vec2f at, Rgba8 colour, float radius) {
  painter.circle(at, radius, colour, {0.0f, Rgba8::clear()});
}

void ring(Painter& painter, Vec2f at, Rgba8 colour) { painter.circle(at, 4.0f, Rgba8::clear(), {1.0f, colour}); }

double positive_sweep(double w) { return w <= 0.0 ? w + kTwoPi : w; }

void preview_arc(Painter& painter, Projector project, Vec2 c, double r, double a0, double w, Stroke stroke) {
  const Vec2f sc = project(c), sx = project(c + Vec2{r, 0});
  const double s = std::hypot(static_cast<double>(sx.x - sc.x), static_cast<double>(sx.y - sc.y));
  const auto n = static_cast<std::uint32_t>(std::max(8.0, std::floor(std::clamp(0.5 * s, 16.0, 256.0) * w / kTwoPi)));
  const std::vector<Vec2> pts = arc_points(c, r, a0, a0 + w, n);
  for (std::size_t i = 0; i + 1 < pts.size(); ++i) painter.line(project(pts[i]), project(pts[i + 1]), stroke);
}

// The closed outline of a world circle: 32 to 96 points by its size on screen.
void circle_outline(Painter& painter, Projector project, Vec2 c, double r, Stroke stroke) {
  const Vec2f sc = project(c), sx = project(c + Vec2{r, 0}), sy = project(c + Vec2{0, r});
  const float s = std::max(std::hypot(sx.x - sc.x, sx.y - sc.y), std::hypot(sy.x - sc.x, sy.y - sc.y));
  const int n = static_cast<int>(std::floor(std::clamp(0.5f * s, 32.0f, 96.0f)));
  std::vector<Vec2f> pts;
  pts.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    const double a = kTwoPi * i / n;
    pts.push_back(project(c + Vec2{r * std::cos(a), r * std::sin(a)}));
  }
  if (stroke.color.a == 0 || !(stroke.width > 0.0f)) stroke.width = 0.0f;
  painter.polyline(pts, /*closed=*/true, stroke);
}

namespace {

void draw_rectangle_preview(Painter& painter, const PreviewContext& ctx, Projector project, Stroke stroke) {
  if (ctx.points.empty()) return;
  const Vec2 p0 = ctx.points[0], c = ctx.cursor;
  const Vec2f corners[4] = {project(p0), project({c.x, p0.y}), project(c), project({p0.x, c.y})};
  painter.polyline(corners, /*closed=*/true, {stroke.color.a == 0 ? 0.0f : 1.0f, stroke.color});
  marker(painter, corners[0], stroke.color);
}

// The rotated ellipse of centre e, half axes h and q h, as a closed outline of 32 to 256 segments.
void ellipse_outline(Painter& painter, Projector project, Vec2 e, Vec2 axis_end, double h, double q, double theta,
                     Stroke stroke) {
  const Vec2f se = project(e), sa = project(axis_end);
  const float s = std::hypot(sa.x - se.x, sa.y - se.y);
  const int n = static_cast<int>(std::floor(std::clamp(0.5f * s, 32.0f, 256.0f)));
  const double c = std::cos(theta), sn = std::sin(theta);
  Vec2f prev{};
  for (int i = 0; i <= n; ++i) {
    const double t = kTwoPi * i / n;
    const double x = h * std::cos(t), y = q * h * std::sin(t);
    const Vec2f next = project(e + Vec2{c * x - sn * y, sn * x + c * y});
    if (i > 0) painter.line(prev, next, stroke);
    prev = next;
  }
}

void draw_ellipse_preview(Painter& painter, const PreviewContext& ctx, Projector project, Stroke stroke) {
  const Vec2 c = ctx.cursor;
  const Stroke thin{0.5f, stroke.color};
  if (ctx.points.size() == 1) {
    const Vec2 p0 = ctx.points[0];
    const Vec2f s0 = project(p0), sc = project(c);
    painter.line(s0, sc, stroke);
    if (ctx.ellipse_method == 1) {
      ring(painter, s0, stroke.color);
    } else {
      marker(painter, s0, stroke.color);
      ring(painter, {(s0.x + sc.x) * 0.5f, (s0.y + sc.y) * 0.5f}, stroke.color);
    }
    return;
  }
  if (ctx.points.size() != 2) return;
  const Vec2 p0 = ctx.points[0], p1 = ctx.points[1];
  const double theta = std::atan2(p1.y - p0.y, p1.x - p0.x);
  if (ctx.ellipse_method == 1) {
    ring(painter, project(p0), stroke.color);
    marker(painter, project(p1), stroke.color);
    const double h = std::hypot(p1.x - p0.x, p1.y - p0.y);
    if (h != 0.0) {
      const double q = std::max(std::hypot(c.x - p0.x, c.y - p0.y) / h, 0.001);
      ellipse_outline(painter, project, p0, p1, h, q, theta, stroke);
    }
  } else {
    const Vec2 m = (p0 + p1) * 0.5;
    marker(painter, project(p0), stroke.color);
    marker(painter, project(p1), stroke.color);
    ring(painter, project(m), stroke.color);
    const double h = std::hypot(p1.x - m.x, p1.y - m.y);
    const Vec2 axis = p1 - p0;
    const double len = std::hypot(axis.x, axis.y);
    const double other = len < 1e-10 ? std::hypot(c.x - p0.x, c.y - p0.y)
                                     : std::abs((c.x - p0.x) * axis.y - (c.y - p0.y) * axis.x) / len;
    if (h != 0.0) ellipse_outline(painter, project, m, p1, h, std::max(other / h, 0.001), theta, stroke);
  }
  painter.line(project(p0), project(p1), thin);
}

void draw_point_preview(Painter& painter, const PreviewContext& ctx, Projector project, Stroke stroke) {
  const Vec2f k = project(ctx.cursor);
  painter.line({k.x - 5.0f, k.y}, {k.x + 5.0f, k.y}, stroke);
  painter.line({k.x, k.y - 5.0f}, {k.x, k.y + 5.0f}, stroke);
  painter.circle(k, 2.0f, stroke.color, {0.0f, Rgba8::clear()});
}

void draw_text_preview(Painter& painter, const PreviewContext& ctx, Projector project, Stroke stroke) {
  const Vec2f k = project(ctx.cursor);
  painter.line({k.x - 8.0f, k.y}, {k.x + 8.0f, k.y}, stroke);
  painter.line({k.x, k.y - 8.0f}, {k.x, k.y + 8.0f}, stroke);
  painter.text({k.x + 12.0f, k.y - 12.0f}, core::paint::Anchor::BottomLeft, "A", {"", 10.0f, 0.0f}, stroke.color);
}

void draw_polygon_preview(Painter& painter, const PreviewContext& ctx, Projector project, Stroke stroke) {
  if (ctx.points.empty()) return;
  const Vec2 p0 = ctx.points[0], c = ctx.cursor;
  if (const auto v = input::polygon_vertices(ctx.polygon_method, p0, c, ctx.polygon_sides)) {
    for (std::size_t i = 0; i < v->size(); ++i) painter.line(project((*v)[i]), project((*v)[(i + 1) % v->size()]), stroke);
  }
  if (ctx.polygon_method == 2) {
    painter.line(project(p0), project(c), stroke);
    marker(painter, project(p0), stroke.color);
    return;
  }
  const double r = std::hypot(c.x - p0.x, c.y - p0.y);
  if (r > 1e-10) circle_outline(painter, project, p0, r, {0.5f, stroke.color});
  marker(painter, project(p0), stroke.color);
  painter.line(project(p0), project(c), {0.5f, stroke.color});
}

void draw_deferred_tangent(Painter& painter, const PreviewContext& ctx, const core::document::Document* doc,
                           Projector project, Stroke stroke, Rgba8 guide) {
  if (!ctx.deferred_tangent_entity || !doc) return;
  const ent::Entity* e = doc->entity(*ctx.deferred_tangent_entity);
  if (!e) return;
  const std::optional<TangentPoint> t = curve_tangent_point(*e, ctx.raw_cursor, ctx.deferred_tangent_angle, ctx.raw_cursor);
  if (!t) return;
  const Vec2f s = project(t->point);
  if (!ctx.points.empty()) painter.line(project(ctx.points.back()), s, stroke);
  painter.circle(s, 5.0f, guide, {0.0f, Rgba8::clear()});
  painter.circle(s, 5.0f, Rgba8::clear(), {1.0f, guide});
  painter.text({s.x + 10.0f, s.y - 10.0f}, core::paint::Anchor::MiddleLeft, "TAN", {"", 10.0f, 0.0f}, guide);
}

bool shows_without_points(ViewportMode m) {
  const auto v = static_cast<int>(m);
  return v == 9 || v == 10 || v == 12 || (v >= 13 && v <= 21) || v == 24 || v == 25 || v == 26 ||
         (v >= 30 && v <= 34) || v == 36 || v == 39 || v == 56 || v == 57 || v == 58;
}

}  // namespace

std::optional<TangentPoint> curve_tangent_point(const ent::Entity& curve, Vec2 from, std::optional<double> reference,
                                                Vec2 cursor) {
  Vec2 o;
  double r = 0.0;
  std::optional<std::pair<double, double>> span;
  if (const auto* c = ent::entity_cast<ent::Circle>(curve)) {
    o = c->center;
    r = c->radius;
  } else if (const auto* a = ent::entity_cast<ent::Arc>(curve)) {
    o = a->center;
    r = a->radius;
    span = std::pair{normalised(a->start_angle), normalised(a->end_angle)};
  } else {
    return std::nullopt;
  }
  const Vec2 m = o - from;
  const double u = std::hypot(m.x, m.y);
  if (r + 1e-4 >= u) return std::nullopt;
  const double g = std::atan2(m.y, m.x) + kPi, a = std::acos(r / u);
  const double t1 = g + a, t2 = g - a;
  const Vec2 p1 = o + Vec2{r * std::cos(t1), r * std::sin(t1)}, p2 = o + Vec2{r * std::cos(t2), r * std::sin(t2)};
  const auto d = [&](double t) { return std::abs(wrap_angle(t - *reference)); };
  const auto dist = [&](Vec2 p) { return std::hypot(cursor.x - p.x, cursor.y - p.y); };
  if (!span) {
    if (reference) return d(t2) > d(t1) ? TangentPoint{p1, t1} : TangentPoint{p2, t2};
    return dist(p1) < dist(p2) ? TangentPoint{p1, t1} : TangentPoint{p2, t2};
  }
  const auto on_arc = [&](Vec2 p) {
    const double x = normalised(std::atan2(p.y - o.y, p.x - o.x));
    const auto [s, e] = *span;
    return s <= e ? (s <= x && x <= e) : (x >= s || x <= e);
  };
  const bool on1 = on_arc(p1), on2 = on_arc(p2);
  if (!on1 && !on2) return std::nullopt;
  if (reference) {
    if (d(t2) > d(t1)) return on1 ? TangentPoint{p1, t1} : TangentPoint{p2, t2};
    return on2 ? TangentPoint{p2, t2} : TangentPoint{p1, t1};
  }
  if (on1 && on2) return dist(p2) > dist(p1) ? TangentPoint{p1, t1} : TangentPoint{p2, t2};
  return on1 ? TangentPoint{p1, t1} : TangentPoint{p2, t2};
}

void draw_polyline_preview(Painter& painter, const PreviewContext& ctx, Projector project, Stroke stroke) {
  const auto& v = ctx.polyline_vertices;
  if (v.empty()) return;
  for (std::size_t k = 0; k + 1 < v.size(); ++k) {
    const Vec2 a{v[k].x, v[k].y}, b{v[k + 1].x, v[k + 1].y};
    if (std::abs(v[k].bulge) > 1e-10) {
      draw_bulge_segment(painter, project, a, b, v[k].bulge, stroke);
    } else {
      painter.line(project(a), project(b), stroke);
    }
  }
  const Vec2 last{v.back().x, v.back().y}, c = ctx.cursor;
  if (!ctx.polyline_arc_mode) {
    painter.line(project(last), project(c), stroke);
  } else {
    double b = 0.414;
    if (ctx.arc_tangent_angle) {
      if (std::hypot(c.x - last.x, c.y - last.y) < 1e-10) {
        b = 0.0;
      } else {
        double delta = std::atan2(c.y - last.y, c.x - last.x) - *ctx.arc_tangent_angle;
        while (delta > kPi) delta -= kTwoPi;
        while (delta < -kPi) delta += kTwoPi;
        b = std::clamp(std::tan(delta / 2.0), -10.0, 10.0);
      }
    }
    draw_bulge_segment(painter, project, last, c, b, stroke);
  }
  for (const ent::PolylineVertex& p : v) marker(painter, project({p.x, p.y}), stroke.color);
}

void draw_command_preview(Painter& painter, const PreviewContext& ctx, const core::document::Document* doc) {
  if (!ctx.view) return;
  const ColourScheme scheme = ColourScheme::for_background(ctx.dark_background);
  const Stroke stroke{1.0f, scheme.preview};
  const auto project = [&](Vec2 w) { return project_narrowed(*ctx.view, w, ctx.pane_centre); };
  if (ctx.deferred_snap_kind == 6) {
    draw_deferred_tangent(painter, ctx, doc, project, stroke, scheme.guide);
    return;
  }
  const auto m = static_cast<int>(ctx.mode);
  if (m < 3 || m > 58) return;
  if (ctx.points.empty() && !shows_without_points(ctx.mode)) return;
  switch (ctx.mode) {
    case ViewportMode::DrawLine: {
      LinePreviewInput line;
      line.points = ctx.points;
      line.cursor = ctx.cursor;
      line.locked_angle = ctx.locked_angle;
      line.typed_length = ctx.typed_length;
      line.arc_mode = ctx.line_arc_mode;
      line.zoom = ctx.view->zoom;
      draw_line_preview(painter, line, project, scheme);
      return;
    }
    case ViewportMode::DrawPolyline:
      draw_polyline_preview(painter, ctx, project, stroke);
      return;
    case ViewportMode::DrawCircle:
      draw_circle_preview(painter, ctx, project, stroke, scheme.guide);
      return;
    case ViewportMode::DrawArc:
      draw_arc_preview(painter, ctx, project, stroke);
      return;
    case ViewportMode::DrawDonut:
      draw_donut_preview(painter, ctx, project, stroke);
      return;
    case ViewportMode::DrawDimLinear:
    case ViewportMode::DrawDimAligned:
    case ViewportMode::DrawDimRadius:
    case ViewportMode::DrawDimDiameter:
    case ViewportMode::DrawDimBaseline:
    case ViewportMode::DrawDimContinue:
    case ViewportMode::DrawDimAngular:
    case ViewportMode::DrawDimArcLength:
    case ViewportMode::DrawDimOrdinate:
    case ViewportMode::DrawDimJogged:
      draw_dimension_preview(painter, ctx, project, stroke, doc);
      return;
    case ViewportMode::DrawSpline:
    case ViewportMode::DrawLeader:
    case ViewportMode::DrawMLine:
    case ViewportMode::MeasureDistance:
    case ViewportMode::DrawWipeout:
    case ViewportMode::ImageClipBoundary:
    case ViewportMode::ZoomRealtime:
    case ViewportMode::PlaceImage:
    case ViewportMode::PlaceTable:
      draw_path_preview(painter, ctx, project, scheme);
      return;
    case ViewportMode::MoveEntities:
    case ViewportMode::CopyEntities:
    case ViewportMode::StretchEntities:
    case ViewportMode::RotateEntities:
    case ViewportMode::ScaleEntities:
    case ViewportMode::MirrorEntities:
      draw_modify_preview(painter, ctx, project, scheme, doc);
      return;
    case ViewportMode::DrawRectangle:
      draw_rectangle_preview(painter, ctx, project, stroke);
      return;
    case ViewportMode::DrawEllipse:
      draw_ellipse_preview(painter, ctx, project, stroke);
      return;
    case ViewportMode::DrawPoint:
      draw_point_preview(painter, ctx, project, stroke);
      return;
    case ViewportMode::DrawText:
      draw_text_preview(painter, ctx, project, stroke);
      return;
    case ViewportMode::DrawPolygon:
      draw_polygon_preview(painter, ctx, project, stroke);
      return;
    default:
      // The other modes' previews are not drawn yet.
      return;
  }
}

}  // namespace orvo::ui::viewport::paint
