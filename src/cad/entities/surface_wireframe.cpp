#include <orvo/cad/entities/surface_wireframe.hpp>

#include <orvo/cad/acis_bridge/acis_bridge.hpp>

#include <array>
#include <string>

namespace orvo::cad::entities {

bool ensure_surface_wireframe(SurfaceEntity& surface) {
  if (!surface.segments.empty()) return true;
  // The binary chunks go to the decoder as one hexadecimal binary record, as the file holds them.
  std::vector<tarsk::RawPair> raw;
  if (!surface.surface.raw_modeler_data.empty()) {
    static constexpr std::array<char, 16> kHex{'0', '1', '2', '3', '4', '5', '6', '7',
                                               '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};
    std::string hex;
    hex.reserve(surface.surface.raw_modeler_data.size() * 2);
    for (const std::uint8_t b : surface.surface.raw_modeler_data) {
      hex += kHex[b >> 4];
      hex += kHex[b & 0xF];
    }
    raw.push_back({310, std::move(hex)});
  }
  const auto mesh = acis_bridge::decode_dxf_acis(surface.surface.acis_data, raw);
  if (!mesh || mesh->edges.empty()) return false;
  surface.segments.reserve(mesh->edges.size());
  for (const auto& e : mesh->edges) surface.segments.push_back({e[0], e[1]});
  return true;
}

std::optional<hovik::geom::BSplineSurface> nurb_surface_to_bspline(const NurbSurfaceRecord& r) {
  const std::uint32_t nu = r.u_count, nv = r.v_count;
  if (nu < 2 || nv < 2 || r.u_degree == 0 || r.v_degree == 0) return std::nullopt;
  if (static_cast<std::uint64_t>(nu) * nv != r.control_points.size()) return std::nullopt;
  if (r.u_degree > 255 || r.v_degree > 255) return std::nullopt;
  std::optional<std::vector<double>> weights;
  if (r.rational && !r.weights.empty() && r.weights.size() == r.control_points.size()) weights = r.weights;
  auto s = hovik::geom::BSplineSurface::make(static_cast<std::uint8_t>(r.u_degree), static_cast<std::uint8_t>(r.v_degree),
                                             nu, nv, r.control_points, r.u_knots, r.v_knots, std::move(weights));
  if (!s) return std::nullopt;
  return std::move(*s);
}

}  // namespace orvo::cad::entities
