#include <orvo/ui/viewport/mesh/view_projection.hpp>

#include <algorithm>
#include <cmath>

namespace orvo::ui::viewport::mesh {

std::array<float, 16> build_view_proj(const ViewProjectionInput& in) {
  const double a = in.azimuth, b = in.elevation;
  const double right[3] = {-std::sin(a), std::cos(a), 0.0};
  const double up[3] = {-std::cos(a) * std::sin(b), -std::sin(a) * std::sin(b), std::cos(b)};
  const double n[3] = {std::cos(a) * std::cos(b), std::sin(a) * std::cos(b), std::sin(b)};
  const double c = in.twist_cos, s = in.twist_sin;
  double R[3], U[3];
  for (int i = 0; i < 3; ++i) {
    R[i] = right[i] * c - up[i] * s;
    U[i] = up[i] * c + right[i] * s;
  }
  const double w = std::max(in.width, 1.0), h = std::max(in.height, 1.0), z = std::max(in.zoom, 1e-9);
  const double sx = 2.0 * z / w, sy = 2.0 * z / h;
  const double range = 8.0 * (w / z + h / z);
  const double cz = in.target_height;
  // Rows of the matrix (applied to (dx, dy, z, 1)).
  double rows[4][4] = {
      {sx * R[0], sx * R[1], sx * R[2], -sx * cz * R[2] + (2.0 * in.viewport_cx / w - 1.0)},
      {sy * U[0], sy * U[1], sy * U[2], -sy * cz * U[2] + (1.0 - 2.0 * in.viewport_cy / h)},
      {-n[0] / range, -n[1] / range, -n[2] / range, 0.5 + cz * n[2] / range},
      {0.0, 0.0, 0.0, 1.0},
  };
  if (in.perspective) {
    const double d = std::max(in.camera_distance, 1e-6);
    rows[3][0] = -n[0] / d;
    rows[3][1] = -n[1] / d;
    rows[3][2] = -n[2] / d;
    rows[3][3] = 1.0 + cz * n[2] / d;
  }
  std::array<float, 16> m{};
  for (int col = 0; col < 4; ++col) {
    for (int row = 0; row < 4; ++row) m[static_cast<std::size_t>(col * 4 + row)] = static_cast<float>(rows[row][col]);
  }
  return m;
}

}  // namespace orvo::ui::viewport::mesh
