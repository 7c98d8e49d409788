#include <orvo/cad/entities/polyface_mesh.hpp>

#include <orvo/cad/entities/geometry.hpp>

#include <cstdlib>

namespace orvo::cad::entities {

PolyfaceMesh::PolyfaceMesh(EntityId id, std::vector<Point2> points, std::vector<std::vector<std::int16_t>> face_list)
    : vertices(std::move(points)), faces(std::move(face_list)) {
  id_ = id;
  elevations.assign(vertices.size(), 0.0);
  rebuild();
}

std::vector<Edge2> PolyfaceMesh::build_edges(const std::vector<Point2>& vertices,
                                             const std::vector<std::vector<std::int16_t>>& faces) {
  std::vector<Edge2> out;
  for (const auto& face : faces) {
    struct Kept {
      std::size_t index;
      bool visible;
    };
    std::vector<Kept> kept;
    for (std::size_t j = 0; j < face.size() && j < 4; ++j) {
      if (face[j] == 0) continue;
      kept.push_back({static_cast<std::size_t>(std::abs(static_cast<int>(face[j])) - 1), face[j] > 0});
    }
    if (kept.size() < 2) continue;
    for (std::size_t j = 0; j < kept.size(); ++j) {
      const Kept& a = kept[j];
      const Kept& b = kept[(j + 1) % kept.size()];
      if (a.visible && a.index < vertices.size() && b.index < vertices.size()) {
        out.emplace_back(vertices[a.index], vertices[b.index]);
      }
    }
  }
  return out;
}

void PolyfaceMesh::rebuild() {
  edges = build_edges(vertices, faces);
  stored_bounds = mesh_bounds(vertices);
}

bool PolyfaceMesh::move_grip(std::size_t index, Point2 to) {
  if (index >= vertices.size()) return false;
  vertices[index] = to;
  return true;
}

void PolyfaceMesh::translate(double dx, double dy) {
  for (Point2& v : vertices) v += Point2{dx, dy};
  rebuild();
}
void PolyfaceMesh::rotate(Point2 base, double angle) {
  for (Point2& v : vertices) v = rotate_point(v, base, angle);
  rebuild();
}
void PolyfaceMesh::scale(Point2 base, double factor) {
  for (Point2& v : vertices) v = scale_point(v, base, factor);
  rebuild();
}
void PolyfaceMesh::mirror(Point2 p1, Point2 p2) {
  for (Point2& v : vertices) v = mirror_point(v, p1, p2);
  rebuild();
}

bool PolyfaceMesh::crosses_window(Point2 min, Point2 max) const { return box_overlaps_window(stored_bounds, min, max); }
bool PolyfaceMesh::inside_window(Point2 min, Point2 max) const { return box_inside_window(stored_bounds, min, max); }

}  // namespace orvo::cad::entities
