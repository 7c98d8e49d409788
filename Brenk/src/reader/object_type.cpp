#include <brenk/reader/object_type.hpp>

#include <fmt/format.h>

namespace brenk::reader {

const std::array<ObjectTypeRow, 80> kObjectTypeTable{{
    ObjectTypeRow{"UNUSED", FixedType::Unused, 0, ObjectTypeKind::Object},
    ObjectTypeRow{"TEXT", FixedType::Text, 1, ObjectTypeKind::Entity},
    ObjectTypeRow{"ATTRIB", FixedType::Attrib, 2, ObjectTypeKind::Entity},
    ObjectTypeRow{"ATTDEF", FixedType::Attdef, 3, ObjectTypeKind::Entity},
    ObjectTypeRow{"BLOCK", FixedType::Block, 4, ObjectTypeKind::Entity},
    ObjectTypeRow{"ENDBLK", FixedType::EndBlk, 5, ObjectTypeKind::Entity},
    ObjectTypeRow{"SEQEND", FixedType::SeqEnd, 6, ObjectTypeKind::Entity},
    ObjectTypeRow{"INSERT", FixedType::Insert, 7, ObjectTypeKind::Entity},
    ObjectTypeRow{"MINSERT", FixedType::MInsert, 8, ObjectTypeKind::Entity},
    ObjectTypeRow{"VERTEX_2D", FixedType::Vertex2d, 10, ObjectTypeKind::Entity},
    ObjectTypeRow{"VERTEX_3D", FixedType::Vertex3d, 11, ObjectTypeKind::Entity},
    ObjectTypeRow{"VERTEX_MESH", FixedType::VertexMesh, 12, ObjectTypeKind::Entity},
    ObjectTypeRow{"VERTEX_PFACE", FixedType::VertexPFace, 13, ObjectTypeKind::Entity},
    ObjectTypeRow{"VERTEX_PFACE_FACE", FixedType::VertexPFaceFace, 14, ObjectTypeKind::Entity},
    ObjectTypeRow{"POLYLINE_2D", FixedType::Polyline2d, 15, ObjectTypeKind::Entity},
    ObjectTypeRow{"POLYLINE_3D", FixedType::Polyline3d, 16, ObjectTypeKind::Entity},
    ObjectTypeRow{"ARC", FixedType::Arc, 17, ObjectTypeKind::Entity},
    ObjectTypeRow{"CIRCLE", FixedType::Circle, 18, ObjectTypeKind::Entity},
    ObjectTypeRow{"LINE", FixedType::Line, 19, ObjectTypeKind::Entity},
    ObjectTypeRow{"DIMENSION_ORDINATE", FixedType::DimensionOrdinate, 20, ObjectTypeKind::Entity},
    ObjectTypeRow{"DIMENSION_LINEAR", FixedType::DimensionLinear, 21, ObjectTypeKind::Entity},
    ObjectTypeRow{"DIMENSION_ALIGNED", FixedType::DimensionAligned, 22, ObjectTypeKind::Entity},
    ObjectTypeRow{"DIMENSION_ANG3PT", FixedType::DimensionAng3Pt, 23, ObjectTypeKind::Entity},
    ObjectTypeRow{"DIMENSION_ANG2LN", FixedType::DimensionAng2Ln, 24, ObjectTypeKind::Entity},
    ObjectTypeRow{"DIMENSION_RADIUS", FixedType::DimensionRadius, 25, ObjectTypeKind::Entity},
    ObjectTypeRow{"DIMENSION_DIAMETER", FixedType::DimensionDiameter, 26, ObjectTypeKind::Entity},
    ObjectTypeRow{"POINT", FixedType::Point, 27, ObjectTypeKind::Entity},
    ObjectTypeRow{"3DFACE", FixedType::Face3d, 28, ObjectTypeKind::Entity},
    ObjectTypeRow{"POLYLINE_PFACE", FixedType::PolylinePFace, 29, ObjectTypeKind::Entity},
    ObjectTypeRow{"POLYLINE_MESH", FixedType::PolylineMesh, 30, ObjectTypeKind::Entity},
    ObjectTypeRow{"SOLID", FixedType::Solid, 31, ObjectTypeKind::Entity},
    ObjectTypeRow{"TRACE", FixedType::Trace, 32, ObjectTypeKind::Entity},
    ObjectTypeRow{"SHAPE", FixedType::Shape, 33, ObjectTypeKind::Entity},
    ObjectTypeRow{"VIEWPORT", FixedType::Viewport, 34, ObjectTypeKind::Entity},
    ObjectTypeRow{"ELLIPSE", FixedType::Ellipse, 35, ObjectTypeKind::Entity},
    ObjectTypeRow{"SPLINE", FixedType::Spline, 36, ObjectTypeKind::Entity},
    ObjectTypeRow{"REGION", FixedType::Region, 37, ObjectTypeKind::Entity},
    ObjectTypeRow{"3DSOLID", FixedType::Solid3d, 38, ObjectTypeKind::Entity},
    ObjectTypeRow{"BODY", FixedType::Body, 39, ObjectTypeKind::Entity},
    ObjectTypeRow{"RAY", FixedType::Ray, 40, ObjectTypeKind::Entity},
    ObjectTypeRow{"XLINE", FixedType::XLine, 41, ObjectTypeKind::Entity},
    ObjectTypeRow{"DICTIONARY", FixedType::Dictionary, 42, ObjectTypeKind::Object},
    ObjectTypeRow{"OLEFRAME", FixedType::OleFrame, 43, ObjectTypeKind::Entity},
    ObjectTypeRow{"MTEXT", FixedType::MText, 44, ObjectTypeKind::Entity},
    ObjectTypeRow{"LEADER", FixedType::Leader, 45, ObjectTypeKind::Entity},
    ObjectTypeRow{"TOLERANCE", FixedType::Tolerance, 46, ObjectTypeKind::Entity},
    ObjectTypeRow{"MLINE", FixedType::MLine, 47, ObjectTypeKind::Entity},
    ObjectTypeRow{"BLOCK_CONTROL", FixedType::BlockControl, 48, ObjectTypeKind::Table},
    ObjectTypeRow{"BLOCK_HEADER", FixedType::BlockHeader, 49, ObjectTypeKind::Table},
    ObjectTypeRow{"LAYER_CONTROL", FixedType::LayerControl, 50, ObjectTypeKind::Table},
    ObjectTypeRow{"LAYER", FixedType::Layer, 51, ObjectTypeKind::Table},
    ObjectTypeRow{"STYLE_CONTROL", FixedType::StyleControl, 52, ObjectTypeKind::Table},
    ObjectTypeRow{"STYLE", FixedType::Style, 53, ObjectTypeKind::Table},
    ObjectTypeRow{"LTYPE_CONTROL", FixedType::LtypeControl, 56, ObjectTypeKind::Table},
    ObjectTypeRow{"LTYPE", FixedType::Ltype, 57, ObjectTypeKind::Table},
    ObjectTypeRow{"VIEW_CONTROL", FixedType::ViewControl, 60, ObjectTypeKind::Table},
    ObjectTypeRow{"VIEW", FixedType::View, 61, ObjectTypeKind::Table},
    ObjectTypeRow{"UCS_CONTROL", FixedType::UcsControl, 62, ObjectTypeKind::Table},
    ObjectTypeRow{"UCS", FixedType::Ucs, 63, ObjectTypeKind::Table},
    ObjectTypeRow{"VPORT_CONTROL", FixedType::VportControl, 64, ObjectTypeKind::Table},
    ObjectTypeRow{"VPORT", FixedType::Vport, 65, ObjectTypeKind::Table},
    ObjectTypeRow{"APPID_CONTROL", FixedType::AppIdControl, 66, ObjectTypeKind::Table},
    ObjectTypeRow{"APPID", FixedType::AppId, 67, ObjectTypeKind::Table},
    ObjectTypeRow{"DIMSTYLE_CONTROL", FixedType::DimStyleControl, 68, ObjectTypeKind::Table},
    ObjectTypeRow{"DIMSTYLE", FixedType::DimStyle, 69, ObjectTypeKind::Table},
    ObjectTypeRow{"VP_ENT_HDR_CONTROL", FixedType::VpEntHdrControl, 70, ObjectTypeKind::Table},
    ObjectTypeRow{"VP_ENT_HDR", FixedType::VpEntHdr, 71, ObjectTypeKind::Table},
    ObjectTypeRow{"GROUP", FixedType::Group, 72, ObjectTypeKind::Object},
    ObjectTypeRow{"MLINESTYLE", FixedType::MLineStyle, 73, ObjectTypeKind::Object},
    ObjectTypeRow{"OLE2FRAME", FixedType::Ole2Frame, 74, ObjectTypeKind::Entity},
    ObjectTypeRow{"LONG_TRANSACTION", FixedType::LongTransaction, 76, ObjectTypeKind::Object},
    ObjectTypeRow{"LWPOLYLINE", FixedType::LwPolyline, 77, ObjectTypeKind::Entity},
    ObjectTypeRow{"HATCH", FixedType::Hatch, 78, ObjectTypeKind::Entity},
    ObjectTypeRow{"XRECORD", FixedType::XRecord, 79, ObjectTypeKind::Object},
    ObjectTypeRow{"ACDBPLACEHOLDER", FixedType::Placeholder, 80, ObjectTypeKind::Object},
    ObjectTypeRow{"VBA_PROJECT", FixedType::VbaProject, 81, ObjectTypeKind::Object},
    ObjectTypeRow{"LAYOUT", FixedType::Layout, 82, ObjectTypeKind::Object},
    ObjectTypeRow{"PROXY_ENTITY", FixedType::ProxyEntity, 498, ObjectTypeKind::Entity},
    ObjectTypeRow{"PROXY_OBJECT", FixedType::ProxyObject, 499, ObjectTypeKind::Object},
    ObjectTypeRow{"LIGHT", FixedType::Light, 0, ObjectTypeKind::Entity},
}};

const ObjectTypeRow* type_row_for_code(std::uint16_t code) noexcept {
  for (const auto& row : kObjectTypeTable) {
    if (row.code == code) return &row;
  }
  return nullptr;
}

const ObjectTypeRow* type_row_for_type(FixedType type) noexcept {
  for (const auto& row : kObjectTypeTable) {
    if (row.object_type == type) return &row;
  }
  return nullptr;
}

ObjectType object_type_for_code(std::uint16_t code) noexcept {
  const ObjectTypeRow* row = type_row_for_code(code);
  return row ? ObjectType::of(row->object_type) : ObjectType::unknown(code);
}

std::string_view fixed_type_name(FixedType type) noexcept {
  switch (type) {
    case FixedType::Unused: return "Unused";
    case FixedType::Text: return "Text";
    case FixedType::Attrib: return "Attrib";
    case FixedType::Attdef: return "Attdef";
    case FixedType::Block: return "Block";
    case FixedType::EndBlk: return "EndBlk";
    case FixedType::SeqEnd: return "SeqEnd";
    case FixedType::Insert: return "Insert";
    case FixedType::MInsert: return "MInsert";
    case FixedType::Vertex2d: return "Vertex2d";
    case FixedType::Vertex3d: return "Vertex3d";
    case FixedType::VertexMesh: return "VertexMesh";
    case FixedType::VertexPFace: return "VertexPFace";
    case FixedType::VertexPFaceFace: return "VertexPFaceFace";
    case FixedType::Polyline2d: return "Polyline2d";
    case FixedType::Polyline3d: return "Polyline3d";
    case FixedType::Arc: return "Arc";
    case FixedType::Circle: return "Circle";
    case FixedType::Line: return "Line";
    case FixedType::DimensionOrdinate: return "DimensionOrdinate";
    case FixedType::DimensionLinear: return "DimensionLinear";
    case FixedType::DimensionAligned: return "DimensionAligned";
    case FixedType::DimensionAng3Pt: return "DimensionAng3Pt";
    case FixedType::DimensionAng2Ln: return "DimensionAng2Ln";
    case FixedType::DimensionRadius: return "DimensionRadius";
    case FixedType::DimensionDiameter: return "DimensionDiameter";
    case FixedType::Point: return "Point";
    case FixedType::Face3d: return "Face3d";
    case FixedType::PolylinePFace: return "PolylinePFace";
    case FixedType::PolylineMesh: return "PolylineMesh";
    case FixedType::Solid: return "Solid";
    case FixedType::Trace: return "Trace";
    case FixedType::Shape: return "Shape";
    case FixedType::Viewport: return "Viewport";
    case FixedType::Light: return "Light";
    case FixedType::Ellipse: return "Ellipse";
    case FixedType::Spline: return "Spline";
    case FixedType::Region: return "Region";
    case FixedType::Solid3d: return "Solid3d";
    case FixedType::Body: return "Body";
    case FixedType::Ray: return "Ray";
    case FixedType::XLine: return "XLine";
    case FixedType::Dictionary: return "Dictionary";
    case FixedType::OleFrame: return "OleFrame";
    case FixedType::MText: return "MText";
    case FixedType::Leader: return "Leader";
    case FixedType::Tolerance: return "Tolerance";
    case FixedType::MLine: return "MLine";
    case FixedType::BlockControl: return "BlockControl";
    case FixedType::BlockHeader: return "BlockHeader";
    case FixedType::LayerControl: return "LayerControl";
    case FixedType::Layer: return "Layer";
    case FixedType::StyleControl: return "StyleControl";
    case FixedType::Style: return "Style";
    case FixedType::LtypeControl: return "LtypeControl";
    case FixedType::Ltype: return "Ltype";
    case FixedType::ViewControl: return "ViewControl";
    case FixedType::View: return "View";
    case FixedType::UcsControl: return "UcsControl";
    case FixedType::Ucs: return "Ucs";
    case FixedType::VportControl: return "VportControl";
    case FixedType::Vport: return "Vport";
    case FixedType::AppIdControl: return "AppIdControl";
    case FixedType::AppId: return "AppId";
    case FixedType::DimStyleControl: return "DimStyleControl";
    case FixedType::DimStyle: return "DimStyle";
    case FixedType::VpEntHdrControl: return "VpEntHdrControl";
    case FixedType::VpEntHdr: return "VpEntHdr";
    case FixedType::Group: return "Group";
    case FixedType::MLineStyle: return "MLineStyle";
    case FixedType::Ole2Frame: return "Ole2Frame";
    case FixedType::LongTransaction: return "LongTransaction";
    case FixedType::LwPolyline: return "LwPolyline";
    case FixedType::Hatch: return "Hatch";
    case FixedType::XRecord: return "XRecord";
    case FixedType::Placeholder: return "Placeholder";
    case FixedType::VbaProject: return "VbaProject";
    case FixedType::Layout: return "Layout";
    case FixedType::ProxyEntity: return "ProxyEntity";
    case FixedType::ProxyObject: return "ProxyObject";
  }
  return "?";
}

std::string ObjectType::debug_string() const {
  if (!fixed) return fmt::format("Unknown({})", unknown_code);
  return std::string(fixed_type_name(*fixed));
}

}  // namespace brenk::reader
