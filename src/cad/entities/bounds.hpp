#pragma once
// World-space points and axis-aligned boxes of the entity interface.

#include <kit/vec.hpp>

#include <cmath>
#include <limits>

namespace orvo::cad::entities {

using Point2 = kit::Vec2;  // world units, WCS XY plane

struct Bounds2D {
  Point2 min, max;

  // The box that contains nothing: min at +inf, max at -inf, so the first add() sets it.
  static constexpr Bounds2D empty() {
    constexpr double inf = std::numeric_limits<double>::infinity();
    return Bounds2D{{inf, inf}, {-inf, -inf}};
  }
  // Folds a point in; NaN coordinates never replace a number (fmin/fmax).
  void add(Point2 p) {
    min.x = std::fmin(min.x, p.x);
    min.y = std::fmin(min.y, p.y);
    max.x = std::fmax(max.x, p.x);
    max.y = std::fmax(max.y, p.y);
  }
  void add(const Bounds2D& b) {
    add(b.min);
    add(b.max);
  }
  bool is_empty() const { return !(min.x <= max.x) || !(min.y <= max.y); }
  bool is_finite() const { return min.is_finite() && max.is_finite(); }
  constexpr bool operator==(const Bounds2D&) const = default;
};

}  // namespace orvo::cad::entities
