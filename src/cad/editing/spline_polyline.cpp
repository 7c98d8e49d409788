#include <orvo/cad/editing/spline_polyline.hpp>

namespace orvo::cad::editing {

std::vector<entities::PolylineVertex> spline_polyline_vertices(const std::vector<entities::Point2>& samples) {
  std::vector<entities::PolylineVertex> out;
  if (samples.size() < 2) return out;
  for (const entities::Point2 p : samples) out.push_back({p.x, p.y, 0.0, 0.0, 0.0});
  return out;
}

std::optional<entities::Polyline> spline_to_polyline(const entities::Spline& spline, entities::EntityId id) {
  auto vertices = spline_polyline_vertices(spline.samples());
  if (vertices.empty()) return std::nullopt;
  entities::Polyline pl(id, std::move(vertices), false);
  pl.properties_mut() = spline.properties();
  return pl;
}

}  // namespace orvo::cad::editing
