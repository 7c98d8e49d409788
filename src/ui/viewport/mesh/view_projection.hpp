#pragma once
// The camera-relative world-to-clip matrix of the world mesh's 3D path, computed in double
// precision and stored as f32 (column-major, as the shader's view_proj). The top view
// (azimuth -pi/2, elevation pi/2) reproduces the 2D path.

#include <array>

namespace orvo::ui::viewport::mesh {

struct ViewProjectionInput {
  double azimuth = 0.0, elevation = 0.0;  // radians
  double twist_cos = 1.0, twist_sin = 0.0;
  double viewport_cx = 0.0, viewport_cy = 0.0;  // logical points from the target's top-left
  double target_height = 0.0;                   // z of the view centre
  double camera_distance = 1000.0;
  double zoom = 1.0;  // logical points per world unit
  bool perspective = false;
  double width = 1.0, height = 1.0;  // target size in logical points
};

// Column-major 4x4: clip = M * (dx, dy, z, 1) with (dx, dy) the offset from the view centre.
std::array<float, 16> build_view_proj(const ViewProjectionInput& in);

}  // namespace orvo::ui::viewport::mesh
