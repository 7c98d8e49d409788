#pragma once
// One restored ACIS record (AcisRecord) and the data it keeps. Pointers are record numbers as
// read (−1: none); the restore never checks them against the record list.

#include <pilkor/reader/token_source.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace pilkor::reader {

enum class RecordCategory : std::uint8_t {
  Topology = 0,
  Wire = 1,
  Placement = 2,
  SurfaceGeometry = 3,
  CurveGeometry = 4,
  ParameterCurve = 5,
  AttributeData = 6,
  History = 7,
  Constraint = 8,
  Annotation = 9,
  Law = 10,
  Property = 11,
  Tessellation = 12,
  OtherKnown = 13,
  None = 255,
};

// The category of a type name (whole, exact case), "attrib" anywhere giving AttributeData.
RecordCategory classify_type_name(std::string_view name);

struct OpaqueRecord {
  std::string type_name;
  std::string text;
  std::int64_t owner = -1;
  bool operator==(const OpaqueRecord&) const = default;
};

struct BsplineCurveData {
  Interval range;
  std::string type_name;
  std::vector<Position> control_points;
  std::vector<double> knots;
  std::optional<std::vector<double>> weights;
  bool closed = false;
  std::uint8_t degree = 0;
  bool operator==(const BsplineCurveData&) const = default;
};

struct ProceduralCurveData {  // law_cur and eval_cur
  Interval range;
  std::string first_text;  // the word after the subtype name
  std::string subtype_text;
  bool operator==(const ProceduralCurveData&) const = default;
};

struct OpaqueSubtype {  // an intcurve or spline subtype kept as text
  std::string subtype_name;
  std::string subtype_text;
  bool operator==(const OpaqueSubtype&) const = default;
};

struct NamedText {  // records kept as their type name and the text of their fields
  std::string type_name;
  std::string text;
  bool operator==(const NamedText&) const = default;
};

struct IntCurveRecord { BsplineCurveData data; bool operator==(const IntCurveRecord&) const = default; };
struct StraightCurveRecord {
  Position root;
  Position direction;
  bool operator==(const StraightCurveRecord&) const = default;
};
struct EllipseCurveRecord {
  Position centre;
  Position normal;
  Position major_axis;
  double ratio = 1.0;
  bool operator==(const EllipseCurveRecord&) const = default;
};
struct LawCurveRecord { ProceduralCurveData data; bool operator==(const LawCurveRecord&) const = default; };
struct EvalCurveRecord { ProceduralCurveData data; bool operator==(const EvalCurveRecord&) const = default; };
struct OpaqueIntCurveRecord { OpaqueSubtype data; bool operator==(const OpaqueIntCurveRecord&) const = default; };
struct KnownCurveRecord { NamedText data; bool operator==(const KnownCurveRecord&) const = default; };
struct BodyRecord {
  std::int64_t first_lump = -1;
  std::int64_t transform = -1;
  bool operator==(const BodyRecord&) const = default;
};
struct LumpRecord {
  std::int64_t next_lump = -1;
  std::int64_t first_shell = -1;
  bool operator==(const LumpRecord&) const = default;
};
struct ShellRecord {
  std::int64_t next_shell = -1;
  std::int64_t subshell = -1;
  std::int64_t first_face = -1;
  bool operator==(const ShellRecord&) const = default;
};
struct VoidShellRecord { std::int64_t p[3]{-1, -1, -1}; bool operator==(const VoidShellRecord&) const = default; };
struct VoidFaceRecord {
  std::int64_t p[3]{-1, -1, -1};
  bool flag = false;
  bool operator==(const VoidFaceRecord&) const = default;
};
struct TloopRecord { std::int64_t p[3]{-1, -1, -1}; bool operator==(const TloopRecord&) const = default; };
struct FaceRecord {
  std::int64_t next_face = -1;
  std::int64_t first_loop = -1;
  std::int64_t surface = -1;
  bool sense = true;
  bool operator==(const FaceRecord&) const = default;
};
struct LoopRecord {
  std::int64_t next_loop = -1;
  std::int64_t first_coedge = -1;
  bool operator==(const LoopRecord&) const = default;
};
struct CoedgeRecord {
  std::int64_t edge = -1;
  std::int64_t next = -1;
  std::int64_t previous = -1;
  std::int64_t partner = -1;
  std::int64_t loop = -1;
  std::int64_t pcurve = -1;
  bool sense = true;
  bool operator==(const CoedgeRecord&) const = default;
};
struct EdgeRecord {
  std::int64_t start_vertex = -1;
  std::int64_t end_vertex = -1;
  std::int64_t curve = -1;
  bool sense = true;
  bool operator==(const EdgeRecord&) const = default;
};
struct VertexRecord {
  std::int64_t edge = -1;
  std::int64_t point = -1;
  bool operator==(const VertexRecord&) const = default;
};
struct WireRecord {
  std::int64_t next_wire = -1;
  std::int64_t first_coedge = -1;
  std::int64_t owner = -1;
  bool operator==(const WireRecord&) const = default;
};
struct PathRecord { std::int64_t p[3]{-1, -1, -1}; bool operator==(const PathRecord&) const = default; };
struct SubshellRecord { std::int64_t p[4]{-1, -1, -1, -1}; bool operator==(const SubshellRecord&) const = default; };
struct PointRecord { Position position; bool operator==(const PointRecord&) const = default; };
struct TransformRecord {
  double matrix[9]{1, 0, 0, 0, 1, 0, 0, 0, 1};  // three rows, stream order
  Position translation;
  double scale = 1.0;
  bool rotate = false, reflect = false, shear = false;
  bool operator==(const TransformRecord&) const = default;
};

// Surface data.
enum class SurfaceKind : std::uint8_t {
  Plane, Cone, Sphere, Torus, Spline, Offset, Blend, Chamfer, Sweep, Loft, Skin, Net, Mesh, Aplanar,
  OpaqueSpline, KnownSpline,
};
struct PlaneData {
  Position root, normal, u_direction;
  bool operator==(const PlaneData&) const = default;
};
struct ConeData {
  Position centre, axis, major_direction;
  double radius = 0.0, ratio = 1.0, sine = 0.0, cosine = 1.0;
  std::optional<double> u_scale;
  bool operator==(const ConeData&) const = default;
};
struct SphereData {
  Position centre;
  double radius = 0.0;
  Position first_direction, second_direction;
  bool operator==(const SphereData&) const = default;
};
struct TorusData {
  Position centre, axis;
  double major_radius = 0.0, minor_radius = 0.0;
  Position reference;
  bool operator==(const TorusData&) const = default;
};
struct BsplineSurfaceData {
  std::uint8_t degree_u = 0, degree_v = 0;
  std::int64_t n_u = 0, n_v = 0;
  bool closed_u = false, closed_v = false;
  std::vector<double> knots_u, knots_v;
  std::vector<Position> control_points;  // point (i, j) at i * n_v + j
  std::optional<std::vector<double>> weights;
  bool operator==(const BsplineSurfaceData&) const = default;
};
struct SurfaceRecord {
  SurfaceKind kind = SurfaceKind::Plane;
  // Plane..Spline carry their data; Offset keeps its text in NamedText (type name "offset-surface");
  // OpaqueSpline keeps subtype name and text as NamedText{subtype name, text}.
  std::variant<PlaneData, ConeData, SphereData, TorusData, BsplineSurfaceData, NamedText> data;
  bool operator==(const SurfaceRecord&) const = default;
};

enum class AttributeKind : std::uint8_t { Colour, Layer, Other };
struct AttributeRecord {
  AttributeKind kind = AttributeKind::Other;
  std::int64_t owner = -1;
  std::int64_t colour_index = 0;  // Colour
  std::string layer_name;          // Layer
  OpaqueRecord other;              // Other
  bool operator==(const AttributeRecord&) const = default;
};

struct PcurveData {
  std::int64_t pointer = -1;
  std::uint8_t degree = 0;
  bool flag = false;
  std::vector<double> knots;
  std::vector<kit::Vec2> control_points;
  std::optional<std::vector<double>> weights;
  Interval range;
  bool operator==(const PcurveData&) const = default;
};
struct PcurveRecord { PcurveData data; bool operator==(const PcurveRecord&) const = default; };
struct HistoryEntityRecord {
  OpaqueRecord record;
  RecordCategory category = RecordCategory::History;
  bool operator==(const HistoryEntityRecord&) const = default;
};
struct ClassifiedRecord {
  OpaqueRecord record;
  RecordCategory category = RecordCategory::None;
  bool operator==(const ClassifiedRecord&) const = default;
};
struct UnknownRecord { OpaqueRecord record; bool operator==(const UnknownRecord&) const = default; };

using AcisRecord =
    std::variant<IntCurveRecord, StraightCurveRecord, EllipseCurveRecord, LawCurveRecord, EvalCurveRecord,
                 OpaqueIntCurveRecord, KnownCurveRecord, BodyRecord, LumpRecord, ShellRecord, VoidShellRecord,
                 VoidFaceRecord, TloopRecord, FaceRecord, LoopRecord, CoedgeRecord, EdgeRecord, VertexRecord,
                 WireRecord, PathRecord, SubshellRecord, PointRecord, TransformRecord, SurfaceRecord,
                 AttributeRecord, PcurveRecord, HistoryEntityRecord, ClassifiedRecord, UnknownRecord>;

}  // namespace pilkor::reader
