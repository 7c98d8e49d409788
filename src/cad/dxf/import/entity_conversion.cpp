#include <orvo/cad/dxf/import/entity_conversion.hpp>

#include <tarsk/entities/mleader.hpp>
#include <tarsk/entities/modeler.hpp>
#include <tarsk/entities/ole2frame.hpp>
#include <tarsk/entities/table.hpp>
#include <tarsk/entities/spline_leader_mline.hpp>

#include <orvo/cad/dxf/import/hatch_loops.hpp>
#include <orvo/cad/dxf/import/kept_records.hpp>
#include <orvo/cad/dxf/import/properties.hpp>
#include <orvo/cad/dxf/import/raw_records.hpp>
#include <orvo/cad/acis_bridge/acis_bridge.hpp>
#include <orvo/cad/entities/acis_body.hpp>
#include <orvo/cad/entities/arc.hpp>
#include <orvo/cad/entities/attribute.hpp>
#include <orvo/cad/entities/circle.hpp>
#include <orvo/cad/entities/dimension.hpp>
#include <orvo/cad/entities/ellipse.hpp>
#include <orvo/cad/entities/face3d.hpp>
#include <orvo/cad/entities/hatch.hpp>
#include <orvo/cad/entities/image.hpp>
#include <orvo/cad/entities/import_decoders.hpp>
#include <orvo/cad/entities/insert.hpp>
#include <orvo/cad/entities/leader.hpp>
#include <orvo/cad/entities/light.hpp>
#include <orvo/cad/entities/line.hpp>
#include <orvo/cad/entities/mleader.hpp>
#include <orvo/cad/entities/mline.hpp>
#include <orvo/cad/entities/mtext.hpp>
#include <orvo/cad/entities/ole_frame.hpp>
#include <orvo/cad/entities/point.hpp>
#include <orvo/cad/entities/polyface_mesh.hpp>
#include <orvo/cad/entities/polygon_mesh.hpp>
#include <orvo/cad/entities/polyline.hpp>
#include <orvo/cad/entities/shape.hpp>
#include <orvo/cad/entities/solid.hpp>
#include <orvo/cad/entities/spline.hpp>
#include <orvo/cad/entities/table.hpp>
#include <orvo/cad/entities/text.hpp>
#include <orvo/cad/entities/tolerance.hpp>
#include <orvo/cad/entities/viewport.hpp>
#include <orvo/cad/entities/wipeout.hpp>
#include <orvo/core/document/render_cache.hpp>

#include <tarsk/entities/curves.hpp>
#include <tarsk/entities/hatch.hpp>
#include <orvo/core/document/geometry.hpp>

#include <kit/log.hpp>
#include <kit/num.hpp>
#include <kit/num_text.hpp>
#include <kit/text/utf8.hpp>

#include <array>
#include <cmath>
#include <numbers>

namespace orvo::cad::dxf::import {

namespace {

constexpr std::string_view kLogTarget = "orvo::cad::dxf::import::entities";

using tarsk::DxfEntityKind;
namespace ent = cad::entities;

constexpr double kDegToRad = std::numbers::pi / 180.0;
constexpr double kRadToDeg = 57.29577951308232;

constexpr std::array<std::string_view, 66> kKindNames{
    "Line", "Point", "Circle", "Arc", "Text", "Polyline", "LwPolyline", "Vertex", "SeqEnd", "Insert", "Solid",
    "Trace", "AttDef", "Attrib", "Face3D", "Dimension", "JoggedRadiusDimension", "ArcDimension", "Viewport",
    "Shape", "Ellipse", "MText", "Spline", "Hatch", "Leader", "Ray", "XLine", "Tolerance", "Proxy", "MLeader",
    "Table", "Mesh", "PdfUnderlay", "DwfUnderlay", "DgnUnderlay", "Wipeout", "Image", "MLine", "MPolygon",
    "Ole2Frame", "Helix", "Light", "Sun", "Camera", "Body", "Solid3D", "Region", "Surface", "PlaneSurface",
    "ExtrudedSurface", "RevolvedSurface", "SweptSurface", "LoftedSurface", "OleFrame", "Section", "NurbSurface",
    "GeoData", "GeoPositionMarker", "PointCloud", "PointCloudEx", "RText", "ArcAlignedText", "Centerline",
    "CenterMark", "CoordinationModel", "NavisworksModel"};

bool is_mirror_extrusion(const tarsk::Point3D& n) {
  return std::fabs(n.x) <= 1e-10 && std::fabs(n.y) <= 1e-10 && n.z < 0.0;
}

DxfImportError downcast_error(tarsk::DxfEntityKind kind) {
  return DxfImportError::ConversionError{"Failed to downcast " + std::string(kind_display_name(kind))};
}

template <class T>
std::unique_ptr<ent::Entity> finish(std::unique_ptr<T> e, ent::EntityProperties props) {
  e->properties_mut() = std::move(props);
  return e;
}

// Arc angles (radians) of an arc written in the mirror frame of extrusion (0, 0, -1).
std::pair<double, double> mirrored_angles(double start, double end) {
  return {std::numbers::pi - end, std::numbers::pi - start};
}

std::vector<ent::PolylineVertex> lw_vertices(const tarsk::LwPolyline& lw, bool mirror) {
  std::vector<ent::PolylineVertex> out;
  out.reserve(lw.vertices.size());
  for (const tarsk::LwVertex& v : lw.vertices) {
    const double sw = v.start_width > 0.0 ? v.start_width : lw.const_width;
    const double ew = v.end_width > 0.0 ? v.end_width : lw.const_width;
    out.push_back({mirror ? -v.x : v.x, v.y, mirror ? -v.bulge : v.bulge, sw, ew});
  }
  return out;
}

std::vector<ent::PolylineVertex> polyline_vertices(const tarsk::Polyline& pl, bool mirror) {
  std::vector<ent::PolylineVertex> out;
  out.reserve(pl.vertices.size());
  for (const tarsk::Vertex& v : pl.vertices) {
    if (v.is_face_record()) continue;
    const double x = mirror ? -v.location.x : v.location.x;
    out.push_back({x, v.location.y, mirror ? -v.bulge : v.bulge, v.start_width, v.end_width});
  }
  return out;
}

ent::DimensionKind dimension_kind(tarsk::DimensionType t) {
  switch (t) {
    case tarsk::DimensionType::Linear: return ent::DimensionKind::Rotated;
    case tarsk::DimensionType::Aligned: return ent::DimensionKind::Aligned;
    case tarsk::DimensionType::Angular: return ent::DimensionKind::Angular;
    case tarsk::DimensionType::Diameter: return ent::DimensionKind::Diametric;
    case tarsk::DimensionType::Radius: return ent::DimensionKind::Radial;
    case tarsk::DimensionType::Angular3Point: return ent::DimensionKind::Angular3Point;
    case tarsk::DimensionType::Ordinate: return ent::DimensionKind::Ordinate;
    case tarsk::DimensionType::ArcLength: return ent::DimensionKind::ArcLength;
  }
  return ent::DimensionKind::Rotated;
}

// A planar point or vector of an object system, seen in world x and y.
struct Placement {
  std::optional<core::document::Ocs> ocs;
  explicit Placement(const tarsk::Point3D& n) {
    if (std::fabs(n.x) > 1e-10 || std::fabs(n.y) > 1e-10 || std::fabs(n.z - 1.0) > 1e-10) {
      ocs = core::document::Ocs::from_normal({n.x, n.y, n.z});
    }
  }
  ent::Point2 xy(ent::Point2 p) const {
    if (!ocs) return p;
    return {p.x * ocs->x.x + p.y * ocs->y.x, p.x * ocs->x.y + p.y * ocs->y.y};
  }
};

EntityResult spline_entity(const RawSpline& s, ent::EntityId id, ent::EntityProperties props) {
  auto out = std::make_unique<ent::Spline>();
  out->set_id(id);
  out->degree = s.degree;
  for (const kit::Vec3& p : s.control_points) out->control_points.push_back({p.x, p.y});
  for (const kit::Vec3& p : s.fit_points) out->fit_points.push_back({p.x, p.y});
  out->knots = s.knots;
  if (s.weights.size() == s.control_points.size()) out->weights = s.weights;
  out->closed = (s.flags & 1) != 0;
  return finish(std::move(out), std::move(props));
}

EntityResult wipeout_entity(const RawRaster& w, const tarsk::Point3D& extrusion, ent::EntityId id,
                            ent::EntityProperties props) {
  const Placement place(extrusion);
  std::vector<kit::Vec2> corners = w.clip_vertices;
  if (corners.size() == 2 && w.clip_type != 2) {
    // A rectangular boundary is stored as two opposite corners.
    const kit::Vec2 a = corners[0], b = corners[1];
    corners = {a, {b.x, a.y}, b, {a.x, b.y}};
  }
  std::vector<ent::Point2> points;
  for (const kit::Vec2 c : corners) {
    const double u = c.x + 0.5, v = c.y + 0.5;
    points.push_back(place.xy({w.insertion.x + u * w.u_vector.x + v * w.v_vector.x,
                               w.insertion.y + u * w.u_vector.y + v * w.v_vector.y}));
  }
  if (points.size() <= 2) return tl::make_unexpected(DxfImportError::UnsupportedEntity{"WIPEOUT"});
  return finish(std::make_unique<ent::Wipeout>(id, std::move(points)), std::move(props));
}

// A 3D solid, region or body: its ACIS data kept unchanged for saving, its display wireframe
// decoded through the ACIS bridge now (a stream the bridge cannot read shows nothing).
EntityResult acis_entity(ent::AcisRecord record, std::span<const tarsk::RawPair> pairs, ent::EntityId id,
                         ent::EntityProperties props);

EntityResult convert_acis_record(const tarsk::ProxyEntity& raw, ent::EntityId id, ent::EntityProperties props) {
  ent::AcisRecord record;
  record.kind = raw.original_type == "REGION" ? ent::AcisRecordKind::Region
                : raw.original_type == "BODY" ? ent::AcisRecordKind::Body
                                              : ent::AcisRecordKind::Solid3D;
  for (const tarsk::RawPair& p : raw.raw_data) {
    switch (p.code) {
      case 1:
      case 3: record.acis_data.push_back(p.value); break;
      case 70: record.version = kit::saturating_cast<std::int16_t>(kit::parse_int<std::int64_t>(kit::utf8::trim(p.value)).value_or(1)); break;
      case 310:
        if (auto bytes = acis_bridge::decode_hex(p.value)) {
          record.raw_modeler_data.insert(record.raw_modeler_data.end(), bytes->begin(), bytes->end());
        }
        break;
      case 350: record.history_handle = std::string(kit::utf8::trim(p.value)); break;
      case 2: record.acis_guid = std::string(kit::utf8::trim(p.value)); break;
      default: break;
    }
  }
  return acis_entity(std::move(record), raw.raw_data, id, std::move(props));
}

EntityResult acis_entity(ent::AcisRecord record, std::span<const tarsk::RawPair> pairs, ent::EntityId id,
                         ent::EntityProperties props) {
  for (const tarsk::RawPair& p : pairs) {
    if (p.code != 310 || !record.raw_modeler_data.empty()) continue;
    // Binary streams (group 310 chunks) are kept as bytes for saving.
    for (const tarsk::RawPair& q : pairs) {
      if (q.code != 310) continue;
      if (auto bytes = acis_bridge::decode_hex(q.value)) {
        record.raw_modeler_data.insert(record.raw_modeler_data.end(), bytes->begin(), bytes->end());
      }
    }
    break;
  }
  auto out = std::make_unique<ent::AcisEntity>(id, std::move(record));
  if (auto mesh = acis_bridge::decode_dxf_acis(out->record.acis_data, pairs)) {
    ent::DecodedAcisBody body;
    body.bounds = mesh->bounds;
    body.wireframe.reserve(mesh->edges.size());
    for (const auto& edge : mesh->edges) body.wireframe.push_back({edge[0], edge[1]});
    out->decoded->set(std::optional<ent::DecodedAcisBody>(std::move(body)));
  }
  return finish(std::move(out), std::move(props));
}

EntityResult convert_raw(const tarsk::ProxyEntity& raw, ent::EntityId id, ent::EntityProperties props) {
  if (auto e = read_raw_ellipse(raw)) {
    auto out = std::make_unique<ent::Ellipse>(id, ent::Point2{e->center.x, e->center.y},
                                              ent::Point2{e->major_axis.x, e->major_axis.y}, e->ratio,
                                              e->start_param, e->end_param);
    return finish(std::move(out), std::move(props));
  }
  if (auto s = read_raw_spline(raw)) return spline_entity(*s, id, std::move(props));
  if (raw.original_type == "VIEWPORT") {
    // Viewports of the layouts that are not current arrive from their blocks in raw form.
    auto vp = std::make_unique<ent::ViewportEntity>(id, ent::Point2{}, 0.0, 0.0);
    for (const tarsk::RawPair& p : raw.raw_data) {
      const double v = kit::parse_f64(kit::utf8::trim(p.value)).value_or(0.0);
      switch (p.code) {
        case 10: vp->center.x = v; break;
        case 20: vp->center.y = v; break;
        case 40: vp->width = v; break;
        case 41: vp->height = v; break;
        case 68: vp->status = kit::saturating_cast<std::int16_t>(v); break;
        case 69: vp->viewport_id = kit::saturating_cast<std::int16_t>(v); break;
        case 12: vp->view_center.x = v; break;
        case 22: vp->view_center.y = v; break;
        case 45: vp->view_height = v; break;
        case 51: vp->twist_angle = v; break;
        case 331: vp->frozen_layers.emplace_back(kit::utf8::trim(p.value)); break;
        default: break;
      }
    }
    return finish(std::move(vp), std::move(props));
  }
  if (auto w = read_raw_raster(raw, "WIPEOUT")) return wipeout_entity(*w, raw.common.extrusion, id, std::move(props));
  if (raw.original_type == "3DSOLID" || raw.original_type == "REGION" || raw.original_type == "BODY") {
    return convert_acis_record(raw, id, std::move(props));
  }
  // Records kept raw by the library that the document cannot show yet, and true proxies, whose
  // graphics need their own decoder.
  if (raw.original_type == "ACAD_PROXY_ENTITY") {
    return tl::make_unexpected(DxfImportError::UnsupportedEntity{"Proxy (handled via convert_proxy_multi)"});
  }
  return tl::make_unexpected(DxfImportError::UnsupportedEntity{raw.original_type});
}

}  // namespace

std::string_view kind_display_name(tarsk::DxfEntityKind kind) {
  const auto i = static_cast<std::size_t>(kind);
  return i < kKindNames.size() ? kKindNames[i] : std::string_view("Unknown");
}

std::string entity_report_name(const tarsk::DxfEntity& e) {
  if (const auto* pl = tarsk::entity_cast<tarsk::Polyline>(e)) {
    if (pl->polyline_type == tarsk::PolylineType::PolygonMesh) return "PolygonMesh";
    if (pl->polyline_type == tarsk::PolylineType::PolyfaceMesh) return "PolyfaceMesh";
  }
  if (e.kind() == DxfEntityKind::ProxyEntity) {
    const auto* raw = tarsk::entity_cast<tarsk::ProxyEntity>(e);
    if (raw != nullptr && raw->original_type != "ACAD_PROXY_ENTITY") return raw->original_type;
  }
  return std::string(kind_display_name(e.kind()));
}

EntityResult convert_library_entity(const tarsk::DxfEntity& e, ent::EntityId id,
                                    std::span<const tarsk::DxfLinetype> linetypes) {
  const DxfEntityKind kind = e.kind();
  const bool mirror = is_mirror_extrusion(e.common().extrusion);
  auto props = [&] { return properties_from_common(e, linetypes); };
  switch (kind) {
    case DxfEntityKind::Line: {
      const auto* r = tarsk::entity_cast<tarsk::Line>(e);
      if (r == nullptr) return tl::make_unexpected(downcast_error(kind));
      return finish(std::make_unique<ent::Line>(id, r->start.x, r->start.y, r->end.x, r->end.y), props());
    }
    case DxfEntityKind::Ray:
    case DxfEntityKind::XLine: {
      tarsk::Point3D base, dir;
      if (const auto* ray = tarsk::entity_cast<tarsk::Ray>(e)) {
        base = ray->start, dir = ray->direction;
      } else if (const auto* xl = tarsk::entity_cast<tarsk::XLine>(e)) {
        base = xl->base_point, dir = xl->direction;
      } else {
        return tl::make_unexpected(downcast_error(kind));
      }
      const bool is_ray = kind == DxfEntityKind::Ray;
      // A construction line is kept as the segment whose midpoint is its base point.
      auto out = is_ray ? std::make_unique<ent::Line>(id, base.x, base.y, base.x + dir.x, base.y + dir.y)
                        : std::make_unique<ent::Line>(id, base.x - dir.x, base.y - dir.y, base.x + dir.x, base.y + dir.y);
      out->kind = is_ray ? ent::LineKind::Ray : ent::LineKind::XLine;
      return finish(std::move(out), props());
    }
    case DxfEntityKind::Point: {
      const auto* r = tarsk::entity_cast<tarsk::Point>(e);
      if (r == nullptr) return tl::make_unexpected(downcast_error(kind));
      return finish(std::make_unique<ent::Point>(id, r->location.x, r->location.y), props());
    }
    case DxfEntityKind::Circle: {
      const auto* r = tarsk::entity_cast<tarsk::Circle>(e);
      if (r == nullptr) return tl::make_unexpected(downcast_error(kind));
      const double cx = mirror ? -r->center.x : r->center.x;
      return finish(std::make_unique<ent::Circle>(id, cx, r->center.y, r->radius), props());
    }
    case DxfEntityKind::Arc: {
      const auto* r = tarsk::entity_cast<tarsk::Arc>(e);
      if (r == nullptr) return tl::make_unexpected(downcast_error(kind));
      double start = r->start_angle * kDegToRad, end = r->end_angle * kDegToRad;
      double cx = r->center.x;
      if (mirror) {
        std::tie(start, end) = mirrored_angles(start, end);
        cx = -cx;
      }
      return finish(std::make_unique<ent::Arc>(id, cx, r->center.y, r->radius, start, end), props());
    }
    case DxfEntityKind::LwPolyline: {
      const auto* r = tarsk::entity_cast<tarsk::LwPolyline>(e);
      if (r == nullptr) return tl::make_unexpected(downcast_error(kind));
      const bool lw_mirror = is_mirror_extrusion(r->extrusion) || mirror;
      auto out = std::make_unique<ent::Polyline>(id, lw_vertices(*r, lw_mirror), (r->flag & 1) != 0);
      out->linetype_generation = (r->flag & 128) != 0;
      return finish(std::move(out), props());
    }
    case DxfEntityKind::Polyline: {
      const auto* r = tarsk::entity_cast<tarsk::Polyline>(e);
      if (r == nullptr) return tl::make_unexpected(downcast_error(kind));
      if (r->polyline_type == tarsk::PolylineType::PolygonMesh) {
        // M x N vertices, M per run; a count that does not match the vertices read is refused.
        const std::uint64_t m = r->mesh_m_count, n = r->mesh_n_count;
        std::vector<ent::Point2> points;
        std::vector<double> z;
        for (const tarsk::Vertex& v : r->vertices) {
          points.push_back({v.location.x, v.location.y});
          z.push_back(v.location.z);
        }
        if (m == 0 || n == 0 || m * n != points.size()) {
          return tl::make_unexpected(DxfImportError::UnsupportedEntity{"PolygonMesh"});
        }
        auto out = std::make_unique<ent::PolygonMesh>(id, m, n, std::move(points), r->closed, false);
        out->elevations = std::move(z);
        out->rebuild();
        return finish(std::move(out), props());
      }
      if (r->polyline_type == tarsk::PolylineType::PolyfaceMesh) {
        std::vector<ent::Point2> points;
        std::vector<double> z;
        std::vector<std::vector<std::int16_t>> faces;
        for (const tarsk::Vertex& v : r->vertices) {
          if (v.is_face_record()) {
            std::vector<std::int16_t> face;
            for (const std::int16_t i : v.face_indices) {
              if (i != 0) face.push_back(i);
            }
            if (!face.empty()) faces.push_back(std::move(face));
          } else {
            points.push_back({v.location.x, v.location.y});
            z.push_back(v.location.z);
          }
        }
        auto out = std::make_unique<ent::PolyfaceMesh>(id, std::move(points), std::move(faces));
        out->elevations = std::move(z);
        out->rebuild();
        return finish(std::move(out), props());
      }
      auto out = std::make_unique<ent::Polyline>(id, polyline_vertices(*r, mirror), r->closed);
      out->is_3d = r->polyline_type == tarsk::PolylineType::Polyline3D;
      out->linetype_generation = r->ltype_generation;
      return finish(std::move(out), props());
    }
    case DxfEntityKind::Face3D: {
      const auto* r = tarsk::entity_cast<tarsk::Face3D>(e);
      if (r == nullptr) return tl::make_unexpected(downcast_error(kind));
      auto v = [](const tarsk::Point3D& p) { return kit::Vec3{p.x, p.y, p.z}; };
      return finish(std::make_unique<ent::Face3D>(id, v(r->corner1), v(r->corner2), v(r->corner3), v(r->corner4),
                                                  static_cast<std::uint8_t>(r->edge_flags & 0x0F)),
                    props());
    }
    case DxfEntityKind::Spline: {
      const auto* r = tarsk::entity_cast<tarsk::Spline>(e);
      if (r == nullptr) return tl::make_unexpected(downcast_error(kind));
      RawSpline sp;
      sp.flags = r->flags.value;
      sp.degree = static_cast<std::uint8_t>(std::clamp<std::int16_t>(r->degree, 1, 11));
      sp.knots = r->knots;
      sp.weights = r->weights;
      for (const tarsk::Point3D& p : r->control_points) sp.control_points.push_back({p.x, p.y, p.z});
      for (const tarsk::Point3D& p : r->fit_points) sp.fit_points.push_back({p.x, p.y, p.z});
      return spline_entity(sp, id, props());
    }
    case DxfEntityKind::Solid:
    case DxfEntityKind::Trace: {
      const auto xy = [&](const tarsk::Point3D& p) { return ent::Point2{mirror ? -p.x : p.x, p.y}; };
      if (const auto* r = tarsk::entity_cast<tarsk::Solid>(e)) {
        return finish(std::make_unique<ent::Solid>(id, xy(r->corner1), xy(r->corner2), xy(r->corner3), xy(r->corner4)),
                      props());
      }
      if (const auto* r = tarsk::entity_cast<tarsk::Trace>(e)) {
        return finish(std::make_unique<ent::Trace>(id, xy(r->corner1), xy(r->corner2), xy(r->corner3), xy(r->corner4)),
                      props());
      }
      return tl::make_unexpected(downcast_error(kind));
    }
    case DxfEntityKind::AttDef: {
      const auto* r = tarsk::entity_cast<tarsk::AttDef>(e);
      if (r == nullptr) return tl::make_unexpected(downcast_error(kind));
      auto out = std::make_unique<ent::AttDef>(id, r->tag, r->prompt, r->default_value,
                                               ent::Point2{mirror ? -r->position.x : r->position.x, r->position.y},
                                               r->height);
      out->flags = static_cast<std::uint16_t>(r->flags);
      out->place.rotation = r->rotation;
      out->place.width_factor = r->width_factor;
      out->place.oblique = r->oblique_angle;
      out->place.style = r->style_name;
      out->place.halign = static_cast<std::uint8_t>(r->halign);
      out->place.valign = static_cast<std::uint8_t>(r->valign);
      if (r->second_point) {
        out->place.alignment_point = ent::Point2{mirror ? -r->second_point->x : r->second_point->x, r->second_point->y};
      }
      return finish(std::move(out), props());
    }
    case DxfEntityKind::Table: {
      const auto* r = tarsk::entity_cast<tarsk::Table>(e);
      if (r == nullptr) return tl::make_unexpected(downcast_error(kind));
      auto out = std::make_unique<ent::Table>();
      out->set_id(id);
      out->insertion = {mirror ? -r->insertion_point.x : r->insertion_point.x, r->insertion_point.y};
      out->direction = {mirror ? -r->horizontal_direction.x : r->horizontal_direction.x, r->horizontal_direction.y};
      out->block_name = r->block_name;
      out->flow_up = r->flow_direction == tarsk::TableFlowDirection::Up;
      out->column_widths = r->column_widths;
      out->row_heights = r->row_heights;
      for (const tarsk::TableRow& row : r->rows) {
        ent::TableRow made;
        made.height = row.height;
        for (const tarsk::TableCell& c : row.cells) {
          ent::TableCell cell;
          cell.text = c.text_value;
          cell.aux_number = c.numeric_value;
          if (c.text_height > 0.0) cell.text_height = c.text_height;
          cell.rotation = c.rotation;
          cell.col_span = std::max(c.merge_right, 0);  // further columns covered
          cell.row_span = std::max(c.merge_down, 0);
          made.cells.push_back(std::move(cell));
        }
        out->rows.push_back(std::move(made));
      }
      out->binary_data = r->binary_data;
      out->margin_h = r->margin_h;
      out->margin_v = r->margin_v;
      out->border_sizes = r->border_sizes;
      out->table_flags_93 = static_cast<std::uint32_t>(r->table_flags_93);
      out->flags_94 = static_cast<std::uint32_t>(r->flags_94);
      out->flags_95 = static_cast<std::uint32_t>(r->flags_95);
      out->flags_96 = static_cast<std::uint32_t>(r->flags_96);
      out->version = static_cast<std::uint32_t>(std::max(r->version, 0));
      return finish(std::move(out), props());
    }
    case DxfEntityKind::Tolerance: {
      const auto* r = tarsk::entity_cast<tarsk::Tolerance>(e);
      if (r == nullptr) return tl::make_unexpected(downcast_error(kind));
      auto out = std::make_unique<ent::Tolerance>(id, ent::Point2{mirror ? -r->insertion_point.x : r->insertion_point.x,
                                                                  r->insertion_point.y});
      out->direction = {mirror ? -r->direction.x : r->direction.x, r->direction.y};
      out->dimension_style = r->dim_style;
      ent::set_tolerance_from_text(*out, r->tolerance_string);
      return finish(std::move(out), props());
    }
    case DxfEntityKind::Light: {
      const auto* r = tarsk::entity_cast<tarsk::Light>(e);
      if (r == nullptr) return tl::make_unexpected(downcast_error(kind));
      const auto v = [&](const tarsk::Point3D& p) { return kit::Vec3{mirror ? -p.x : p.x, p.y, p.z}; };
      const ent::LightType type = r->light_type == tarsk::LightType::Distant ? ent::LightType::Distant
                                  : r->light_type == tarsk::LightType::Spot    ? ent::LightType::Spot
                                                                               : ent::LightType::Point;
      auto out = std::make_unique<ent::LightEntity>(id, type, v(r->position), v(r->target));
      out->name = r->name;
      out->hotspot_angle = static_cast<float>(r->hotspot_angle);
      out->falloff_angle = static_cast<float>(r->falloff_angle);
      return finish(std::move(out), props());
    }
    case DxfEntityKind::Leader: {
      const auto* r = tarsk::entity_cast<tarsk::Leader>(e);
      if (r == nullptr) return tl::make_unexpected(downcast_error(kind));
      std::vector<ent::Point2> points;
      for (const tarsk::Point3D& v : r->vertices) points.push_back({mirror ? -v.x : v.x, v.y});
      if (points.size() < 2) return tl::make_unexpected(DxfImportError::UnsupportedEntity{"LEADER"});
      auto out = std::make_unique<ent::Leader>(id, std::move(points));
      out->dim_style = r->dim_style;
      out->has_arrowhead = r->arrowhead;
      out->path_type = r->path_type == tarsk::LeaderPathType::Spline ? ent::LeaderPathType::Spline
                                                                      : ent::LeaderPathType::Straight;
      out->has_hookline = r->has_hookline;
      out->hookline_direction = r->hookline_direction;
      if (r->text_height > 0.0) out->text_height = r->text_height;
      out->text_width = r->text_width;
      return finish(std::move(out), props());
    }
    case DxfEntityKind::MLeader: return convert_mleader(e, id, nullptr, linetypes);
    case DxfEntityKind::MLine: {
      const auto* r = tarsk::entity_cast<tarsk::MLine>(e);
      if (r == nullptr) return tl::make_unexpected(downcast_error(kind));
      std::vector<ent::Point2> points, miters;
      for (const tarsk::MLineVertex& v : r->vertices) {
        points.push_back({mirror ? -v.location.x : v.location.x, v.location.y});
        miters.push_back({mirror ? -v.miter_direction.x : v.miter_direction.x, v.miter_direction.y});
      }
      if (points.size() < 2) return tl::make_unexpected(DxfImportError::UnsupportedEntity{"MLINE"});
      // Each element's first parameter at a vertex is its distance along the miter, scale included.
      std::vector<double> offsets;
      const double scale = std::abs(r->scale) > 1e-12 ? r->scale : 1.0;
      for (const auto& element : r->vertices.front().element_parameters) {
        offsets.push_back(element.empty() ? 0.0 : element.front() / scale);
      }
      auto out = std::make_unique<ent::MLine>(id, std::move(points), std::move(miters), std::move(offsets));
      out->scale_factor = r->scale;
      out->style_name = r->style_name;
      out->closed = r->flags.closed;
      for (const tarsk::MLineVertex& v : r->vertices) out->element_params.push_back(v.element_parameters);
      return finish(std::move(out), props());
    }
    case DxfEntityKind::Ole2Frame: {
      const auto* r = tarsk::entity_cast<tarsk::Ole2Frame>(e);
      if (r == nullptr) return tl::make_unexpected(downcast_error(kind));
      // The embedded object itself is not shown; its frame is (a preview needs the OLE decoder).
      auto out = std::make_unique<ent::OleFrameEntity>(id, ent::Point2{mirror ? -r->upper_left.x : r->upper_left.x, r->upper_left.y},
                                                       ent::Point2{mirror ? -r->lower_right.x : r->lower_right.x, r->lower_right.y});
      return finish(std::move(out), props());
    }
    case DxfEntityKind::Wipeout: {
      const auto* r = tarsk::entity_cast<tarsk::Wipeout>(e);
      if (r == nullptr) return tl::make_unexpected(downcast_error(kind));
      return wipeout_entity(raster_from_record(*r), r->common.extrusion, id, props());
    }
    case DxfEntityKind::Solid3D:
    case DxfEntityKind::Region:
    case DxfEntityKind::Body: {
      ent::AcisRecord record;
      std::span<const tarsk::RawPair> pairs;
      if (const auto* r = tarsk::entity_cast<tarsk::Solid3D>(e)) {
        record.version = r->version;
        record.acis_data = r->acis_data;
        record.history_handle = r->history_handle.value_or(std::string());
        record.acis_guid = r->acis_guid.value_or(std::string());
        pairs = r->raw_modeler_data;
      } else if (const auto* g = tarsk::entity_cast<tarsk::Region>(e)) {
        record.kind = ent::AcisRecordKind::Region;
        record.version = g->version;
        record.acis_data = g->acis_data;
        pairs = g->raw_modeler_data;
      } else if (const auto* b = tarsk::entity_cast<tarsk::Body>(e)) {
        record.kind = ent::AcisRecordKind::Body;
        record.version = b->version;
        record.acis_data = b->acis_data;
        record.history_handle = b->history_handle.value_or(std::string());
        pairs = b->raw_modeler_data;
      } else {
        return tl::make_unexpected(downcast_error(kind));
      }
      return acis_entity(std::move(record), pairs, id, props());
    }
    case DxfEntityKind::Shape: {
      const auto* r = tarsk::entity_cast<tarsk::Shape>(e);
      if (r == nullptr) return tl::make_unexpected(downcast_error(kind));
      const double x = mirror ? -r->position.x : r->position.x;
      auto out = std::make_unique<ent::Shape>(id, ent::Point2{x, r->position.y}, r->size, r->name);
      out->rotation = r->rotation;
      out->width_factor = r->x_scale;
      out->oblique_angle = r->oblique_angle;
      return finish(std::move(out), props());
    }
    case DxfEntityKind::Text: {
      const auto* r = tarsk::entity_cast<tarsk::Text>(e);
      if (r == nullptr) return tl::make_unexpected(downcast_error(kind));
      const double x = mirror ? -r->position.x : r->position.x;
      auto out = std::make_unique<ent::Text>(id, r->content, ent::Point2{x, r->position.y}, r->height);
      if (r->alignment_point) {
        const double ax = mirror ? -r->alignment_point->x : r->alignment_point->x;
        out->alignment_point = ent::Point2{ax, r->alignment_point->y};
      }
      out->style = r->style;
      out->rotation = r->rotation;
      out->width_factor = r->width_factor;
      out->oblique_angle = r->oblique_angle;
      out->generation_flags = static_cast<std::uint16_t>((r->backward ? 2 : 0) | (r->upside_down ? 4 : 0));
      out->halign = static_cast<ent::TextHAlign>(r->halign);
      out->valign = static_cast<ent::TextVAlign>(r->valign);
      return finish(std::move(out), props());
    }
    case DxfEntityKind::MText: {
      const auto* r = tarsk::entity_cast<tarsk::MText>(e);
      if (r == nullptr) return tl::make_unexpected(downcast_error(kind));
      ent::Point2 at{r->position.x, r->position.y};
      const tarsk::Point3D& n = r->extrusion;
      if (std::fabs(n.x) > 1e-10 || std::fabs(n.y) > 1e-10 || std::fabs(n.z - 1.0) > 1e-10) {
        at = core::document::Ocs::from_normal({n.x, n.y, n.z}).to_world(at, r->position.z);
      }
      auto out = std::make_unique<ent::MText>(id, at, r->height, r->content);
      out->width = r->width;
      out->attachment = static_cast<std::uint8_t>(r->attachment);
      out->direction = static_cast<ent::MTextDirection>(r->direction);
      out->style = r->style;
      out->rotation = r->rotation * kRadToDeg;
      out->line_spacing_style = r->line_spacing_style;
      out->line_spacing_factor = r->line_spacing_factor;
      out->column_type = static_cast<std::uint8_t>(std::max<std::int16_t>(r->column_type, 0));
      out->column_count = static_cast<std::uint32_t>(std::max<std::int16_t>(r->column_count, 1));
      out->column_width = r->column_width;
      out->column_gutter = r->column_gutter;
      out->defined_height = r->defined_height;
      out->background_fill = static_cast<std::uint8_t>(r->background_fill & 0xFF);
      out->bg_fill_color = r->bg_fill_color;
      if (r->bg_fill_true_color) out->bg_fill_true_color = static_cast<std::uint32_t>(*r->bg_fill_true_color) & 0xFFFFFFu;
      out->bg_fill_scale = r->bg_fill_scale;
      out->bg_fill_transparency = r->bg_fill_transparency;
      return finish(std::move(out), props());
    }
    case DxfEntityKind::Dimension:
    case DxfEntityKind::LargeRadialDimension:
    case DxfEntityKind::ArcDimension: {
      const auto* r = tarsk::entity_cast<tarsk::Dimension>(e);
      if (r == nullptr) return tl::make_unexpected(downcast_error(kind));
      // A jogged radius dimension is a radial one drawn with a jog.
      auto out = std::make_unique<ent::Dimension>(
          id, kind == DxfEntityKind::LargeRadialDimension ? ent::DimensionKind::Radial : dimension_kind(r->dimension_type));
      out->dim_line_point = {r->definition_point.x, r->definition_point.y};
      out->ext1 = {r->ext_line1_start.x, r->ext_line1_start.y};
      out->ext2 = {r->ext_line2_start.x, r->ext_line2_start.y};
      out->third = {r->arc_center.x, r->arc_center.y};
      out->arc_point = {r->chord_point.x, r->chord_point.y};
      out->rotation = r->rotation;
      out->user_text = r->text;
      out->style_name = r->style_name;
      out->block_name = r->block_name;
      out->text_position_x = r->text_midpoint.x;
      out->text_position_y = r->text_midpoint.y;
      out->ordinate_x = !r->flags.ordinate_y_type;
      if (r->dimension_type == tarsk::DimensionType::Ordinate) out->stored_measurement = r->actual_measurement;
      return finish(std::move(out), props());
    }
    case DxfEntityKind::Ellipse: {
      const auto* r = tarsk::entity_cast<tarsk::Ellipse>(e);
      if (r == nullptr) return tl::make_unexpected(downcast_error(kind));
      double start = r->start_param, end = r->end_param;
      ent::Point2 center{r->center.x, r->center.y}, major{r->major_axis.x, r->major_axis.y};
      if (is_mirror_extrusion(r->extrusion)) {
        // Seen from below: x turns over, and the parameters run the other way.
        center.x = -center.x;
        major.x = -major.x;
        start = 2.0 * std::numbers::pi - r->end_param;
        end = 2.0 * std::numbers::pi - r->start_param;
      }
      return finish(std::make_unique<ent::Ellipse>(id, center, major, r->ratio, start, end), props());
    }
    case DxfEntityKind::Insert: {
      const auto* r = tarsk::entity_cast<tarsk::Insert>(e);
      if (r == nullptr) return tl::make_unexpected(downcast_error(kind));
      auto out = std::make_unique<ent::Insert>(id, r->block_name, mirror ? -r->position.x : r->position.x, r->position.y);
      out->x_scale = mirror ? -r->x_scale : r->x_scale;
      out->y_scale = r->y_scale;
      out->z_scale = r->z_scale;
      out->rotation = mirror ? -r->rotation : r->rotation;
      out->column_count = r->column_count;
      out->row_count = r->row_count;
      out->column_spacing = r->column_spacing;
      out->row_spacing = r->row_spacing;
      out->has_attributes = r->has_attributes || !r->attributes.empty();
      for (const tarsk::Attrib& a : r->attributes) {
        ent::AttributeRecord rec;
        rec.value = a.value;
        rec.tag = a.tag;
        rec.insertion = {a.position.x, a.position.y};
        if (a.second_point) rec.alignment_point = ent::Point2{a.second_point->x, a.second_point->y};
        rec.height = a.height;
        rec.rotation = a.rotation;
        rec.width_factor = a.width_factor;
        rec.halign = static_cast<std::uint8_t>(a.halign);
        rec.valign = static_cast<std::uint8_t>(a.valign);
        rec.flags = static_cast<std::uint16_t>(a.flags);
        out->attributes.push_back(std::move(rec));
      }
      return finish(std::move(out), props());
    }
    case DxfEntityKind::Hatch: {
      const auto* r = tarsk::entity_cast<tarsk::Hatch>(e);
      if (r == nullptr) return tl::make_unexpected(downcast_error(kind));
      auto out = std::make_unique<ent::Hatch>(id, r->pattern_name);
      out->solid_fill = r->solid_fill;
      out->associative = r->associative;
      out->loops = hatch_loops(*r);
      out->style = static_cast<std::uint8_t>(r->style);
      out->pattern_type = static_cast<std::uint8_t>(r->pattern_type);
      out->pattern_angle = r->pattern_angle;
      out->pattern_scale = r->pattern_scale;
      out->pattern_double = r->pattern_double;
      out->pattern_lines = hatch_pattern_lines(*r);
      out->elevation = r->elevation;
      out->gradient = hatch_gradient(*r);
      out->pixel_size = r->pixel_size;
      for (const tarsk::Point3D& p : r->seed_points) out->seed_points.push_back({p.x, p.y});
      out->refresh_bounds();
      return finish(std::move(out), props());
    }
    case DxfEntityKind::Viewport: {
      const auto* r = tarsk::entity_cast<tarsk::Viewport>(e);
      if (r == nullptr) return tl::make_unexpected(downcast_error(kind));
      auto out = std::make_unique<ent::ViewportEntity>(id, ent::Point2{r->center.x, r->center.y}, r->width, r->height);
      out->status = r->status;
      out->viewport_id = r->id;
      out->view_center = {r->view_center.x, r->view_center.y};
      out->view_height = r->view_height;
      out->twist_angle = r->twist_angle;
      // Handles until the layer table resolves them (resolve_viewport_frozen_layers).
      out->frozen_layers = r->frozen_layer_names.empty() ? r->frozen_layer_handles : r->frozen_layer_names;
      return finish(std::move(out), props());
    }
    case DxfEntityKind::ProxyEntity: {
      const auto* r = tarsk::entity_cast<tarsk::ProxyEntity>(e);
      if (r == nullptr) return tl::make_unexpected(downcast_error(kind));
      return convert_raw(*r, id, props());
    }
    default:
      if (auto kept = convert_kept_record(e, id, props())) return kept;
      break;
  }
  return tl::make_unexpected(DxfImportError::UnsupportedEntity{std::string(kind_display_name(kind))});
}

EntityResult convert_mleader(const tarsk::DxfEntity& e, ent::EntityId id, const tarsk::DxfDocument* source,
                             std::span<const tarsk::DxfLinetype> linetypes) {
  const auto* r = tarsk::entity_cast<tarsk::MLeader>(e);
  if (r == nullptr) return tl::make_unexpected(downcast_error(e.kind()));
  const bool mirror = is_mirror_extrusion(r->common.extrusion);
  const auto flat = [mirror](const tarsk::Point3D& p) { return ent::Point2{mirror ? -p.x : p.x, p.y}; };
  const tarsk::MLeaderContext& c = r->context;
  auto out = std::make_unique<ent::MLeader>(id);
  for (const tarsk::MLeaderLeader& leader : c.leaders) {
    // Each line runs from its arrowhead through its vertices to the leader's landing point, from
    // which the dogleg runs toward the content.
    std::optional<ent::Point2> dogleg;
    const double length = leader.dogleg_length;
    if (r->enable_dogleg && leader.has_dogleg && std::isfinite(length) && length > 0.0) {
      const tarsk::Point3D& d = leader.dogleg_vector;
      dogleg = flat({leader.last_leader_point.x + d.x * length, leader.last_leader_point.y + d.y * length, 0.0});
    }
    for (const tarsk::MLeaderLine& line : leader.lines) {
      ent::MLeaderPath path;
      for (const tarsk::Point3D& v : line.vertices) path.vertices.push_back(flat(v));
      path.vertices.push_back(flat(leader.last_leader_point));
      path.dogleg_end = dogleg;
      if (path.vertices.size() >= 2) out->leaders.push_back(std::move(path));
    }
  }
  const bool block = r->content_type == tarsk::MLeaderContentType::Block || c.has_block_content;
  if (c.has_text_content && !block) {
    out->content_kind = ent::MLeaderContent::MText;
    out->text = r->default_text;
    out->text_location = flat(c.mtext_insert);
  } else if (block) {
    out->content_kind = ent::MLeaderContent::Block;
  } else {
    out->content_kind = r->content_type == tarsk::MLeaderContentType::Tolerance ? ent::MLeaderContent::Tolerance
                                                                                 : ent::MLeaderContent::None;
  }
  out->content_location = flat(block ? c.block_content_position : c.text_location);
  const double scale = r->scale_factor > 0.0 && std::isfinite(r->scale_factor) ? r->scale_factor : 1.0;
  if (c.text_height > 0.0 && std::isfinite(c.text_height)) out->text_height = c.text_height;
  if (c.arrow_head_size > 0.0 && std::isfinite(c.arrow_head_size)) out->arrow_size = c.arrow_head_size;
  else if (r->arrow_head_size > 0.0 && std::isfinite(r->arrow_head_size)) out->arrow_size = r->arrow_head_size * scale;
  out->arrowhead = r->leader_type != tarsk::MLeaderLineType::Invisible;
  out->dogleg_enabled = r->enable_dogleg;
  out->landing_enabled = r->enable_landing;
  if (source != nullptr && block) {
    const tarsk::Handle wanted = c.block_content_handle != 0 ? c.block_content_handle : r->block_content_handle;
    for (const auto& [name, record] : source->block_records) {
      if (wanted != 0 && record.handle == wanted) out->block_name = record.name;
    }
  }
  if (out->leaders.empty() && out->content_kind == ent::MLeaderContent::None) {
    return tl::make_unexpected(DxfImportError::UnsupportedEntity{"MLEADER"});
  }
  return finish(std::move(out), properties_from_common(e, linetypes));
}

EntityResult convert_entity_with_ocs(const tarsk::DxfEntity& e, ent::EntityId id,
                                     std::span<const tarsk::DxfLinetype> linetypes) {
  const tarsk::Point3D n = e.common().extrusion;
  if (std::fabs(n.x) <= 1e-10 && std::fabs(n.y) <= 1e-10 && std::fabs(n.z - 1.0) <= 1e-10) {
    return convert_library_entity(e, id, linetypes);
  }
  const core::document::Ocs ocs = core::document::Ocs::from_normal({n.x, n.y, n.z});
  const bool mirror_frame = std::fabs(ocs.x.x + 1.0) < 1e-10 && std::fabs(ocs.x.y) < 1e-10 &&
                            std::fabs(ocs.x.z) < 1e-10 && std::fabs(ocs.y.x) < 1e-10 &&
                            std::fabs(ocs.y.y - 1.0) < 1e-10 && std::fabs(ocs.y.z) < 1e-10;
  if (mirror_frame) return convert_library_entity(e, id, linetypes);
  double elevation = 0.0;
  switch (e.kind()) {
    case DxfEntityKind::Circle:
      if (const auto* r = tarsk::entity_cast<tarsk::Circle>(e)) elevation = r->center.z;
      break;
    case DxfEntityKind::Arc:
      if (const auto* r = tarsk::entity_cast<tarsk::Arc>(e)) elevation = r->center.z;
      break;
    case DxfEntityKind::Polyline:
      if (const auto* r = tarsk::entity_cast<tarsk::Polyline>(e)) elevation = r->elevation;
      break;
    case DxfEntityKind::LwPolyline:
      if (const auto* r = tarsk::entity_cast<tarsk::LwPolyline>(e)) elevation = r->elevation;
      break;
    case DxfEntityKind::Insert:
      if (const auto* r = tarsk::entity_cast<tarsk::Insert>(e)) elevation = r->position.z;
      break;
    case DxfEntityKind::Solid:
      if (const auto* r = tarsk::entity_cast<tarsk::Solid>(e)) elevation = r->corner1.z;
      break;
    case DxfEntityKind::Trace: break;
    default: return convert_library_entity(e, id, linetypes);
  }
  auto converted = convert_library_entity(e, id, linetypes);
  if (converted) {
    ent::EntityProperties& p = (*converted)->properties_mut();
    p.extrusion = kit::Vec3{n.x, n.y, n.z};
    p.elevation = elevation;
  }
  return converted;
}

EntityResult image_entity(const RawRaster& raster, const tarsk::Point3D& extrusion, ent::EntityId id,
                          const tarsk::DxfDocument& source, const std::optional<std::filesystem::path>& base_directory,
                          ent::EntityProperties props);

EntityResult convert_image(const tarsk::ProxyEntity& raw, ent::EntityId id, const tarsk::DxfDocument& source,
                           const std::optional<std::filesystem::path>& base_directory,
                           std::span<const tarsk::DxfLinetype> linetypes) {
  const auto r = read_raw_raster(raw, "IMAGE");
  if (!r) return tl::make_unexpected(downcast_error(DxfEntityKind::Image));
  return image_entity(*r, raw.common.extrusion, id, source, base_directory,
                      properties_from_common(tarsk::BoxedEntity<tarsk::ProxyEntity>(raw), linetypes));
}

EntityResult convert_image(const tarsk::DxfEntity& e, ent::EntityId id, const tarsk::DxfDocument& source,
                           const std::optional<std::filesystem::path>& base_directory,
                           std::span<const tarsk::DxfLinetype> linetypes) {
  const auto* image = tarsk::entity_cast<tarsk::Image>(e);
  if (image == nullptr) return tl::make_unexpected(downcast_error(DxfEntityKind::Image));
  return image_entity(raster_from_record(*image), image->common.extrusion, id, source, base_directory,
                      properties_from_common(e, linetypes));
}

EntityResult image_entity(const RawRaster& raster, const tarsk::Point3D& extrusion, ent::EntityId id,
                          const tarsk::DxfDocument& source, const std::optional<std::filesystem::path>& base_directory,
                          ent::EntityProperties props) {
  const RawRaster* r = &raster;
  const Placement place(extrusion);
  std::string path;
  if (const auto it = source.objects.index.find(r->image_def_handle);
      r->image_def_handle != 0 && it != source.objects.index.end() && it->second < source.objects.items.size()) {
    const tarsk::DxfObject& def = source.objects.items[it->second];
    if (const auto* image_def = def.as<tarsk::DxfObject::ImageDef>()) {
      const std::string& name = image_def->file_name;
      const std::filesystem::path stored{std::u8string(name.begin(), name.end())};
      // A drive letter or a UNC prefix marks a Windows path as absolute even on this system.
      const bool windows_absolute = (name.size() > 2 && name[1] == ':' && (name[2] == '\\' || name[2] == '/')) ||
                                    name.starts_with("\\\\");
      if (name.empty() || stored.is_absolute() || windows_absolute || !base_directory) {
        path = name;
      } else {
        const std::u8string joined = (*base_directory / stored).u8string();
        path.assign(joined.begin(), joined.end());
      }
      KIT_LOG_DEBUG(kLogTarget, "IMAGE: IMAGEDEF path='{}' -> resolved='{}'", name, path);
    }
  }
  auto out = std::make_unique<ent::Image>(id, place.xy({r->insertion.x, r->insertion.y}), path);
  out->u_vector = place.xy({r->u_vector.x, r->u_vector.y});
  out->v_vector = place.xy({r->v_vector.x, r->v_vector.y});
  out->width_px = r->size_u;
  out->height_px = r->size_v;
  out->display_flags = {static_cast<std::uint8_t>(r->display & 1), static_cast<std::uint8_t>((r->display >> 1) & 1),
                        static_cast<std::uint8_t>((r->display >> 2) & 1), static_cast<std::uint8_t>((r->display >> 3) & 1)};
  out->clipping_on = r->clipping_on;
  out->flag_a = r->clip_inverted;
  out->flag_b = r->clip_type == 2;
  out->clip_vertices.assign(r->clip_vertices.begin(), r->clip_vertices.end());
  out->brightness = static_cast<std::uint16_t>(std::max<std::int16_t>(r->brightness, 0));
  out->contrast = static_cast<std::uint16_t>(std::max<std::int16_t>(r->contrast, 0));
  out->fade = static_cast<std::uint16_t>(std::max<std::int16_t>(r->fade, 0));
  return finish(std::move(out), std::move(props));
}

EntityResult convert_entity_with_ocs(const tarsk::DxfEntity& e, ent::EntityId id) {
  const std::vector<tarsk::DxfLinetype> linetypes = installed_linetypes();
  return convert_entity_with_ocs(e, id, linetypes);
}

}  // namespace orvo::cad::dxf::import
