#pragma once
// The display mesh of a solid: edge segments for the wireframe, triangles for shading, the
// tessellation notes, and the plan bounds (x and y only). Kernel-backed solids and the display
// data decoded from ACIS streams share it.

#include <orvo/cad/entities/bounds.hpp>

#include <kit/vec.hpp>

#include <array>
#include <string>
#include <vector>

namespace orvo::cad::modeling {

using Segment3 = std::array<kit::Vec3, 2>;
using Triangle3 = std::array<kit::Vec3, 3>;

struct SolidMesh {
  std::vector<Segment3> edges;
  std::vector<Triangle3> triangles;
  std::vector<std::string> notes;
  entities::Bounds2D bounds{};  // all zero when there are no edges

  // The rectangle of the edge end points' x and y (NaN ignored). A mesh of triangles alone (an
  // ACIS body of plane faces meshed without edge lines) takes its triangles' rectangle, so that
  // it stays selectable after a move; with neither the bounds are all zero.
  void recompute_bounds() {
    if (edges.empty() && triangles.empty()) {
      bounds = {};
      return;
    }
    bounds = entities::Bounds2D::empty();
    for (const Segment3& s : edges) {
      bounds.add(s[0].xy());
      bounds.add(s[1].xy());
    }
    if (!edges.empty()) return;
    for (const Triangle3& t : triangles) {
      for (const kit::Vec3& p : t) bounds.add(p.xy());
    }
  }

  bool operator==(const SolidMesh&) const = default;
};

}  // namespace orvo::cad::modeling
