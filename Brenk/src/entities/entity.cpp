#include <brenk/entities/entity.hpp>

#include <kit/overloaded.hpp>

#include <array>
#include <cmath>

namespace brenk::entities {

namespace {

template <class T>
struct IsBox : std::false_type {};
template <class T>
struct IsBox<kit::Box<T>> : std::true_type {};

constexpr std::array<std::string_view, 41> kAlternativeNames{
    "LINE",     "CIRCLE",     "ARC",      "POINT",          "TEXT",         "MTEXT",        "ELLIPSE",
    "LWPOLYLINE", "SPLINE",   "HATCH",    "SOLID",          "3DFACE",       "INSERT",       "VERTEX",
    "POLYLINE", "ATTRIB",     "XLINE",    "RAY",            "TRACE",        "LEADER",       "MLINE",
    "DIMENSION", "OLE2FRAME", "TOLERANCE", "IMAGE",         "WIPEOUT",      "SHAPE",        "OLEFRAME",
    "POLYFACE_MESH", "POLYGON_MESH", "VIEWPORT", "LIGHT",   "HELIX",        "MESH",         "SECTIONOBJECT",
    "SURFACE",  "FIELD",      "MULTILEADER", "ACAD_TABLE",  "ACIS",         "UNKNOWN",
};

}  // namespace

const DwgEntityHeader& common(const DwgEntity& entity) {
  return std::visit(
      [](const auto& e) -> const DwgEntityHeader& {
        if constexpr (IsBox<std::decay_t<decltype(e)>>::value) {
          return e->header;
        } else {
          return e.header;
        }
      },
      entity);
}

DwgEntityHeader& common(DwgEntity& entity) {
  return const_cast<DwgEntityHeader&>(common(static_cast<const DwgEntity&>(entity)));
}

std::string_view alternative_name(const DwgEntity& entity) { return kAlternativeNames[entity.index()]; }

std::optional<std::uint8_t> surface_kind_from_class_name(std::string_view name) {
  if (name == "SURFACE") return 0;
  if (name == "PLANESURFACE") return 1;
  if (name == "EXTRUDEDSURFACE") return 2;
  if (name == "REVOLVEDSURFACE") return 3;
  if (name == "SWEPTSURFACE") return 4;
  if (name == "LOFTEDSURFACE") return 5;
  if (name == "NURBSURFACE") return 6;
  return std::nullopt;
}

std::vector<std::vector<std::int32_t>> split_mesh_faces(std::span<const std::int32_t> face_list) {
  std::vector<std::vector<std::int32_t>> faces;
  std::size_t at = 0;
  while (at < face_list.size()) {
    const std::size_t count = face_list[at] < 1 ? 0 : static_cast<std::size_t>(face_list[at]);
    if (count > face_list.size() - at - 1) break;
    const std::size_t end = at + count + 1;
    faces.emplace_back(face_list.begin() + static_cast<std::ptrdiff_t>(at + 1),
                       face_list.begin() + static_cast<std::ptrdiff_t>(end));
    at = end;
  }
  return faces;
}

std::vector<Point3> leader_points_with_hook(const DwgLeader& leader, double hook_length) {
  const auto& p = leader.points;
  const std::size_t n = p.size();
  if (!(hook_length > 0) || leader.annotation_handle == 0 || leader.annotation_type == 3 || n < 2) return p;
  const Point3 s{p[n - 1].x - p[n - 2].x, p[n - 1].y - p[n - 2].y, p[n - 1].z - p[n - 2].z};
  const Point3& d = leader.x_direction;
  const double s_len = std::sqrt(s.x * s.x + s.y * s.y + s.z * s.z);
  const double d_len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  if (s_len > 1e-12 && d_len > 1e-12) {
    const Point3 c{s.y * d.z - s.z * d.y, s.z * d.x - s.x * d.z, s.x * d.y - s.y * d.x};
    const double sine = std::sqrt(c.x * c.x + c.y * c.y + c.z * c.z) / (s_len * d_len);
    if (sine < 1e-9) return p;  // the last segment already is the hook line
  }
  const double h = leader.hookline_on_x_dir ? hook_length : -hook_length;
  std::vector<Point3> out(p.begin(), p.end() - 1);
  out.push_back(Point3{p[n - 1].x + h * d.x, p[n - 1].y + h * d.y, p[n - 1].z + h * d.z});
  out.push_back(p[n - 1]);
  return out;
}

}  // namespace brenk::entities
