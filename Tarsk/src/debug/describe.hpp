#pragma once
// One describe() per record, sub-record and enumeration of the record model: the record's
// members in declaration order through the formatter. A member added to a record is added here
// in the same place.
#include <tarsk/debug/debug_formatter.hpp>
#include <tarsk/entities/curves.hpp>
#include <tarsk/entities/hatch.hpp>
#include <tarsk/entities/mleader.hpp>
#include <tarsk/entities/modeler.hpp>
#include <tarsk/entities/mpolygon.hpp>
#include <tarsk/entities/ole2frame.hpp>
#include <tarsk/entities/point_cloud.hpp>
#include <tarsk/entities/records.hpp>
#include <tarsk/entities/spline_leader_mline.hpp>
#include <tarsk/entities/table.hpp>
#include <tarsk/entities/text_records.hpp>
#include <tarsk/sections/objects.hpp>
#include <tarsk/sections/tables.hpp>

namespace tarsk {

void describe(DebugFormatter& f, TextHAlign v);
void describe(DebugFormatter& f, TextVAlign v);
void describe(DebugFormatter& f, PolylineType v);
void describe(DebugFormatter& f, DimensionType v);
void describe(DebugFormatter& f, MTextAttachment v);
void describe(DebugFormatter& f, MTextDrawingDirection v);
void describe(DebugFormatter& f, ShadowType v);
void describe(DebugFormatter& f, ClipBoundaryType v);
void describe(DebugFormatter& f, UnderlayType v);
void describe(DebugFormatter& f, HelixHandedness v);
void describe(DebugFormatter& f, HelixConstraint v);
void describe(DebugFormatter& f, LightType v);
void describe(DebugFormatter& f, LightAttenuation v);
void describe(DebugFormatter& f, LightShadowType v);
void describe(DebugFormatter& f, CameraProjection v);
void describe(DebugFormatter& f, SectionState v);
void describe(DebugFormatter& f, CenterlineType v);
void describe(DebugFormatter& f, CenterMarkExtensionMode v);
void describe(DebugFormatter& f, GeoCoordinateType v);
void describe(DebugFormatter& f, GeoScaleEstimation v);
void describe(DebugFormatter& f, HatchStyle v);
void describe(DebugFormatter& f, HatchPatternType v);
void describe(DebugFormatter& f, MLeaderLineType v);
void describe(DebugFormatter& f, MLeaderContentType v);
void describe(DebugFormatter& f, MLeaderTextAttachment v);
void describe(DebugFormatter& f, MLeaderTextAttachmentDirection v);
void describe(DebugFormatter& f, MLeaderDrawOrder v);
void describe(DebugFormatter& f, SurfaceType v);
void describe(DebugFormatter& f, SweepAlignment v);
void describe(DebugFormatter& f, LoftNormals v);
void describe(DebugFormatter& f, MPolygonFillType v);
void describe(DebugFormatter& f, OleObjectType v);
void describe(DebugFormatter& f, OleTileMode v);
void describe(DebugFormatter& f, LeaderPathType v);
void describe(DebugFormatter& f, MLineJustification v);
void describe(DebugFormatter& f, TableCellContentType v);
void describe(DebugFormatter& f, TableCellDataType v);
void describe(DebugFormatter& f, TableFlowDirection v);
void describe(DebugFormatter& f, ArcTextAlignment v);
void describe(DebugFormatter& f, ArcTextPosition v);
void describe(DebugFormatter& f, ObjectKind v);
void describe(DebugFormatter& f, const Point3D& r);
void describe(DebugFormatter& f, const RawPair& r);
void describe(DebugFormatter& f, const xdata::String& r);
void describe(DebugFormatter& f, const xdata::AppName& r);
void describe(DebugFormatter& f, const xdata::LayerName& r);
void describe(DebugFormatter& f, const xdata::BinaryChunk& r);
void describe(DebugFormatter& f, const xdata::Handle& r);
void describe(DebugFormatter& f, const xdata::Point3D& r);
void describe(DebugFormatter& f, const xdata::WorldSpacePosition& r);
void describe(DebugFormatter& f, const xdata::WorldSpaceDisplacement& r);
void describe(DebugFormatter& f, const xdata::Direction& r);
void describe(DebugFormatter& f, const xdata::Real& r);
void describe(DebugFormatter& f, const xdata::Distance& r);
void describe(DebugFormatter& f, const xdata::ScaleFactor& r);
void describe(DebugFormatter& f, const xdata::Integer16& r);
void describe(DebugFormatter& f, const xdata::Integer32& r);
void describe(DebugFormatter& f, const xdata::ControlStringOpen& r);
void describe(DebugFormatter& f, const xdata::ControlStringClose& r);
void describe(DebugFormatter& f, const XDataBlock& r);
void describe(DebugFormatter& f, const XData& r);
void describe(DebugFormatter& f, const color::ByBlock& r);
void describe(DebugFormatter& f, const color::ByLayer& r);
void describe(DebugFormatter& f, const color::Index& r);
void describe(DebugFormatter& f, const color::TrueColor& r);
void describe(DebugFormatter& f, const HandlePointers& r);
void describe(DebugFormatter& f, const EntityCommon& r);
void describe(DebugFormatter& f, const Line& r);
void describe(DebugFormatter& f, const Point& r);
void describe(DebugFormatter& f, const Circle& r);
void describe(DebugFormatter& f, const Arc& r);
void describe(DebugFormatter& f, const Text& r);
void describe(DebugFormatter& f, const Solid& r);
void describe(DebugFormatter& f, const Trace& r);
void describe(DebugFormatter& f, const Attrib& r);
void describe(DebugFormatter& f, const AttDef& r);
void describe(DebugFormatter& f, const Insert& r);
void describe(DebugFormatter& f, const Vertex& r);
void describe(DebugFormatter& f, const Polyline& r);
void describe(DebugFormatter& f, const LwVertex& r);
void describe(DebugFormatter& f, const LwPolyline& r);
void describe(DebugFormatter& f, const Face3D& r);
void describe(DebugFormatter& f, const DimensionFlags& r);
void describe(DebugFormatter& f, const Dimension& r);
void describe(DebugFormatter& f, const MText& r);
void describe(DebugFormatter& f, const Viewport& r);
void describe(DebugFormatter& f, const Ray& r);
void describe(DebugFormatter& f, const XLine& r);
void describe(DebugFormatter& f, const Sun& r);
void describe(DebugFormatter& f, const GeoPositionMarker& r);
void describe(DebugFormatter& f, const CoordinationModel& r);
void describe(DebugFormatter& f, const NavisworksModel& r);
void describe(DebugFormatter& f, const MeshFace& r);
void describe(DebugFormatter& f, const MeshEdge& r);
void describe(DebugFormatter& f, const Mesh& r);
void describe(DebugFormatter& f, const ProxyEntity& r);
void describe(DebugFormatter& f, const ImageFlags& r);
void describe(DebugFormatter& f, const Image& r);
void describe(DebugFormatter& f, const Wipeout& r);
void describe(DebugFormatter& f, const UnderlayFlags& r);
void describe(DebugFormatter& f, const Underlay& r);
void describe(DebugFormatter& f, const Helix& r);
void describe(DebugFormatter& f, const Light& r);
void describe(DebugFormatter& f, const Camera& r);
void describe(DebugFormatter& f, const OleFrame& r);
void describe(DebugFormatter& f, const Section& r);
void describe(DebugFormatter& f, const Centerline& r);
void describe(DebugFormatter& f, const CenterMark& r);
void describe(DebugFormatter& f, const GeoData& r);
void describe(DebugFormatter& f, const Ellipse& r);
void describe(DebugFormatter& f, const Shape& r);
void describe(DebugFormatter& f, const Tolerance& r);
void describe(DebugFormatter& f, const hatch_edge::Line& r);
void describe(DebugFormatter& f, const hatch_edge::Arc& r);
void describe(DebugFormatter& f, const hatch_edge::EllipseArc& r);
void describe(DebugFormatter& f, const hatch_edge::Spline& r);
void describe(DebugFormatter& f, const HatchBoundaryPath& r);
void describe(DebugFormatter& f, const HatchPatternLine& r);
void describe(DebugFormatter& f, const HatchGradientData& r);
void describe(DebugFormatter& f, const Hatch& r);
void describe(DebugFormatter& f, const MLeaderLine& r);
void describe(DebugFormatter& f, const MLeaderLeader& r);
void describe(DebugFormatter& f, const MLeaderContext& r);
void describe(DebugFormatter& f, const MLeader& r);
void describe(DebugFormatter& f, const Body& r);
void describe(DebugFormatter& f, const Solid3D& r);
void describe(DebugFormatter& f, const Region& r);
void describe(DebugFormatter& f, const SurfaceWireFlags& r);
void describe(DebugFormatter& f, const Surface& r);
void describe(DebugFormatter& f, const PlaneSurface& r);
void describe(DebugFormatter& f, const ExtrudedSurface& r);
void describe(DebugFormatter& f, const RevolvedSurface& r);
void describe(DebugFormatter& f, const SweptSurface& r);
void describe(DebugFormatter& f, const LoftedSurface& r);
void describe(DebugFormatter& f, const NurbSurface& r);
void describe(DebugFormatter& f, const MPolygonBoundary& r);
void describe(DebugFormatter& f, const MPolygon& r);
void describe(DebugFormatter& f, const Ole2Frame& r);
void describe(DebugFormatter& f, const PointCloud& r);
void describe(DebugFormatter& f, const PointCloudExCropping& r);
void describe(DebugFormatter& f, const PointCloudEx& r);
void describe(DebugFormatter& f, const SplineFlags& r);
void describe(DebugFormatter& f, const Spline& r);
void describe(DebugFormatter& f, const Leader& r);
void describe(DebugFormatter& f, const MLineFlags& r);
void describe(DebugFormatter& f, const MLineVertex& r);
void describe(DebugFormatter& f, const MLine& r);
void describe(DebugFormatter& f, const TableCellState& r);
void describe(DebugFormatter& f, const TableCellOverrides& r);
void describe(DebugFormatter& f, const TableCell& r);
void describe(DebugFormatter& f, const TableRow& r);
void describe(DebugFormatter& f, const Table& r);
void describe(DebugFormatter& f, const RText& r);
void describe(DebugFormatter& f, const ArcAlignedText& r);
void describe(DebugFormatter& f, const Point2& r);
void describe(DebugFormatter& f, const DxfTableHead& r);
void describe(DebugFormatter& f, const DxfBlockRecord& r);
void describe(DebugFormatter& f, const DxfAppId& r);
void describe(DebugFormatter& f, const DxfVPort& r);
void describe(DebugFormatter& f, const DxfUcs& r);
void describe(DebugFormatter& f, const DxfView& r);
void describe(DebugFormatter& f, const DxfTextStyle& r);
void describe(DebugFormatter& f, const DxfLinetypeElement& r);
void describe(DebugFormatter& f, const DxfLinetype& r);
void describe(DebugFormatter& f, const DxfLayer& r);
void describe(DebugFormatter& f, const DxfDimStyle& r);
void describe(DebugFormatter& f, const DictionaryEntry& r);
void describe(DebugFormatter& f, const MLineStyleElement& r);
void describe(DebugFormatter& f, const DxfObject::Dictionary& r);
void describe(DebugFormatter& f, const DxfObject::Layout& r);
void describe(DebugFormatter& f, const DxfObject::ImageDef& r);
void describe(DebugFormatter& f, const DxfObject::XRecord& r);
void describe(DebugFormatter& f, const DxfObject::Generic& r);
void describe(DebugFormatter& f, const DxfObject::SectionObject& r);
void describe(DebugFormatter& f, const DxfObject::Group& r);
void describe(DebugFormatter& f, const DxfObject::MLineStyle& r);
void describe(DebugFormatter& f, const DxfObject::MLeaderStyle& r);
void describe(DebugFormatter& f, const DxfObject::VisualStyle& r);
void describe(DebugFormatter& f, const DxfObject::Material& r);
void describe(DebugFormatter& f, const DxfObject::DimAssoc& r);
void describe(DebugFormatter& f, const DxfObject::SunStudy& r);
void describe(DebugFormatter& f, const DxfObject::Field& r);
void describe(DebugFormatter& f, const DxfObject::TableStyle& r);
void describe(DebugFormatter& f, const DxfObject::RenderSettings& r);
void describe(DebugFormatter& f, const DxfObject::NavisworksModelDef& r);
void describe(DebugFormatter& f, const DxfObject& r);

}  // namespace tarsk
