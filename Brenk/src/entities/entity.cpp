#include <brenk/entities/entity.hpp>

#include <kit/overloaded.hpp>

#include <array>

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

}  // namespace brenk::entities
