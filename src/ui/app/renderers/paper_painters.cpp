#include <orvo/ui/app/renderers/paper_painters.hpp>

#include <orvo/ui/app/renderers/screen_primitives.hpp>
#include <orvo/ui/viewport/blocks/screen_primitives.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace orvo::ui::app::renderers {

namespace {

namespace ent = cad::entities;
namespace paint = core::paint;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

Rgba8 grip_colour(bool dark) { return dark ? Rgba8{0, 100, 200, 255} : Rgba8{0, 70, 150, 255}; }

void grip_square(Painter& painter, kit::Vec2f at, bool dark) {
  painter.rect({{at.x - 3, at.y - 3}, {at.x + 3, at.y + 3}}, grip_colour(dark), paint::Stroke{0.0f, Rgba8::clear()});
}

paint::Stroke hairline(Rgba8 colour) { return {colour == Rgba8::clear() ? 0.0f : 1.0f, colour}; }

}  // namespace

kit::Vec2f PaperPane::project(kit::Vec2 p) const { return world_to_screen_at(*view, screen_centre, p.x, p.y); }

void draw_paper_arc(Painter& painter, const PaperPane& pane, const ent::Arc& arc, Rgba8 colour, float width,
                    const core::document::DashPattern* pattern, double dash_scale) {
  const kit::Vec2f c = pane.project(arc.center);
  const float r = static_cast<float>(arc.radius * pane.zoom());
  const float a0 = static_cast<float>(arc.start_angle);
  float sweep = static_cast<float>(arc.end_angle) - a0;
  if (!(sweep > 0.0f)) sweep += static_cast<float>(kTwoPi);
  const float length = r * sweep;
  const int chords = length <= 20.0f ? 8 : length <= 80.0f ? 16 : length <= 300.0f ? 32 : 48;
  std::vector<kit::Vec2f> pts;
  for (int i = 0; i <= chords; ++i) {
    const float a = a0 + sweep * static_cast<float>(i) / static_cast<float>(chords);
    pts.push_back({c.x + r * std::cos(a), c.y - r * std::sin(a)});
  }
  if (!pattern || pattern->segments.empty()) {
    painter.polyline(pts, false, paint::Stroke{width, colour});
    return;
  }
  for (std::size_t i = 1; i < pts.size(); ++i) {
    paint_screen_segment(painter, pts[i - 1], pts[i], colour, width, pattern, pane.zoom(), static_cast<float>(dash_scale));
  }
}

void draw_paper_point(Painter& painter, const PaperPane& pane, kit::Vec2 at, Rgba8 colour, std::int16_t point_mode,
                      double point_size) {
  double size = 5.0;
  if (std::isnan(point_size)) {
    size = 2.0;
  } else if (point_size > 0.0) {
    size = point_size * pane.zoom();
  } else if (point_size < 0.0) {
    size = std::abs(point_size) * 0.5;
  }
  const kit::Vec2f p = pane.project(at);
  viewport::blocks::paint_point_marker(painter, p.x, p.y, colour, static_cast<float>(std::max(size, 2.0)),
                                       static_cast<std::uint16_t>(std::max<std::int16_t>(point_mode, 0)));
}

void draw_paper_solid(Painter& painter, const PaperPane& pane, const ent::QuadCorners& q, Rgba8 colour) {
  viewport::blocks::fill_solid_quad(painter, pane.project(q.corner1), pane.project(q.corner2), pane.project(q.corner3),
                                    pane.project(q.corner4), colour);
}

void draw_paper_face3d(Painter& painter, const PaperPane& pane, const ent::Face3D& f, Rgba8 colour, bool selected) {
  const auto close = [](kit::Vec3 a, kit::Vec3 b) {
    return std::abs(a.x - b.x) < 1e-10 && std::abs(a.y - b.y) < 1e-10 && std::abs(a.z - b.z) < 1e-10;
  };
  const bool triangle = close(f.corner3, f.corner4);
  const std::array<kit::Vec2f, 4> p{pane.project({f.corner1.x, f.corner1.y}), pane.project({f.corner2.x, f.corner2.y}),
                                    pane.project({f.corner3.x, f.corner3.y}), pane.project({f.corner4.x, f.corner4.y})};
  const std::size_t corners = triangle ? 3 : 4;
  for (std::size_t i = 0; i < corners; ++i) {
    if ((f.edge_flags & (1u << i)) == 0) painter.line(p[i], p[(i + 1) % corners], paint::Stroke{1.0f, colour});
  }
  if (selected) {
    for (std::size_t i = 0; i < corners; ++i) grip_square(painter, p[i], pane.dark);
  }
}

void draw_paper_mesh(Painter& painter, const PaperPane& pane, std::span<const ent::Point2> vertices,
                     std::span<const ent::Edge2> edges, Rgba8 colour, float width, bool selected) {
  const paint::Stroke stroke{width, colour};
  const std::size_t n = vertices.size();
  if (edges.size() > 50 && n > 0) {
    // A mesh shrunk to a few pixels: its box instead of thousands of edges.
    std::vector<std::size_t> sample;
    if (n > 8) {
      sample = {0, n / 4, n / 2, 3 * n / 4, n - 1};
    } else {
      for (std::size_t i = 0; i < n; ++i) sample.push_back(i);
    }
    kit::Vec2f lo = pane.project(vertices[sample[0]]), hi = lo;
    for (const std::size_t i : sample) {
      const kit::Vec2f q = pane.project(vertices[i]);
      lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)};
      hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
    }
    if (static_cast<double>(edges.size()) / 2.0 > static_cast<double>(hi.x - lo.x) * static_cast<double>(hi.y - lo.y)) {
      painter.rect({lo, hi}, Rgba8::clear(), stroke);
      return;
    }
  }
  for (const auto& [a, b] : edges) painter.line(pane.project(a), pane.project(b), stroke);
  if (selected) {
    for (const ent::Point2 v : vertices) grip_square(painter, pane.project(v), pane.dark);
  }
}

void draw_paper_ellipse(Painter& painter, const PaperPane& pane, const ent::Ellipse& e, Rgba8 colour, float width,
                        const core::document::DashPattern* pattern, double dash_scale) {
  const float a = static_cast<float>(std::hypot(e.major_axis.x, e.major_axis.y));
  const float b = static_cast<float>(e.ratio) * a;
  const float theta = static_cast<float>(std::atan2(e.major_axis.y, e.major_axis.x));
  const bool full = std::abs(std::abs(e.end_param - e.start_param) - kTwoPi) < 0.001;
  double start = 0.0, sweep = kTwoPi;
  if (!full) {
    start = e.start_param;
    sweep = e.end_param - e.start_param;
    if (!(sweep > 0.0)) sweep += kTwoPi;
  }
  const float zoom = pane.zoom();
  const int m = static_cast<int>(std::trunc(std::clamp(std::max(zoom * a, zoom * b) * 0.5f, 32.0f, 128.0f)));
  std::vector<kit::Vec2f> pts;
  pts.reserve(static_cast<std::size_t>(m) + 1);
  const float ct = std::cos(theta), st = std::sin(theta);
  for (int i = 0; i <= m; ++i) {
    const float t = static_cast<float>(start + sweep * i / m);
    const float x = static_cast<float>(e.center.x) + a * std::cos(t) * ct - b * std::sin(t) * st;
    const float y = static_cast<float>(e.center.y) + a * std::cos(t) * st + b * std::sin(t) * ct;
    pts.push_back(pane.project({x, y}));
  }
  if (full) pts.push_back(pts.front());
  const bool dashed = pattern && !pattern->segments.empty();
  for (std::size_t i = 1; i < pts.size(); ++i) {
    if (dashed) {
      paint_screen_segment(painter, pts[i - 1], pts[i], colour, width, pattern, zoom, static_cast<float>(dash_scale));
    } else {
      painter.line(pts[i - 1], pts[i], paint::Stroke{width, colour});
    }
  }
}

void draw_paper_shape(Painter& painter, const PaperPane& pane, const ent::Shape& shape, Rgba8 colour, bool selected) {
  const kit::Vec2f p = pane.project(shape.insertion);
  const kit::Vec2f q = pane.project({shape.insertion.x + shape.size, shape.insertion.y});
  const float h = std::max(std::abs(q.x - p.x), 6.0f);
  const std::optional<std::vector<ent::Stroke2>> strokes = shape.strokes();
  if (!strokes) {
    const std::array<kit::Vec2f, 4> diamond{kit::Vec2f{p.x, p.y - h / 2}, kit::Vec2f{p.x + h / 2, p.y},
                                            kit::Vec2f{p.x, p.y + h / 2}, kit::Vec2f{p.x - h / 2, p.y}};
    painter.path(diamond, true, Rgba8::clear(), hairline(colour));
    if (h > 15.0f) painter.text({p.x, p.y + h / 2 + 2}, paint::Anchor::TopCenter, shape.name, paint::FontSpec{{}, 10.0f, 0.0f}, colour);
    if (selected) grip_square(painter, p, pane.dark);
    return;
  }
  bool any = false;
  for (const ent::Stroke2& s : *strokes) {
    if (s.size() < 2) continue;
    any = true;
    std::vector<kit::Vec2f> pts;
    for (const ent::Point2 w : s) pts.push_back(pane.project(w));
    painter.path(pts, false, Rgba8::clear(), hairline(colour));
  }
  if (any && selected) grip_square(painter, p, pane.dark);
}

void draw_paper_attrib(Painter& painter, const PaperPane& pane, const ent::Attrib& attrib, Rgba8 colour, bool selected) {
  with_screen_mapping(painter, *pane.view, pane.screen_centre, [&](Painter& p, const PointMapping& mapping) {
    attrib.draw(p, mapping.screen_map(), colour, selected);
  });
}

}  // namespace orvo::ui::app::renderers
