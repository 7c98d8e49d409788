#include <tarsk/entities/entity.hpp>

#include <cmath>

namespace tarsk {

DxfEntityKind kind_of(const Line&) { return DxfEntityKind::Line; }
DxfEntityKind kind_of(const Point&) { return DxfEntityKind::Point; }
DxfEntityKind kind_of(const Circle&) { return DxfEntityKind::Circle; }
DxfEntityKind kind_of(const Arc&) { return DxfEntityKind::Arc; }
DxfEntityKind kind_of(const Text&) { return DxfEntityKind::Text; }
DxfEntityKind kind_of(const Solid&) { return DxfEntityKind::Solid; }
DxfEntityKind kind_of(const Trace&) { return DxfEntityKind::Trace; }
DxfEntityKind kind_of(const Attrib&) { return DxfEntityKind::Attrib; }
DxfEntityKind kind_of(const AttDef&) { return DxfEntityKind::AttDef; }
DxfEntityKind kind_of(const Insert&) { return DxfEntityKind::Insert; }
DxfEntityKind kind_of(const Vertex&) { return DxfEntityKind::Vertex; }
DxfEntityKind kind_of(const Polyline&) { return DxfEntityKind::Polyline; }
DxfEntityKind kind_of(const LwPolyline&) { return DxfEntityKind::LwPolyline; }
DxfEntityKind kind_of(const Face3D&) { return DxfEntityKind::Face3D; }
DxfEntityKind kind_of(const Dimension& d) {
  if (d.dimension_type == DimensionType::ArcLength) return DxfEntityKind::ArcDimension;
  return d.jogged ? DxfEntityKind::LargeRadialDimension : DxfEntityKind::Dimension;
}
DxfEntityKind kind_of(const MText&) { return DxfEntityKind::MText; }
DxfEntityKind kind_of(const Viewport&) { return DxfEntityKind::Viewport; }
DxfEntityKind kind_of(const Ray&) { return DxfEntityKind::Ray; }
DxfEntityKind kind_of(const XLine&) { return DxfEntityKind::XLine; }
DxfEntityKind kind_of(const Sun&) { return DxfEntityKind::Sun; }
DxfEntityKind kind_of(const GeoPositionMarker&) { return DxfEntityKind::GeoPositionMarker; }
DxfEntityKind kind_of(const CoordinationModel&) { return DxfEntityKind::CoordinationModel; }
DxfEntityKind kind_of(const NavisworksModel&) { return DxfEntityKind::NavisworksModel; }
DxfEntityKind kind_of(const ProxyEntity&) { return DxfEntityKind::ProxyEntity; }
DxfEntityKind kind_of(const Image&) { return DxfEntityKind::Image; }
DxfEntityKind kind_of(const Wipeout&) { return DxfEntityKind::Wipeout; }
DxfEntityKind kind_of(const Underlay& u) {
  return static_cast<DxfEntityKind>(32 + static_cast<int>(u.underlay_type));
}

DxfEntityKind kind_of(const Mesh&) { return DxfEntityKind::Mesh; }

std::string_view dxf_name_of_kind(DxfEntityKind kind) {
  switch (kind) {
    case DxfEntityKind::Line: return "LINE";
    case DxfEntityKind::Point: return "POINT";
    case DxfEntityKind::Circle: return "CIRCLE";
    case DxfEntityKind::Arc: return "ARC";
    case DxfEntityKind::Text: return "TEXT";
    case DxfEntityKind::Polyline: return "POLYLINE";
    case DxfEntityKind::LwPolyline: return "LWPOLYLINE";
    case DxfEntityKind::Vertex: return "VERTEX";
    case DxfEntityKind::Insert: return "INSERT";
    case DxfEntityKind::Solid: return "SOLID";
    case DxfEntityKind::Trace: return "TRACE";
    case DxfEntityKind::AttDef: return "ATTDEF";
    case DxfEntityKind::Attrib: return "ATTRIB";
    case DxfEntityKind::Face3D: return "3DFACE";
    case DxfEntityKind::Dimension: return "DIMENSION";
    case DxfEntityKind::LargeRadialDimension: return "LARGE_RADIAL_DIMENSION";
    case DxfEntityKind::ArcDimension: return "ARC_DIMENSION";
    case DxfEntityKind::Viewport: return "VIEWPORT";
    case DxfEntityKind::Shape: return "SHAPE";
    case DxfEntityKind::Ellipse: return "ELLIPSE";
    case DxfEntityKind::MText: return "MTEXT";
    case DxfEntityKind::Spline: return "SPLINE";
    case DxfEntityKind::Hatch: return "HATCH";
    case DxfEntityKind::Leader: return "LEADER";
    case DxfEntityKind::Ray: return "RAY";
    case DxfEntityKind::XLine: return "XLINE";
    case DxfEntityKind::Tolerance: return "TOLERANCE";
    case DxfEntityKind::ProxyEntity: return "ACAD_PROXY_ENTITY";
    case DxfEntityKind::MLeader: return "MULTILEADER";
    case DxfEntityKind::Table: return "ACAD_TABLE";
    case DxfEntityKind::Mesh: return "MESH";
    case DxfEntityKind::PdfUnderlay: return "PDFUNDERLAY";
    case DxfEntityKind::DwfUnderlay: return "DWFUNDERLAY";
    case DxfEntityKind::DgnUnderlay: return "DGNUNDERLAY";
    case DxfEntityKind::Wipeout: return "WIPEOUT";
    case DxfEntityKind::Image: return "IMAGE";
    case DxfEntityKind::MLine: return "MLINE";
    case DxfEntityKind::MPolygon: return "MPOLYGON";
    case DxfEntityKind::Ole2Frame: return "OLE2FRAME";
    case DxfEntityKind::Helix: return "HELIX";
    case DxfEntityKind::Light: return "LIGHT";
    case DxfEntityKind::Sun: return "SUN";
    case DxfEntityKind::Camera: return "CAMERA";
    case DxfEntityKind::Body: return "BODY";
    case DxfEntityKind::Solid3D: return "3DSOLID";
    case DxfEntityKind::Region: return "REGION";
    case DxfEntityKind::Surface: return "SURFACE";
    case DxfEntityKind::PlaneSurface: return "PLANESURFACE";
    case DxfEntityKind::ExtrudedSurface: return "EXTRUDEDSURFACE";
    case DxfEntityKind::RevolvedSurface: return "REVOLVEDSURFACE";
    case DxfEntityKind::SweptSurface: return "SWEPTSURFACE";
    case DxfEntityKind::LoftedSurface: return "LOFTEDSURFACE";
    case DxfEntityKind::OleFrame: return "OLEFRAME";
    case DxfEntityKind::Section: return "SECTIONOBJECT";
    case DxfEntityKind::NurbSurface: return "NURBSURFACE";
    case DxfEntityKind::GeoData: return "GEODATA";
    case DxfEntityKind::GeoPositionMarker: return "GEOPOSITIONMARKER";
    case DxfEntityKind::PointCloud: return "POINTCLOUD";
    case DxfEntityKind::PointCloudEx: return "POINTCLOUDEX";
    case DxfEntityKind::RText: return "RTEXT";
    case DxfEntityKind::ArcAlignedText: return "ARCALIGNEDTEXT";
    case DxfEntityKind::Centerline: return "CENTERLINE";
    case DxfEntityKind::CenterMark: return "CENTERMARK";
    case DxfEntityKind::CoordinationModel: return "COORDINATIONMODEL";
    case DxfEntityKind::NavisworksModel: return "NAVISWORKSMODEL";
  }
  return "";
}

namespace {

// Minimum and maximum that ignore a NaN operand.
double nan_min(double a, double b) { return std::fmin(a, b); }
double nan_max(double a, double b) { return std::fmax(a, b); }

BoundingBox point_box(const Point3D& p) { return BoundingBox{p, p}; }

void widen(BoundingBox& box, const Point3D& p) {
  box.min = {nan_min(box.min.x, p.x), nan_min(box.min.y, p.y), nan_min(box.min.z, p.z)};
  box.max = {nan_max(box.max.x, p.x), nan_max(box.max.y, p.y), nan_max(box.max.z, p.z)};
}

BoundingBox corners_box(std::initializer_list<Point3D> points) {
  BoundingBox box = point_box(*points.begin());
  for (const Point3D& p : points) widen(box, p);
  return box;
}

BoundingBox square_box(const Point3D& c, double half_x, double half_y) {
  return BoundingBox{{c.x - half_x, c.y - half_y, c.z}, {c.x + half_x, c.y + half_y, c.z}};
}

}  // namespace

std::optional<BoundingBox> bounds_of(const Line& r) { return corners_box({r.start, r.end}); }
std::optional<BoundingBox> bounds_of(const Point& r) { return point_box(r.location); }
std::optional<BoundingBox> bounds_of(const Circle& r) { return square_box(r.center, r.radius, r.radius); }
// Arcs, texts, attributes, polylines, dimensions and MTEXT get their exact boxes with the
// geometry services; until then a conservative box from their defining points.
std::optional<BoundingBox> bounds_of(const Arc& r) { return square_box(r.center, r.radius, r.radius); }
std::optional<BoundingBox> bounds_of(const Text& r) { return point_box(r.position); }
std::optional<BoundingBox> bounds_of(const Solid& r) { return corners_box({r.corner1, r.corner2, r.corner3, r.corner4}); }
std::optional<BoundingBox> bounds_of(const Trace& r) { return corners_box({r.corner1, r.corner2, r.corner3, r.corner4}); }
std::optional<BoundingBox> bounds_of(const Attrib& r) { return point_box(r.position); }
std::optional<BoundingBox> bounds_of(const AttDef& r) { return point_box(r.position); }
std::optional<BoundingBox> bounds_of(const Insert& r) { return point_box(r.position); }
std::optional<BoundingBox> bounds_of(const Vertex& r) { return point_box(r.location); }
std::optional<BoundingBox> bounds_of(const Polyline& r) {
  if (r.vertices.empty()) return std::nullopt;
  BoundingBox box = point_box(r.vertices.front().location);
  for (const Vertex& v : r.vertices) widen(box, v.location);
  return box;
}
std::optional<BoundingBox> bounds_of(const LwPolyline& r) {
  if (r.vertices.empty()) return std::nullopt;
  BoundingBox box = point_box({r.vertices.front().x, r.vertices.front().y, r.elevation});
  for (const LwVertex& v : r.vertices) widen(box, {v.x, v.y, r.elevation});
  return box;
}
std::optional<BoundingBox> bounds_of(const Face3D& r) { return corners_box({r.corner1, r.corner2, r.corner3, r.corner4}); }
std::optional<BoundingBox> bounds_of(const Dimension& r) { return corners_box({r.definition_point, r.text_midpoint}); }
std::optional<BoundingBox> bounds_of(const MText& r) { return point_box(r.position); }
std::optional<BoundingBox> bounds_of(const Viewport& r) { return square_box(r.center, r.width / 2, r.height / 2); }
std::optional<BoundingBox> bounds_of(const Ray& r) { return point_box(r.start); }
std::optional<BoundingBox> bounds_of(const XLine& r) { return point_box(r.base_point); }
std::optional<BoundingBox> bounds_of(const Sun&) { return std::nullopt; }
std::optional<BoundingBox> bounds_of(const GeoPositionMarker& r) { return square_box(r.position, r.radius, r.radius); }
std::optional<BoundingBox> bounds_of(const CoordinationModel& r) { return point_box(r.insertion_point); }
std::optional<BoundingBox> bounds_of(const NavisworksModel& r) { return point_box(r.insertion_point); }
std::optional<BoundingBox> bounds_of(const ProxyEntity&) { return std::nullopt; }
std::optional<BoundingBox> bounds_of(const Image& r) { return point_box(r.insertion_point); }
std::optional<BoundingBox> bounds_of(const Wipeout& r) { return point_box(r.insertion_point); }
std::optional<BoundingBox> bounds_of(const Underlay& r) { return point_box(r.insertion_point); }
std::optional<BoundingBox> bounds_of(const Mesh& r) {
  if (r.vertices.empty()) return std::nullopt;
  BoundingBox box = point_box(r.vertices.front());
  for (const Point3D& v : r.vertices) widen(box, v);
  return box;
}

namespace {
void rename(std::string& name, const std::map<std::string, std::string>& map) {
  if (auto it = map.find(name); it != map.end()) name = it->second;
}
}  // namespace

void rename_own_names(Text& r, const RenameTables& renames) { rename(r.style, renames.text_styles); }
void rename_own_names(MText& r, const RenameTables& renames) { rename(r.style, renames.text_styles); }
void rename_own_names(Attrib& r, const RenameTables& renames) { rename(r.style_name, renames.text_styles); }
void rename_own_names(AttDef& r, const RenameTables& renames) { rename(r.style_name, renames.text_styles); }
void rename_own_names(Insert& r, const RenameTables& renames) {
  rename(r.block_name, renames.blocks);
  for (Attrib& a : r.attributes) {
    a.common.apply_renames(renames);
    rename_own_names(a, renames);
  }
}
void rename_own_names(Dimension& r, const RenameTables& renames) {
  rename(r.block_name, renames.blocks);
  rename(r.style_name, renames.dim_styles);
}
void rename_own_names(Viewport& r, const RenameTables& renames) {
  for (std::string& name : r.frozen_layer_names) rename(name, renames.layers);
}

}  // namespace tarsk
