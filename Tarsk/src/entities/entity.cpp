#include <tarsk/entities/entity.hpp>

#include <tarsk/entities/mtext_plain_text.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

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
namespace {

constexpr double kDegToRad = 0.017453292519943295;
constexpr double kCharWidth = 0.6;

// A rectangle from `origin` along (cos r, sin r) by `w` and across by `h` (negative: downwards),
// folded from an empty box so that a NaN corner never enters it; z is the origin's.
BoundingBox rotated_rect_box(const Point3D& origin, double w, double h, double r) {
  const double big = std::numeric_limits<double>::max();
  BoundingBox box{{big, big, origin.z}, {-big, -big, origin.z}};
  const double dx = std::cos(r), dy = std::sin(r);
  const double px = -dy, py = dx;
  const Point3D corners[] = {origin,
                             {origin.x + w * dx, origin.y + w * dy, origin.z},
                             {origin.x + w * dx + h * px, origin.y + w * dy + h * py, origin.z},
                             {origin.x + h * px, origin.y + h * py, origin.z}};
  for (const Point3D& c : corners) {
    box.min.x = nan_min(box.min.x, c.x);
    box.min.y = nan_min(box.min.y, c.y);
    box.max.x = nan_max(box.max.x, c.x);
    box.max.y = nan_max(box.max.y, c.y);
  }
  return box;
}

BoundingBox upright_text_box(const Point3D& position, std::string_view text, double height, double width_factor) {
  const double w = static_cast<double>(std::max<std::size_t>(text.size(), 1)) * width_factor * height * kCharWidth;
  return BoundingBox{position, {position.x + w, position.y + height, position.z}};
}

}  // namespace

std::optional<BoundingBox> bounds_of(const Arc& r) {
  const Point3D& c = r.center;
  if (std::fabs(r.end_angle - r.start_angle) >= 359.999999999) return square_box(c, r.radius, r.radius);
  const double s = r.start_angle * kDegToRad;
  const double e = r.end_angle * kDegToRad;
  BoundingBox box = corners_box({{c.x + r.radius * std::cos(s), c.y + r.radius * std::sin(s), c.z},
                                 {c.x + r.radius * std::cos(e), c.y + r.radius * std::sin(e), c.z}});
  const auto normalised = [](double a) {
    const double m = std::fmod(a, 360.0);
    return m < 0.0 ? m + 360.0 : m;
  };
  const double s_n = normalised(r.start_angle);
  const double e_n = normalised(r.end_angle);
  const auto reached = [&](double q) { return e_n >= s_n ? (s_n <= q && q <= e_n) : (q >= s_n || q <= e_n); };
  if (reached(0.0)) box.max.x = c.x + r.radius;
  if (reached(90.0)) box.max.y = c.y + r.radius;
  if (reached(180.0)) box.min.x = c.x - r.radius;
  if (reached(270.0)) box.min.y = c.y - r.radius;
  box.min.z = c.z;
  box.max.z = c.z;
  return box;
}
std::optional<BoundingBox> bounds_of(const Text& r) {
  const double w = static_cast<double>(r.content.size()) * (r.width_factor * r.height * kCharWidth);
  return rotated_rect_box(r.position, w, r.height, r.rotation * kDegToRad);
}
std::optional<BoundingBox> bounds_of(const Solid& r) {
  if (r.corner4 == r.corner3) return corners_box({r.corner1, r.corner2, r.corner3});
  return corners_box({r.corner1, r.corner2, r.corner3, r.corner4});
}
std::optional<BoundingBox> bounds_of(const Trace& r) { return corners_box({r.corner1, r.corner2, r.corner3, r.corner4}); }
std::optional<BoundingBox> bounds_of(const Attrib& r) {
  return upright_text_box(r.position, r.value, r.height, r.width_factor);
}
std::optional<BoundingBox> bounds_of(const AttDef& r) {
  return upright_text_box(r.position, r.default_value, r.height, r.width_factor);
}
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
std::optional<BoundingBox> bounds_of(const Dimension& r) {
  BoundingBox box = corners_box({r.definition_point, r.text_midpoint, r.ext_line1_start, r.ext_line2_start, r.chord_point});
  if (r.jogged) widen(box, r.jog_override_center);
  return box;
}
std::optional<BoundingBox> bounds_of(const MText& r) {
  // The text hangs below its insertion point and runs to its right, whatever the attachment.
  const std::string plain = mtext_plain_text(r.content);
  std::size_t lines = 1, longest = 0, current = 0;
  for (const char c : plain) {
    if (c == '\n') {
      ++lines;
      longest = std::max(longest, current);
      current = 0;
    } else {
      ++current;
    }
  }
  longest = std::max(longest, current);
  const double w = r.width > 0.0 ? r.width : kCharWidth * r.height * static_cast<double>(longest);
  const double total = r.line_spacing_factor * (static_cast<double>(lines) * r.height);
  return rotated_rect_box(r.position, w, -total, r.rotation);
}
std::optional<BoundingBox> bounds_of(const Viewport& r) { return square_box(r.center, r.width / 2, r.height / 2); }
std::optional<BoundingBox> bounds_of(const Ray& r) { return point_box(r.start); }
std::optional<BoundingBox> bounds_of(const XLine& r) { return point_box(r.base_point); }
std::optional<BoundingBox> bounds_of(const Sun&) { return std::nullopt; }
std::optional<BoundingBox> bounds_of(const GeoPositionMarker& r) { return square_box(r.position, r.radius, r.radius); }
std::optional<BoundingBox> bounds_of(const CoordinationModel& r) { return point_box(r.insertion_point); }
std::optional<BoundingBox> bounds_of(const NavisworksModel& r) { return point_box(r.insertion_point); }
std::optional<BoundingBox> bounds_of(const ProxyEntity&) { return std::nullopt; }
namespace {
BoundingBox parallelogram_box(const Point3D& p, const Point3D& u, const Point3D& v) {
  return corners_box({p, {p.x + u.x, p.y + u.y, p.z + u.z}, {p.x + v.x, p.y + v.y, p.z + v.z},
                      {p.x + u.x + v.x, p.y + u.y + v.y, p.z + u.z + v.z}});
}
}  // namespace
std::optional<BoundingBox> bounds_of(const Image& r) { return parallelogram_box(r.insertion_point, r.u_vector, r.v_vector); }
std::optional<BoundingBox> bounds_of(const Wipeout& r) { return parallelogram_box(r.insertion_point, r.u_vector, r.v_vector); }
std::optional<BoundingBox> bounds_of(const Underlay& r) {
  if (r.boundary_points.empty()) return point_box(r.insertion_point);
  BoundingBox box = point_box(r.boundary_points.front());
  for (const Point3D& p : r.boundary_points) widen(box, p);
  return box;
}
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
