// SURFNETWORK, SURFPATCH, SURFEXTEND, SURFBLEND and SURFFILLET from LISP: curves are sampled and
// NURBS surfaces fitted by the drawing's surface networks; the results become NURBS surface
// entities on layer "0". The services' error texts reach the caller unchanged.

#include <orvo/core/lisp/command_bridge.hpp>

#include <orvo/cad/entities/surface.hpp>
#include <orvo/cad/surface_net.hpp>

#include <hovik/geom/skin.hpp>

#include <cmath>

namespace orvo::core::lisp {
namespace {

namespace ent = cad::entities;
using wirra::Tag;
using wirra::Value;

// Every new surface gets a 6 x 6 isoline grid for display.
constexpr std::uint32_t kDisplaySamples = 6;

std::optional<double> number_arg(BridgeArgs rest) {
  if (rest.empty()) return std::nullopt;
  const Value& v = rest.front();
  if (v.tag() == Tag::Int) return static_cast<double>(v.as_int());
  if (v.tag() == Tag::Real) return v.as_real();
  return std::nullopt;
}

// The isoline grid of a control net, for display; empty when the net does not make a surface.
std::vector<ent::WireSegment> display_grid(const cad::NurbSurface& s) {
  std::vector<ent::WireSegment> out;
  const auto surface = cad::nurb_surface_to_bspline(s);
  if (!surface) return out;
  for (const auto& seg : surface->sample_grid(kDisplaySamples, kDisplaySamples)) out.push_back({seg[0], seg[1]});
  return out;
}

std::vector<ent::WireSegment> display_grid(const hovik::geom::SkinnedSurface& fitted) {
  std::vector<ent::WireSegment> out;
  out.reserve(fitted.wireframe.size());
  for (const auto& seg : fitted.wireframe) out.push_back({seg[0], seg[1]});
  return out;
}

void set_net(ent::SurfaceEntity& surface, const cad::NurbSurface& net, std::vector<ent::WireSegment> grid) {
  surface.surface.tag = ent::SurfaceTag::Nurbs;
  surface.surface.u_isolines = static_cast<std::int16_t>(kDisplaySamples);
  surface.surface.v_isolines = static_cast<std::int16_t>(kDisplaySamples);
  surface.surface.nurbs = net;
  surface.segments = std::move(grid);
}

// A new NURBS surface on layer "0" with the default properties of a new entity.
void add_surface(document::Document& doc, const hovik::geom::SkinnedSurface& fitted) {
  ent::SurfaceKind kind;
  kind.tag = ent::SurfaceTag::Nurbs;
  // Default properties put it on layer "0", whatever the current layer is.
  auto made = std::make_unique<ent::SurfaceEntity>(doc.next_entity_id(), std::move(kind));
  set_net(*made, cad::to_nurb_surface(fitted), display_grid(fitted));
  doc.add_entity(std::move(made));
}

BridgeResult skin_and_add(document::Document& doc, const cad::PointGrid& rows, double spacing) {
  auto fitted = hovik::geom::skin_surface(rows, rows.size(), spacing, kDisplaySamples);
  if (!fitted) return failure(std::move(fitted.error()));
  add_surface(doc, *fitted);
  return Value::integer(1);
}

// In argument order, a copy of the control net of every named NURBS surface that carries one.
std::vector<cad::NurbSurface> nurbs_surfaces_among(const document::Document& doc,
                                                   std::span<const ent::EntityId> ids) {
  std::vector<cad::NurbSurface> out;
  for (const ent::EntityId id : ids) {
    const ent::Entity* e = doc.entity(id);
    const auto* s = e ? ent::entity_cast<ent::SurfaceEntity>(*e) : nullptr;
    if (s && s->surface.tag == ent::SurfaceTag::Nurbs && s->surface.nurbs) out.push_back(*s->surface.nurbs);
  }
  return out;
}

}  // namespace

BridgeResult surfnetwork_command(document::Document& doc, BridgeArgs args) {
  auto [ids, rest] = collect_entity_args(args);
  if (ids.size() < 2) return failure("command SURFNETWORK: need two or more curves");
  const double spacing = number_arg(rest).value_or(0.0);
  cad::PointGrid sections;
  for (const ent::EntityId id : ids) {
    const ent::Entity* e = doc.entity(id);
    if (!e) continue;
    if (auto points = cad::sample_curve_points(*e, 16)) sections.push_back(std::move(*points));
  }
  if (sections.size() < 2) return failure("command SURFNETWORK: no curves in selection (circles, arcs, polylines, lines)");
  return skin_and_add(doc, sections, std::isfinite(spacing) ? spacing : 0.0);
}

BridgeResult surfpatch_command(document::Document& doc, BridgeArgs args) {
  auto [ids, rest] = collect_entity_args(args);
  if (ids.empty()) return failure("command SURFPATCH: select four edge curves, or one closed curve");
  std::vector<cad::SampledCurve> curves;
  for (const ent::EntityId id : ids) {
    const ent::Entity* e = doc.entity(id);
    if (!e) continue;
    if (auto points = cad::sample_curve_points(*e, 64)) curves.push_back({std::move(*points), cad::is_closed_curve(*e)});
  }
  auto grid = cad::patch_grid_from_curves(curves);
  if (!grid) return failure(std::move(grid.error()));
  return skin_and_add(doc, *grid, 0.0);
}

BridgeResult surfextend_command(document::Document& doc, BridgeArgs args) {
  auto [ids, rest] = collect_entity_args(args);
  if (ids.empty()) return failure("command SURFEXTEND: no surface selected");
  const auto distance = number_arg(rest);
  if (!distance) return failure("command SURFEXTEND: need a distance");
  std::int64_t extended = 0;  // bounded by the id count
  for (const ent::EntityId id : ids) {
    const ent::Entity* e = doc.entity(id);
    const auto* s = e ? ent::entity_cast<ent::SurfaceEntity>(*e) : nullptr;
    if (!s || s->surface.tag != ent::SurfaceTag::Nurbs || !s->surface.nurbs) continue;
    auto longer = cad::extend_surface(*s->surface.nurbs, *distance, kDisplaySamples);
    if (!longer) return failure(std::move(longer.error()));
    ent::Entity* target = doc.entity_mut(id);
    auto* surface = target ? ent::entity_cast<ent::SurfaceEntity>(*target) : nullptr;
    if (!surface) continue;
    set_net(*surface, *longer, display_grid(*longer));
    ++extended;
  }
  return Value::integer(static_cast<std::int32_t>(extended));
}

BridgeResult surfblend_command(document::Document& doc, BridgeArgs args) {
  auto [ids, rest] = collect_entity_args(args);
  const auto surfaces = nurbs_surfaces_among(doc, ids);
  if (surfaces.size() != 2) return failure("command SURFBLEND: select exactly two NURBS surfaces");
  auto rows = cad::surf_blend(surfaces[0], surfaces[1]);
  if (!rows) return failure(std::move(rows.error()));
  return skin_and_add(doc, *rows, 0.0);
}

BridgeResult surffillet_command(document::Document& doc, BridgeArgs args) {
  auto [ids, rest] = collect_entity_args(args);
  const auto radius = number_arg(rest);
  if (!radius) return failure("command SURFFILLET: need a radius");
  const auto surfaces = nurbs_surfaces_among(doc, ids);
  if (surfaces.size() != 2) return failure("command SURFFILLET: select exactly two NURBS surfaces");
  auto rows = cad::surface_fillet(surfaces[0], surfaces[1], *radius);
  if (!rows) return failure(std::move(rows.error()));
  return skin_and_add(doc, *rows, 0.0);
}

}  // namespace orvo::core::lisp
