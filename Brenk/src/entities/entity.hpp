#pragma once
// DwgEntity: one drawing entity in DWG terms. References to layers, linetypes, styles and blocks
// are handles (0 = none), colours and lineweights are DWG codes, angles radians. The 41
// alternatives are in their fixed order; kinds whose fields this reader does not decode yet are
// carried as their raw record (see DwgPending).

#include <brenk/reader/bit_reader.hpp>

#include <kit/box.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace brenk::entities {

using reader::Point2;
using reader::Point3;

// Immutable record bytes shared between copies of an entity.
using RawRecord = std::shared_ptr<const std::vector<std::uint8_t>>;

enum class ColorKind : std::uint8_t { ByLayer = 0, ByBlock = 1, Index = 2, TrueColor = 3 };

struct DwgColor {
  ColorKind kind = ColorKind::ByLayer;
  std::array<std::uint8_t, 3> value{};  // index in [0], or red, green, blue
  bool operator==(const DwgColor&) const = default;
  static DwgColor index(std::uint8_t aci) { return DwgColor{ColorKind::Index, {aci, 0, 0}}; }
  static DwgColor rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) { return DwgColor{ColorKind::TrueColor, {r, g, b}}; }
};

struct DwgLineweight {
  std::int16_t kind = 0;   // 0 ByLayer, 1 ByBlock, 2 default, 3 explicit
  std::int16_t value = 0;  // hundredths of a millimetre when explicit
  bool operator==(const DwgLineweight&) const = default;
};

struct RawXData {
  std::uint64_t app_handle = 0;
  std::vector<std::uint8_t> data;
  bool operator==(const RawXData&) const = default;
};

struct DwgEntityHeader {
  std::uint64_t handle = 0;
  std::vector<RawXData> xdata;
  std::uint8_t entity_mode = 2;  // 0 owned by a block record, 1 paper space, 2 model space
  std::vector<std::uint64_t> reactors;
  std::uint64_t xdictionary = 0;
  DwgColor color;
  std::optional<std::uint32_t> transparency;
  double linetype_scale = 1.0;
  bool visible = true;
  DwgLineweight lineweight;
  std::uint64_t owner = 0;
  std::uint64_t layer = 0;
  std::uint64_t linetype = 0;  // 0 = BYLAYER
};

inline constexpr Point3 kUnitZ{0, 0, 1};

struct DwgLine { DwgEntityHeader header; Point3 start, end; double thickness = 0; Point3 extrusion = kUnitZ; };
struct DwgCircle { DwgEntityHeader header; Point3 center; double radius = 0, thickness = 0; Point3 extrusion = kUnitZ; };
struct DwgArc {
  DwgEntityHeader header;
  Point3 center;
  double radius = 0, start_angle = 0, end_angle = 0, thickness = 0;
  Point3 extrusion = kUnitZ;
};
struct DwgPoint { DwgEntityHeader header; Point3 position; double thickness = 0; Point3 extrusion = kUnitZ; double x_axis_angle = 0; };
struct DwgEllipse {
  DwgEntityHeader header;
  Point3 center, major_axis;
  Point3 extrusion = kUnitZ;
  double axis_ratio = 0, start_param = 0, end_param = 0;
};
struct DwgSolid { DwgEntityHeader header; std::array<Point3, 4> corners{}; double thickness = 0; Point3 extrusion = kUnitZ; };
struct DwgTrace { DwgEntityHeader header; std::array<Point3, 4> corners{}; double thickness = 0; Point3 extrusion = kUnitZ; };
struct DwgFace3D { DwgEntityHeader header; std::array<Point3, 4> corners{}; std::int16_t invisible_edges = 0; };
struct DwgXLine { DwgEntityHeader header; Point3 base_point, direction; };
struct DwgRay { DwgEntityHeader header; Point3 base_point, direction; };
struct DwgShape {
  DwgEntityHeader header;
  Point3 insertion;
  double scale = 0, rotation = 0, width_factor = 0, oblique_angle = 0, thickness = 0;
  std::int16_t shape_number = 0;
  Point3 extrusion = kUnitZ;
  std::uint64_t style = 0;
};

// A kind whose own fields are not decoded yet: the header, the record as read, the type code.
// The tag keeps each alternative a distinct type.
template <int Tag>
struct DwgPending {
  DwgEntityHeader header;
  RawRecord raw;
  std::uint16_t class_number = 0;
};

struct DwgUnknown {
  DwgEntityHeader header;
  RawRecord raw;
  std::uint16_t type_code = 0;
};

using DwgText = DwgPending<4>;
using DwgMText = DwgPending<5>;
using DwgLwPolyline = DwgPending<7>;
using DwgSpline = DwgPending<8>;
using DwgHatch = DwgPending<9>;
using DwgInsert = DwgPending<12>;
using DwgVertex = DwgPending<13>;
using DwgPolyline = DwgPending<14>;
using DwgAttribute = DwgPending<15>;
using DwgLeader = DwgPending<19>;
using DwgMLine = DwgPending<20>;
using DwgDimension = DwgPending<21>;
using DwgOle2Frame = DwgPending<22>;
using DwgTolerance = DwgPending<23>;
using DwgImage = DwgPending<24>;
using DwgWipeout = DwgPending<25>;
using DwgOleFrame = DwgPending<27>;
using DwgPolyfaceMesh = DwgPending<28>;
using DwgPolygonMesh = DwgPending<29>;
using DwgViewport = DwgPending<30>;
using DwgLight = DwgPending<31>;
using DwgHelix = DwgPending<32>;
using DwgMesh = DwgPending<33>;
using DwgSection = DwgPending<34>;
struct DwgSurface {
  DwgEntityHeader header;
  std::uint8_t kind = 0;
  std::uint16_t class_number = 0;
  std::vector<std::uint8_t> acis_data;
  RawRecord raw;
};
using DwgField = DwgPending<36>;
using DwgMLeader = DwgPending<37>;
using DwgTable = DwgPending<38>;
using DwgAcis = DwgPending<39>;

using DwgEntity = std::variant<DwgLine, DwgCircle, DwgArc, DwgPoint, DwgText, DwgMText, DwgEllipse, DwgLwPolyline,
                               DwgSpline, DwgHatch, DwgSolid, DwgFace3D, DwgInsert, DwgVertex, DwgPolyline,
                               DwgAttribute, DwgXLine, DwgRay, DwgTrace, DwgLeader, DwgMLine, DwgDimension,
                               DwgOle2Frame, DwgTolerance, DwgImage, DwgWipeout, DwgShape, DwgOleFrame,
                               DwgPolyfaceMesh, DwgPolygonMesh, DwgViewport, DwgLight, DwgHelix, DwgMesh, DwgSection,
                               DwgSurface, DwgField, kit::Box<DwgMLeader>, kit::Box<DwgTable>, DwgAcis, DwgUnknown>;
static_assert(std::variant_size_v<DwgEntity> == 41);

// The header inside any alternative.
[[nodiscard]] const DwgEntityHeader& common(const DwgEntity& entity);
[[nodiscard]] DwgEntityHeader& common(DwgEntity& entity);

// "LINE", "CIRCLE", ... for the decoded alternative (Unknown: "UNKNOWN").
[[nodiscard]] std::string_view alternative_name(const DwgEntity& entity);

// The surface kind of a class DXF name (SURFACE 0 ... NURBSURFACE 6), or nullopt.
[[nodiscard]] std::optional<std::uint8_t> surface_kind_from_class_name(std::string_view name);

}  // namespace brenk::entities
