#include <orvo/cad/dxf/import/hatch_loops.hpp>

#include <orvo/cad/hatch/pattern_lines.hpp>
#include <orvo/core/document/render_cache.hpp>

#include <kit/overloaded.hpp>

#include <numbers>

namespace orvo::cad::dxf::import {

namespace {

namespace ent = cad::entities;

ent::Point2 xy(const tarsk::Point3D& p) { return {p.x, p.y}; }

// Red in the lowest byte, opaque: an ACI index, or a true colour when one is given.
std::uint32_t gradient_color(std::int16_t aci, std::int32_t true_color) {
  if (true_color != 0) {
    const auto v = static_cast<std::uint32_t>(true_color);
    return 0xFF000000u | ((v >> 16) & 0xFF) | (v & 0xFF00) | ((v & 0xFF) << 16);
  }
  const auto& rgb = core::document::aci_palette()[static_cast<std::uint8_t>(aci)];
  return 0xFF000000u | rgb[0] | (std::uint32_t{rgb[1]} << 8) | (std::uint32_t{rgb[2]} << 16);
}

}  // namespace

std::vector<ent::HatchLoop> hatch_loops(const tarsk::Hatch& hatch) {
  std::vector<ent::HatchLoop> loops;
  loops.reserve(hatch.boundary_paths.size());
  for (const tarsk::HatchBoundaryPath& path : hatch.boundary_paths) {
    ent::HatchLoop loop;
    loop.path_type = static_cast<std::uint32_t>(path.path_type);
    if (path.is_polyline()) {
      for (const auto& [p, bulge] : path.polyline_vertices) loop.vertices.push_back({p.x, p.y, bulge});
      loop.is_closed = path.is_closed || true;  // a hatch boundary always closes
    } else {
      for (const tarsk::HatchEdge& edge : path.edges) {
        std::visit(kit::overloaded{
                       [&](const tarsk::hatch_edge::Line& l) { loop.edges.push_back(ent::hatch_edge::Line{xy(l.start), xy(l.end)}); },
                       [&](const tarsk::hatch_edge::Arc& a) {
                         loop.edges.push_back(ent::hatch_edge::CircularArc{xy(a.center), a.radius, a.start_angle,
                                                                           a.end_angle, a.is_ccw});
                       },
                       [&](const tarsk::hatch_edge::EllipseArc& e) {
                         loop.edges.push_back(ent::hatch_edge::EllipticArc{xy(e.center), xy(e.major_axis), e.ratio,
                                                                           e.start_angle, e.end_angle, e.is_ccw});
                       },
                       [&](const tarsk::hatch_edge::Spline& s) {
                         ent::hatch_edge::Spline out;
                         out.knots = s.knots;
                         for (const tarsk::Point3D& p : s.control_points) out.control_points.push_back(xy(p));
                         out.degree = static_cast<std::uint32_t>(std::max<std::int16_t>(s.degree, 1));
                         loop.edges.push_back(std::move(out));
                       },
                   },
                   edge);
      }
    }
    loops.push_back(std::move(loop));
  }
  return loops;
}

std::optional<ent::HatchGradientFill> hatch_gradient(const tarsk::Hatch& hatch) {
  if (!hatch.gradient) return std::nullopt;
  const tarsk::HatchGradientData& g = *hatch.gradient;
  ent::HatchGradientFill out;
  out.name = g.gradient_name;
  out.angle = g.gradient_angle;
  out.one_color = g.one_color;
  out.tint = g.tint;
  out.centered = g.centered;
  out.color1 = gradient_color(g.color1_aci, g.color1_true);
  out.color2 = gradient_color(g.color2_aci, g.color2_true);
  return out;
}

std::vector<ent::PatternLine> hatch_pattern_lines(const tarsk::Hatch& hatch) {
  const std::vector<tarsk::HatchPatternLine> chosen =
      hatch::hatch_pattern_lines(hatch.pattern_name, static_cast<std::uint8_t>(hatch.pattern_type), hatch.pattern_scale,
                                 hatch.pattern_angle, hatch.pattern_definitions);
  std::vector<ent::PatternLine> out;
  out.reserve(chosen.size());
  for (const tarsk::HatchPatternLine& l : chosen) out.push_back(hatch::to_pattern_line(l));
  return out;
}

}  // namespace orvo::cad::dxf::import
