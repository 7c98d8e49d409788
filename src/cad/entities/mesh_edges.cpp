#include <orvo/cad/entities/mesh_edges.hpp>

#include <orvo/cad/entities/geometry.hpp>

#include <algorithm>

namespace orvo::cad::entities {

Bounds2D mesh_bounds(const std::vector<Point2>& vertices) { return bounds_of_or_zero(vertices); }

void draw_edges(const std::vector<Edge2>& edges, core::paint::Painter& painter, const core::paint::ScreenMap& to_screen,
                core::paint::Rgba8 color, bool highlighted) {
  const core::paint::Stroke stroke =
      highlighted ? core::paint::Stroke{2.0f, core::paint::Rgba8{0, 150, 255, 255}} : core::paint::Stroke{1.0f, color};
  for (const auto& [a, b] : edges) painter.line(to_screen(a), to_screen(b), stroke);
}

bool edges_hit(const std::vector<Edge2>& edges, Point2 p, double t) {
  for (const auto& [a, b] : edges) {
    const Point2 d = b - a;
    const double len2 = d.length_squared();
    const Point2 q = len2 == 0.0 ? a : a + d * std::clamp((p - a).dot(d) / len2, 0.0, 1.0);
    if (within_square(q, p, t)) return true;
  }
  return false;
}

std::vector<SnapPoint> mesh_snap_points(const std::vector<Point2>& vertices) {
  std::vector<SnapPoint> out;
  for (std::size_t i = 0; i < std::min<std::size_t>(vertices.size(), 100); ++i) {
    out.push_back({SnapPointKind::Endpoint, vertices[i].x, vertices[i].y});
  }
  return out;
}

}  // namespace orvo::cad::entities
