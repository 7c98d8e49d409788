#include <hovik/boolean/imprint_detail.hpp>
#include <hovik/tess/surface_eval.hpp>

#include <cmath>
#include <numbers>

namespace hovik::boolean::detail {

bool hole_runs_clockwise(const topo::Model& model, topo::FaceHandle face, std::span<const Point3> points) {
  if (points.size() < 3) return false;
  Point3 centre{0, 0, 0};
  for (const Point3& p : points) centre += p;
  centre = centre / static_cast<double>(points.size());
  Point3 newell{0, 0, 0};
  for (std::size_t i = 0; i < points.size(); ++i) newell += (points[i] - centre).cross(points[(i + 1) % points.size()] - centre);
  const auto outward = tess::face_normal_at(model, face, centre);
  return outward && newell.dot(*outward) < 0.0;
}

geom::Curve reversed_conic(const geom::Curve& curve) {
  geom::Curve out = curve;
  if (auto* c = std::get_if<geom::Circle>(&out.kind)) {
    c->frame.y = c->frame.y * -1.0;
    c->frame.z = c->frame.z * -1.0;
  } else if (auto* e = std::get_if<geom::Ellipse>(&out.kind)) {
    e->frame.y = e->frame.y * -1.0;
    e->frame.z = e->frame.z * -1.0;
  }
  return out;
}

geom::Curve conic_for_arc(const geom::Curve& curve, Point3 from, Point3 to) {
  if (curve.kind_index() != geom::CurveKind::Circle && curve.kind_index() != geom::CurveKind::Ellipse) return curve;
  double sweep = std::remainder(curve.parameter_of(to) - curve.parameter_of(from), 2.0 * std::numbers::pi);
  return sweep < 0.0 ? reversed_conic(curve) : curve;
}

}  // namespace hovik::boolean::detail
