#include <orvo/core/document/geometry.hpp>

#include <orvo/cad/entities/arc.hpp>
#include <orvo/cad/entities/circle.hpp>
#include <orvo/cad/entities/insert.hpp>
#include <orvo/cad/entities/polyline.hpp>
#include <orvo/cad/entities/solid.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace orvo::core::document {

using cad::entities::Bounds2D;
using cad::entities::Point2;

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

kit::Vec3 normalized_or_raw(kit::Vec3 v) {
  const double len = v.length();
  return len >= 1e-30 ? v / len : v;
}

}  // namespace

Ocs Ocs::from_normal(kit::Vec3 n) {
  n = normalized_or_raw(n);
  if (std::abs(n.x) < 1e-10 && std::abs(n.y) < 1e-10) {
    if (std::abs(n.z - 1.0) < 1e-10) return Ocs{};
    if (std::abs(n.z + 1.0) < 1e-10) return Ocs{{-1, 0, 0}, {0, 1, 0}, {0, 0, -1}};
  }
  constexpr double kArbitraryLimit = 1.0 / 64.0;
  kit::Vec3 x = (std::abs(n.x) < kArbitraryLimit && std::abs(n.y) < kArbitraryLimit) ? kit::Vec3{n.z, 0, -n.x}
                                                                                      : kit::Vec3{-n.y, n.x, 0};
  x = normalized_or_raw(x);
  const kit::Vec3 y = normalized_or_raw(n.cross(x));
  return Ocs{x, y, n};
}

Point2 Ocs::to_world(Point2 local, double elevation) const {
  const kit::Vec3 w = x * local.x + y * local.y + z * elevation;
  return {w.x, w.y};
}

std::vector<Point2> bulge_segment_points(Point2 p1, Point2 p2, double bulge, int count) {
  if (std::abs(bulge) < 1e-10) return {p1, p2};
  const Point2 d = p2 - p1;
  const double c = d.length();
  if (c < 1e-10) return {p1};
  const double theta = 4.0 * std::atan(bulge);
  const double half_sin = std::sin(theta / 2.0);
  if (std::abs(half_sin) < 1e-10) return {p1, p2};
  const double r = c / (2.0 * std::abs(half_sin));
  const Point2 n{-d.y / c, d.x / c};
  const double s = bulge > 0 ? 1.0 : -1.0;
  const Point2 center = (p1 + p2) * 0.5 + n * (std::cos(theta / 2.0) * r * s);
  const double a1 = std::atan2(p1.y - center.y, p1.x - center.x);
  const double a2 = std::atan2(p2.y - center.y, p2.x - center.x);
  double sweep = a2 - a1;
  if (bulge > 0 && sweep < 0) sweep += kTwoPi;
  if (bulge < 0 && sweep > 0) sweep -= kTwoPi;
  count = std::max(count, 1);
  std::vector<Point2> out;
  out.reserve(static_cast<std::size_t>(count) + 1);
  for (int i = 0; i <= count; ++i) {
    const double a = a1 + (static_cast<double>(i) / count) * sweep;
    out.push_back({center.x + r * std::cos(a), center.y + r * std::sin(a)});
  }
  return out;
}

std::vector<Point2> circle_outline(const Ocs& ocs, double elevation, Point2 center, double radius) {
  std::vector<Point2> out;
  out.reserve(65);
  for (int k = 0; k <= 64; ++k) {
    const double a = k * kTwoPi / 64.0;
    out.push_back(ocs.to_world({center.x + radius * std::cos(a), center.y + radius * std::sin(a)}, elevation));
  }
  return out;
}

std::vector<Point2> arc_outline(const Ocs& ocs, double elevation, Point2 center, double radius, double start,
                                double end) {
  double sweep = end - start;
  if (!(sweep > 0)) sweep += kTwoPi;
  const int n = std::max(4, static_cast<int>(std::ceil(sweep / kTwoPi * 64.0)));
  std::vector<Point2> out;
  out.reserve(static_cast<std::size_t>(n) + 1);
  for (int k = 0; k <= n; ++k) {
    const double a = start + k * sweep / n;
    out.push_back(ocs.to_world({center.x + radius * std::cos(a), center.y + radius * std::sin(a)}, elevation));
  }
  return out;
}

std::optional<std::vector<Point2>> polyline_outline(const Ocs& ocs, double elevation,
                                                    std::span<const PolylineVertex2> vertices, bool closed) {
  if (vertices.empty()) return std::nullopt;
  std::vector<Point2> local;
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    const PolylineVertex2& v = vertices[i];
    local.push_back({v.x, v.y});
    const bool has_next = i + 1 < vertices.size() || closed;
    if (std::abs(v.bulge) > 1e-9 && has_next) {
      const PolylineVertex2& next = vertices[(i + 1) % vertices.size()];
      const auto arc = bulge_segment_points({v.x, v.y}, {next.x, next.y}, v.bulge, 16);
      if (arc.size() > 2) local.insert(local.end(), arc.begin() + 1, arc.end() - 1);
    }
  }
  if (closed) local.push_back(local.front());
  std::vector<Point2> out;
  out.reserve(local.size());
  for (const Point2& p : local) out.push_back(ocs.to_world(p, elevation));
  return out;
}

std::vector<Point2> quad_outline(const Ocs& ocs, double elevation, const std::array<Point2, 4>& c) {
  return {ocs.to_world(c[0], elevation), ocs.to_world(c[1], elevation), ocs.to_world(c[3], elevation),
          ocs.to_world(c[2], elevation), ocs.to_world(c[0], elevation)};
}

std::optional<std::vector<Point2>> entity_outline_points(const cad::entities::Entity& e) {
  const auto& props = e.properties();
  if (!props.extrusion) return std::nullopt;
  const Ocs ocs = Ocs::from_normal(*props.extrusion);
  if (const auto* c = cad::entities::entity_cast<cad::entities::Circle>(e)) {
    return circle_outline(ocs, props.elevation, c->center, c->radius);
  }
  if (const auto* a = cad::entities::entity_cast<cad::entities::Arc>(e)) {
    return arc_outline(ocs, props.elevation, a->center, a->radius, a->start_angle, a->end_angle);
  }
  if (const auto* pl = cad::entities::entity_cast<cad::entities::Polyline>(e)) {
    std::vector<PolylineVertex2> vertices;
    vertices.reserve(pl->vertices.size());
    for (const auto& v : pl->vertices) vertices.push_back({v.x, v.y, v.bulge, v.start_width, v.end_width});
    return polyline_outline(ocs, props.elevation, vertices, pl->closed);
  }
  const cad::entities::QuadCorners* quad = nullptr;
  if (const auto* solid = cad::entities::entity_cast<cad::entities::Solid>(e)) quad = &solid->quad;
  if (const auto* trace = cad::entities::entity_cast<cad::entities::Trace>(e)) quad = &trace->quad;
  if (quad) return quad_outline(ocs, props.elevation, {quad->corner1, quad->corner2, quad->corner3, quad->corner4});
  // Other kinds have no outline.
  return std::nullopt;
}

std::optional<Bounds2D> entity_world_bounds(const cad::entities::Entity& e) {
  const auto& props = e.properties();
  Bounds2D b = Bounds2D::empty();
  if (const auto* ins = cad::entities::entity_cast<cad::entities::Insert>(e)) {
    // A block reference's cached contents box already lies in the world (refresh_insert_caches
    // carries it through the reference's plane); without one, the corners of its own box, which
    // lie in its object coordinate system, are carried through that system.
    if (!props.extrusion || ins->cached_bounds) return std::nullopt;
    const Ocs ocs = Ocs::from_normal(*props.extrusion);
    const Bounds2D own = e.bounds();
    for (const Point2 corner : {own.min, Point2{own.max.x, own.min.y}, own.max, Point2{own.min.x, own.max.y}}) {
      b.add(ocs.to_world(corner, props.elevation));
    }
  } else {
    const auto outline = entity_outline_points(e);
    if (!outline || outline->empty()) return std::nullopt;
    for (const Point2& p : *outline) b.add(p);
  }
  if (!(b.min.x <= b.max.x)) return std::nullopt;
  return b;
}

}  // namespace orvo::core::document
