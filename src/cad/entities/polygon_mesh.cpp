#include <orvo/cad/entities/polygon_mesh.hpp>

#include <orvo/cad/entities/geometry.hpp>

#include <kit/num.hpp>

namespace orvo::cad::entities {

PolygonMesh::PolygonMesh(EntityId id, std::uint64_t m, std::uint64_t n, std::vector<Point2> points, bool close_m,
                         bool close_n)
    : m_count(m), n_count(n), vertices(std::move(points)), closed_m(close_m), closed_n(close_n) {
  id_ = id;
  elevations.assign(vertices.size(), 0.0);
  rebuild();
}

std::vector<Edge2> PolygonMesh::build_edges(std::uint64_t m, std::uint64_t n, const std::vector<Point2>& v,
                                            bool closed_m, bool closed_n) {
  std::vector<Edge2> out;
  // Counts come from files: a grid larger than the vertex list (or than an index can hold) has
  // no edges.
  const auto cells = kit::checked_mul<std::uint64_t>(m, n);
  if (!cells || v.size() < *cells) return out;
  const auto at = [&](std::uint64_t i) { return v[static_cast<std::size_t>(i)]; };
  if (n > 0 && (m >= 2 || (closed_m && m >= 1))) {
    for (std::uint64_t r = 0; r < n; ++r) {
      for (std::uint64_t j = 1; j < m; ++j) out.emplace_back(at(r * m + j - 1), at(r * m + j));
      if (closed_m) out.emplace_back(at(r * m + m - 1), at(r * m));
    }
  }
  if (m > 0 && (n >= 2 || (closed_n && n >= 1))) {
    for (std::uint64_t c = 0; c < m; ++c) {
      for (std::uint64_t k = 1; k < n; ++k) out.emplace_back(at((k - 1) * m + c), at(k * m + c));
      if (closed_n) out.emplace_back(at((n - 1) * m + c), at(c));
    }
  }
  return out;
}

void PolygonMesh::rebuild() {
  edges = build_edges(m_count, n_count, vertices, closed_m, closed_n);
  stored_bounds = mesh_bounds(vertices);
}

bool PolygonMesh::move_grip(std::size_t index, Point2 to) {
  if (index >= vertices.size()) return false;
  vertices[index] = to;
  return true;
}

void PolygonMesh::translate(double dx, double dy) {
  for (Point2& p : vertices) p += Point2{dx, dy};
  rebuild();
}
void PolygonMesh::rotate(Point2 base, double angle) {
  for (Point2& p : vertices) p = rotate_point(p, base, angle);
  rebuild();
}
void PolygonMesh::scale(Point2 base, double factor) {
  for (Point2& p : vertices) p = scale_point(p, base, factor);
  rebuild();
}
void PolygonMesh::mirror(Point2 p1, Point2 p2) {
  for (Point2& p : vertices) p = mirror_point(p, p1, p2);
  rebuild();
}

bool PolygonMesh::crosses_window(Point2 min, Point2 max) const { return box_overlaps_window(stored_bounds, min, max); }
bool PolygonMesh::inside_window(Point2 min, Point2 max) const { return box_inside_window(stored_bounds, min, max); }

}  // namespace orvo::cad::entities
