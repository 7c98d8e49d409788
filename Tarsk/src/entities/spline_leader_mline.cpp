#include <tarsk/entities/spline_leader_mline.hpp>

#include <algorithm>
#include <cmath>

namespace tarsk {

Spline Spline::from_control_points(std::int16_t degree, std::vector<Point3D> controls) {
  Spline s;
  s.degree = std::clamp<std::int16_t>(degree, 1, 11);
  const std::size_t n = controls.size();
  const auto p = static_cast<std::size_t>(s.degree);
  s.knots.reserve(n + p + 1);
  for (std::size_t i = 0; i < n + p + 1; ++i) {
    if (i <= p) {
      s.knots.push_back(0.0);
    } else if (i < n) {
      s.knots.push_back(static_cast<double>(i - p) / static_cast<double>(n - p));
    } else {
      s.knots.push_back(1.0);
    }
  }
  s.control_points = std::move(controls);
  return s;
}

DxfEntityKind kind_of(const Spline&) { return DxfEntityKind::Spline; }
DxfEntityKind kind_of(const Leader&) { return DxfEntityKind::Leader; }
DxfEntityKind kind_of(const MLine&) { return DxfEntityKind::MLine; }

namespace {

std::optional<BoundingBox> box_of(const std::vector<Point3D>& points) {
  if (points.empty()) return std::nullopt;
  BoundingBox box{points.front(), points.front()};
  for (const Point3D& p : points) {
    box.min = Point3D{std::fmin(box.min.x, p.x), std::fmin(box.min.y, p.y), std::fmin(box.min.z, p.z)};
    box.max = Point3D{std::fmax(box.max.x, p.x), std::fmax(box.max.y, p.y), std::fmax(box.max.z, p.z)};
  }
  return box;
}

}  // namespace

std::optional<BoundingBox> bounds_of(const Spline& s) {
  return box_of(s.control_points.empty() ? s.fit_points : s.control_points);
}

std::optional<BoundingBox> bounds_of(const Leader& l) { return box_of(l.vertices); }

std::optional<BoundingBox> bounds_of(const MLine& m) {
  std::vector<Point3D> points;
  points.reserve(m.vertices.size());
  for (const MLineVertex& v : m.vertices) points.push_back(v.location);
  return box_of(points);
}

}  // namespace tarsk
