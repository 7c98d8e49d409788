#pragma once
// Grid snap (SNAP mode) and the polar angle test of polar tracking.

#include <kit/vec.hpp>

#include <optional>
#include <span>

namespace orvo::ui::viewport::snap {

struct GridSnapSettings {
  double polar_snap_step = 0.0;  // > 0: PolarSnap type, the point is left alone
  float snap_x = 0.0f;           // <= 1e-9: the grid X spacing is used
  float snap_y = 0.0f;           // <= 1e-9: the snap X spacing is used
  float grid_x = 10.0f;
  bool isometric = false;
  struct Ucs {
    kit::Vec3 origin, x_axis{1, 0, 0}, y_axis{0, 1, 0};
  };
  std::optional<Ucs> ucs;  // the active UCS when it is not the world
};

// The cursor's world point moved onto the snap grid (halves round away from zero).
kit::Vec2 snap_to_grid(kit::Vec2 p, const GridSnapSettings& s);

// The polar angle (degrees, [0, 360)) that `angle` is within `tolerance` of: a multiple of
// `increment` from `base` (when above 1e-9) or an extra angle plus `base`; the strictly nearest
// wins, the increment's candidate first. None without candidates or when too far.
std::optional<double> polar_angle_match(double angle, double increment, std::span<const double> extra_angles,
                                        double base, double tolerance);

}  // namespace orvo::ui::viewport::snap
