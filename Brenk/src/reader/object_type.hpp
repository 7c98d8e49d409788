#pragma once
// The fixed DWG object types (codes below 500) and the table that maps codes, types, upper-case
// names and kinds to each other. Codes of 500 and up are class numbers (see classes.hpp).

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace brenk::reader {

enum class ObjectTypeKind : std::uint8_t { Entity = 0, Table = 1, Object = 2 };

enum class FixedType : std::uint16_t {
  Unused, Text, Attrib, Attdef, Block, EndBlk, SeqEnd, Insert, MInsert, Vertex2d, Vertex3d, VertexMesh, VertexPFace,
  VertexPFaceFace, Polyline2d, Polyline3d, Arc, Circle, Line, DimensionOrdinate, DimensionLinear, DimensionAligned,
  DimensionAng3Pt, DimensionAng2Ln, DimensionRadius, DimensionDiameter, Point, Face3d, PolylinePFace, PolylineMesh,
  Solid, Trace, Shape, Viewport, Light, Ellipse, Spline, Region, Solid3d, Body, Ray, XLine, Dictionary, OleFrame,
  MText, Leader, Tolerance, MLine, BlockControl, BlockHeader, LayerControl, Layer, StyleControl, Style, LtypeControl,
  Ltype, ViewControl, View, UcsControl, Ucs, VportControl, Vport, AppIdControl, AppId, DimStyleControl, DimStyle,
  VpEntHdrControl, VpEntHdr, Group, MLineStyle, Ole2Frame, LongTransaction, LwPolyline, Hatch, XRecord, Placeholder,
  VbaProject, Layout, ProxyEntity, ProxyObject,
};

// A fixed type, or Unknown with the code that no table row has.
struct ObjectType {
  std::optional<FixedType> fixed;  // nullopt = Unknown
  std::uint16_t unknown_code = 0;

  static constexpr ObjectType of(FixedType t) { return ObjectType{t, 0}; }
  static constexpr ObjectType unknown(std::uint16_t code) { return ObjectType{std::nullopt, code}; }
  [[nodiscard]] constexpr bool is_unknown() const { return !fixed.has_value(); }
  [[nodiscard]] constexpr bool is(FixedType t) const { return fixed == t; }
  // "Line", "Unknown(600)".
  [[nodiscard]] std::string debug_string() const;
  bool operator==(const ObjectType&) const = default;
};

struct ObjectTypeRow {
  std::string_view name;
  FixedType object_type;
  std::uint16_t code;
  ObjectTypeKind kind;
};

// The 80 rows in table order; lookups take the first match.
extern const std::array<ObjectTypeRow, 80> kObjectTypeTable;

[[nodiscard]] const ObjectTypeRow* type_row_for_code(std::uint16_t code) noexcept;
[[nodiscard]] const ObjectTypeRow* type_row_for_type(FixedType type) noexcept;
[[nodiscard]] ObjectType object_type_for_code(std::uint16_t code) noexcept;
// The variant name as written in the enumeration ("Line").
[[nodiscard]] std::string_view fixed_type_name(FixedType type) noexcept;

}  // namespace brenk::reader
