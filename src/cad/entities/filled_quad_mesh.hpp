#pragma once
// Small triangle meshes for filled three- and four-cornered entities (solids, traces, filled
// faces), in the GUI mesh form. Vertices are made relative to the world-mesh origin before they
// are narrowed to floats, so they keep their precision far from the drawing's zero point.

#include <orvo/cad/entities/bounds.hpp>
#include <orvo/core/paint/painter.hpp>

#include <cstdint>
#include <vector>

namespace orvo::cad::entities {

struct FilledMesh {
  std::vector<std::uint32_t> indices;
  std::vector<core::paint::MeshVertex> vertices;  // texture coordinates are all (0, 0): colour alone shows
  core::paint::TextureId texture;                  // 0: the default white texture
  bool operator==(const FilledMesh&) const = default;
};

// Appends one mesh of p1, p2, p3 (indices 0, 1, 2) and, when p4 differs from p3 by more than
// 1e-6 in x or y, p4 as a second triangle (0, 2, 3). `origin` is the building thread's world-mesh
// origin.
void push_filled_quad_mesh(Point2 p1, Point2 p2, Point2 p3, Point2 p4, core::paint::Rgba8 color, Point2 origin,
                           std::vector<FilledMesh>& meshes);

}  // namespace orvo::cad::entities
