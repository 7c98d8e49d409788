#include <orvo/cad/entities/subd_mesh.hpp>

#include <orvo/cad/entities/geometry.hpp>

namespace orvo::cad::entities {

template <class F>
void Mesh::for_each_edge(F&& f) const {
  const auto n = static_cast<std::int64_t>(mesh.vertices.size());
  const auto vertex = [&](std::int32_t i) -> std::optional<Point2> {
    if (i < 0 || i >= n) return std::nullopt;
    const tarsk::Point3D& v = mesh.vertices[static_cast<std::size_t>(i)];
    return Point2{v.x, v.y};
  };
  for (const tarsk::MeshFace& face : mesh.faces) {
    const auto& idx = face.vertex_indices;
    if (idx.size() == 1) {
      if (const auto a = vertex(idx[0])) f(*a, *a, true);
      continue;
    }
    for (std::size_t k = 0; k < idx.size(); ++k) {
      const auto a = vertex(idx[k]), b = vertex(idx[(k + 1) % idx.size()]);
      if (a && b) f(*a, *b, false);
    }
  }
}

Bounds2D Mesh::bounds() const {
  if (mesh.vertices.empty()) return Bounds2D{{0.0, 0.0}, {0.0, 0.0}};
  Bounds2D b = Bounds2D::empty();
  for (const tarsk::Point3D& v : mesh.vertices) b.add(Point2{v.x, v.y});
  return b;
}

void Mesh::draw(core::paint::Painter& painter, const core::paint::ScreenMap& to_screen, core::paint::Rgba8 color,
                bool highlighted) const {
  const core::paint::Stroke stroke = core::paint::entity_stroke(color, highlighted);
  for_each_edge([&](Point2 a, Point2 b, bool single) {
    if (!single) painter.line(to_screen(a), to_screen(b), stroke);
  });
}

bool Mesh::hit_test(Point2 p, double tolerance) const {
  bool hit = false;
  for_each_edge([&](Point2 a, Point2 b, bool) { hit = hit || segment_hit_square(p, a, b, tolerance); });
  return hit;
}

std::vector<SnapPoint> Mesh::snap_points() const {
  std::vector<SnapPoint> out;
  out.reserve(mesh.vertices.size());
  for (const tarsk::Point3D& v : mesh.vertices) out.push_back({SnapPointKind::Node, v.x, v.y});
  return out;
}

void Mesh::translate(double dx, double dy) {
  for_each_vertex([&](Point2 p) { return p + Point2{dx, dy}; });
}
void Mesh::rotate(Point2 base, double angle) {
  for_each_vertex([&](Point2 p) { return rotate_point(p, base, angle); });
}
void Mesh::scale(Point2 base, double factor) {
  for_each_vertex([&](Point2 p) { return scale_point(p, base, factor); });
}
void Mesh::mirror(Point2 p1, Point2 p2) {
  if ((p2 - p1).length_squared() < 1e-12) return;
  for_each_vertex([&](Point2 p) { return mirror_point(p, p1, p2); });
}

bool Mesh::crosses_window(Point2 min, Point2 max) const { return box_overlaps_window(bounds(), min, max); }
bool Mesh::inside_window(Point2 min, Point2 max) const { return box_inside_window(bounds(), min, max); }

}  // namespace orvo::cad::entities
