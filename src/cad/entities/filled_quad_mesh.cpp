#include <orvo/cad/entities/filled_quad_mesh.hpp>

#include <cmath>
#include <utility>

namespace orvo::cad::entities {

namespace {

constexpr double kSameCorner = 1e-6;  // world units per axis: closer fourth corners make a triangle

core::paint::MeshVertex vertex(Point2 p, Point2 origin, core::paint::Rgba8 color) {
  // Subtract in doubles first; only the small offset is narrowed.
  return {{static_cast<float>(p.x - origin.x), static_cast<float>(p.y - origin.y)}, color};
}

}  // namespace

void push_filled_quad_mesh(Point2 p1, Point2 p2, Point2 p3, Point2 p4, core::paint::Rgba8 color, Point2 origin,
                           std::vector<FilledMesh>& meshes) {
  FilledMesh mesh;
  mesh.vertices = {vertex(p1, origin, color), vertex(p2, origin, color), vertex(p3, origin, color)};
  mesh.indices = {0, 1, 2};
  if (std::abs(p4.x - p3.x) > kSameCorner || std::abs(p4.y - p3.y) > kSameCorner) {
    mesh.vertices.push_back(vertex(p4, origin, color));
    mesh.indices.insert(mesh.indices.end(), {0, 2, 3});
  }
  meshes.push_back(std::move(mesh));
}

}  // namespace orvo::cad::entities
