#include <tarsk/entities/hatch.hpp>

#include <kit/overloaded.hpp>

#include <cmath>

namespace tarsk {

Hatch Hatch::solid(HatchBoundaryPath path) {
  Hatch h;
  h.pattern_name = "SOLID";
  h.solid_fill = true;
  h.pattern_type = HatchPatternType::Predefined;
  h.boundary_paths.push_back(std::move(path));
  return h;
}

DxfEntityKind kind_of(const Hatch&) { return DxfEntityKind::Hatch; }

namespace {

struct BoxFold {
  std::optional<BoundingBox> box;
  double z = 0.0;
  void add(double x, double y) {
    const Point3D p{x, y, z};
    if (!box) {
      box = BoundingBox{p, p};
      return;
    }
    box->min = Point3D{std::fmin(box->min.x, x), std::fmin(box->min.y, y), z};
    box->max = Point3D{std::fmax(box->max.x, x), std::fmax(box->max.y, y), z};
  }
  void add_extent(const Point3D& c, double hx, double hy) {
    add(c.x - hx, c.y - hy);
    add(c.x + hx, c.y + hy);
  }
};

}  // namespace

std::optional<BoundingBox> bounds_of(const Hatch& h) {
  BoxFold fold;
  fold.z = h.elevation;
  for (const HatchBoundaryPath& path : h.boundary_paths) {
    for (const auto& [p, bulge] : path.polyline_vertices) fold.add(p.x, p.y);
    for (const HatchEdge& edge : path.edges) {
      std::visit(kit::overloaded{
                     [&](const hatch_edge::Line& l) {
                       fold.add(l.start.x, l.start.y);
                       fold.add(l.end.x, l.end.y);
                     },
                     [&](const hatch_edge::Arc& a) { fold.add_extent(a.center, a.radius, a.radius); },
                     [&](const hatch_edge::EllipseArc& e) {
                       // Minor axis: the major one turned a quarter left, times the ratio.
                       const Point3D& a = e.major_axis;
                       fold.add_extent(e.center, std::hypot(a.x, e.ratio * a.y), std::hypot(a.y, e.ratio * a.x));
                     },
                     [&](const hatch_edge::Spline& s) {
                       for (const Point3D& p : s.control_points) fold.add(p.x, p.y);
                     },
                 },
                 edge);
    }
  }
  return fold.box;
}

}  // namespace tarsk
