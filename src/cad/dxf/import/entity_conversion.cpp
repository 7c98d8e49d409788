#include <orvo/cad/dxf/import/entity_conversion.hpp>

#include <orvo/cad/dxf/import/properties.hpp>
#include <orvo/cad/dxf/import/raw_records.hpp>
#include <orvo/cad/entities/arc.hpp>
#include <orvo/cad/entities/circle.hpp>
#include <orvo/cad/entities/dimension.hpp>
#include <orvo/cad/entities/ellipse.hpp>
#include <orvo/cad/entities/face3d.hpp>
#include <orvo/cad/entities/line.hpp>
#include <orvo/cad/entities/mtext.hpp>
#include <orvo/cad/entities/point.hpp>
#include <orvo/cad/entities/polyline.hpp>
#include <orvo/cad/entities/spline.hpp>
#include <orvo/cad/entities/text.hpp>
#include <orvo/core/document/geometry.hpp>

#include <array>
#include <cmath>
#include <numbers>

namespace orvo::cad::dxf::import {

namespace {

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

EntityResult convert_raw(const tarsk::ProxyEntity& raw, ent::EntityId id, ent::EntityProperties props) {
  if (auto e = read_raw_ellipse(raw)) {
    auto out = std::make_unique<ent::Ellipse>(id, ent::Point2{e->center.x, e->center.y},
                                              ent::Point2{e->major_axis.x, e->major_axis.y}, e->ratio,
                                              e->start_param, e->end_param);
    return finish(std::move(out), std::move(props));
  }
  if (auto s = read_raw_spline(raw)) {
    auto out = std::make_unique<ent::Spline>();
    out->set_id(id);
    out->degree = s->degree;
    for (const kit::Vec3& p : s->control_points) out->control_points.push_back({p.x, p.y});
    for (const kit::Vec3& p : s->fit_points) out->fit_points.push_back({p.x, p.y});
    out->knots = s->knots;
    if (s->weights.size() == s->control_points.size()) out->weights = s->weights;
    out->closed = (s->flags & 1) != 0;
    return finish(std::move(out), std::move(props));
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
        return tl::make_unexpected(DxfImportError::UnsupportedEntity{"PolygonMesh"});
      }
      if (r->polyline_type == tarsk::PolylineType::PolyfaceMesh) {
        return tl::make_unexpected(DxfImportError::UnsupportedEntity{"PolyfaceMesh"});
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
    case DxfEntityKind::Dimension: {
      const auto* r = tarsk::entity_cast<tarsk::Dimension>(e);
      if (r == nullptr) return tl::make_unexpected(downcast_error(kind));
      auto out = std::make_unique<ent::Dimension>(id, dimension_kind(r->dimension_type));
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
    case DxfEntityKind::ProxyEntity: {
      const auto* r = tarsk::entity_cast<tarsk::ProxyEntity>(e);
      if (r == nullptr) return tl::make_unexpected(downcast_error(kind));
      return convert_raw(*r, id, props());
    }
    default: break;
  }
  return tl::make_unexpected(DxfImportError::UnsupportedEntity{std::string(kind_display_name(kind))});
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

EntityResult convert_entity_with_ocs(const tarsk::DxfEntity& e, ent::EntityId id) {
  const std::vector<tarsk::DxfLinetype> linetypes = installed_linetypes();
  return convert_entity_with_ocs(e, id, linetypes);
}

}  // namespace orvo::cad::dxf::import
