#include <orvo/cad/dxf/import/kept_records.hpp>

#include <orvo/cad/acis_bridge/acis_bridge.hpp>
#include <orvo/cad/entities/arc_text.hpp>
#include <orvo/cad/entities/helix.hpp>
#include <orvo/cad/entities/mpolygon.hpp>
#include <orvo/cad/entities/section.hpp>
#include <orvo/cad/entities/subd_mesh.hpp>
#include <orvo/cad/entities/surface.hpp>
#include <orvo/cad/entities/surface_wireframe.hpp>
#include <orvo/cad/entities/underlay.hpp>

#include <tarsk/entities/modeler.hpp>
#include <tarsk/entities/mpolygon.hpp>
#include <tarsk/entities/records.hpp>
#include <tarsk/entities/text_records.hpp>

#include <utility>

namespace orvo::cad::dxf::import {

namespace {

namespace ent = cad::entities;

kit::Vec3 v3(const tarsk::Point3D& p) { return {p.x, p.y, p.z}; }

template <class T>
std::unique_ptr<ent::Entity> finish(std::unique_ptr<T> e, ent::EntityProperties props) {
  e->properties_mut() = std::move(props);
  return e;
}

ent::MPolygonRecord mpolygon_of(const tarsk::MPolygon& r) {
  ent::MPolygonRecord out;
  out.fill_type = r.fill_type == tarsk::MPolygonFillType::Pattern;
  out.pattern_name = r.pattern_name;
  out.pattern_angle = r.pattern_angle;
  out.pattern_scale = r.pattern_scale;
  if (r.gradient) out.gradient_name = r.gradient->gradient_name;
  out.normal = v3(r.normal);
  out.elevation = r.elevation;
  out.offset = {r.offset.x, r.offset.y};
  if (r.fill_color >= 0 && r.fill_color != 256) out.fill_color = static_cast<std::uint32_t>(r.fill_color);
  for (const tarsk::MPolygonBoundary& b : r.boundaries) {
    ent::MPolygonBoundary loop;
    for (const tarsk::Point3D& p : b.vertices) loop.vertices.push_back(v3(p));
    loop.bulges = b.bulges;
    loop.bulges.resize(loop.vertices.size(), 0.0);
    loop.is_closed = b.is_closed;
    loop.is_outer = b.is_outer;
    out.boundaries.push_back(std::move(loop));
  }
  return out;
}

ent::RTextRecord rtext_of(const tarsk::RText& r) {
  ent::RTextRecord out;
  out.insertion_point = v3(r.insertion_point);
  out.height = r.height;
  out.rotation = r.rotation;
  out.style = r.style;
  out.expression = r.expression;
  out.type_flags = r.type_flags;
  return out;
}

ent::ArcAlignedTextRecord arc_text_of(const tarsk::ArcAlignedText& r) {
  ent::ArcAlignedTextRecord out;
  out.text = r.text;
  out.font = r.font;
  out.bigfont = r.bigfont;
  out.style = r.style;
  out.center = v3(r.center);
  out.radius = r.radius;
  out.width_factor = r.width_factor;
  out.height = r.height;
  out.char_spacing = r.char_spacing;
  out.offset = r.offset;
  out.right_offset = r.right_offset;
  out.left_offset = r.left_offset;
  out.start_angle = r.start_angle;
  out.end_angle = r.end_angle;
  out.is_reversed = r.is_reversed;
  out.direction = r.direction;
  out.alignment = static_cast<std::int16_t>(r.alignment);
  out.position = static_cast<std::int16_t>(r.position);
  out.bold = r.bold;
  out.italic = r.italic;
  out.underline = r.underline;
  out.wizard_flag = r.wizard_flag;
  out.arc_handle = r.arc_handle.value_or(std::string());
  return out;
}

// Every surface record keeps its own pairs in file order; they travel whole, and the ACIS body
// is taken out of them for display.
template <class R>
std::unique_ptr<ent::Entity> surface_of(const R& r, ent::SurfaceTag tag, ent::EntityId id, ent::EntityProperties props) {
  ent::SurfaceKind kind;
  kind.tag = tag;
  kind.version = r.version;
  kind.u_isolines = r.u_isolines;
  kind.v_isolines = r.v_isolines;
  kind.acis_data = r.acis_data;
  for (const tarsk::RawPair& p : r.raw_modeler_data) {
    kind.kind_fields.emplace_back(p.code, p.value);
    if (p.code != 310) continue;
    if (auto bytes = acis_bridge::decode_hex(p.value)) {
      kind.raw_modeler_data.insert(kind.raw_modeler_data.end(), bytes->begin(), bytes->end());
    }
  }
  auto out = std::make_unique<ent::SurfaceEntity>(id, std::move(kind));
  ent::ensure_surface_wireframe(*out);
  return finish(std::move(out), std::move(props));
}

}  // namespace

std::unique_ptr<ent::Entity> convert_kept_record(const tarsk::DxfEntity& e, ent::EntityId id, ent::EntityProperties props) {
  if (const auto* r = tarsk::entity_cast<tarsk::Helix>(e)) {
    return finish(std::make_unique<ent::HelixEntity>(id, *r), std::move(props));
  }
  if (const auto* r = tarsk::entity_cast<tarsk::Mesh>(e)) {
    if (r->vertices.empty()) return nullptr;
    return finish(std::make_unique<ent::Mesh>(id, *r), std::move(props));
  }
  if (const auto* r = tarsk::entity_cast<tarsk::Section>(e)) {
    return finish(std::make_unique<ent::SectionEntity>(id, *r), std::move(props));
  }
  if (const auto* r = tarsk::entity_cast<tarsk::Underlay>(e)) {
    return finish(std::make_unique<ent::UnderlayEntity>(id, *r), std::move(props));
  }
  if (const auto* r = tarsk::entity_cast<tarsk::MPolygon>(e)) {
    return finish(std::make_unique<ent::MPolygonEntity>(id, mpolygon_of(*r)), std::move(props));
  }
  if (const auto* r = tarsk::entity_cast<tarsk::RText>(e)) {
    return finish(std::make_unique<ent::RTextEntity>(id, rtext_of(*r)), std::move(props));
  }
  if (const auto* r = tarsk::entity_cast<tarsk::ArcAlignedText>(e)) {
    return finish(std::make_unique<ent::ArcAlignedTextEntity>(id, arc_text_of(*r)), std::move(props));
  }
  if (const auto* r = tarsk::entity_cast<tarsk::Surface>(e)) return surface_of(*r, ent::SurfaceTag::Generic, id, std::move(props));
  if (const auto* r = tarsk::entity_cast<tarsk::PlaneSurface>(e)) return surface_of(*r, ent::SurfaceTag::Plane, id, std::move(props));
  if (const auto* r = tarsk::entity_cast<tarsk::ExtrudedSurface>(e)) {
    return surface_of(*r, ent::SurfaceTag::Extruded, id, std::move(props));
  }
  if (const auto* r = tarsk::entity_cast<tarsk::RevolvedSurface>(e)) {
    return surface_of(*r, ent::SurfaceTag::Revolved, id, std::move(props));
  }
  if (const auto* r = tarsk::entity_cast<tarsk::SweptSurface>(e)) return surface_of(*r, ent::SurfaceTag::Swept, id, std::move(props));
  if (const auto* r = tarsk::entity_cast<tarsk::LoftedSurface>(e)) return surface_of(*r, ent::SurfaceTag::Lofted, id, std::move(props));
  if (const auto* r = tarsk::entity_cast<tarsk::NurbSurface>(e)) return surface_of(*r, ent::SurfaceTag::Nurbs, id, std::move(props));
  return nullptr;
}

}  // namespace orvo::cad::dxf::import
