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

  // The rectangle of the edge end points' x and y (NaN ignored); all zero without edges.
  void recompute_bounds() {
    if (edges.empty()) {
      bounds = {};
      return;
    }
    bounds = entities::Bounds2D::empty();
    for (const Segment3& s : edges) {
      bounds.add(s[0].xy());
      bounds.add(s[1].xy());
    }
  }

  bool operator==(const SolidMesh&) const = default;
};

}  // namespace orvo::cad::modeling
