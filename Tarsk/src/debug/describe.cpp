#include <tarsk/debug/describe.hpp>

#include <tarsk/entities/entity.hpp>

namespace tarsk {

template <class R>
std::string debug_text(const R& record, DebugForm form) {
  DebugFormatter f(form);
  describe(f, record);
  return std::move(f).take();
}

template std::string debug_text<Line>(const Line&, DebugForm);
template std::string debug_text<Point>(const Point&, DebugForm);
template std::string debug_text<Circle>(const Circle&, DebugForm);
template std::string debug_text<Arc>(const Arc&, DebugForm);
template std::string debug_text<Text>(const Text&, DebugForm);
template std::string debug_text<Solid>(const Solid&, DebugForm);
template std::string debug_text<Trace>(const Trace&, DebugForm);
template std::string debug_text<Attrib>(const Attrib&, DebugForm);
template std::string debug_text<AttDef>(const AttDef&, DebugForm);
template std::string debug_text<Insert>(const Insert&, DebugForm);
template std::string debug_text<Vertex>(const Vertex&, DebugForm);
template std::string debug_text<Polyline>(const Polyline&, DebugForm);
template std::string debug_text<LwPolyline>(const LwPolyline&, DebugForm);
template std::string debug_text<Face3D>(const Face3D&, DebugForm);
template std::string debug_text<Dimension>(const Dimension&, DebugForm);
template std::string debug_text<MText>(const MText&, DebugForm);
template std::string debug_text<Viewport>(const Viewport&, DebugForm);
template std::string debug_text<Ray>(const Ray&, DebugForm);
template std::string debug_text<XLine>(const XLine&, DebugForm);
template std::string debug_text<Sun>(const Sun&, DebugForm);
template std::string debug_text<GeoPositionMarker>(const GeoPositionMarker&, DebugForm);
template std::string debug_text<CoordinationModel>(const CoordinationModel&, DebugForm);
template std::string debug_text<NavisworksModel>(const NavisworksModel&, DebugForm);
template std::string debug_text<Mesh>(const Mesh&, DebugForm);
template std::string debug_text<ProxyEntity>(const ProxyEntity&, DebugForm);
template std::string debug_text<Image>(const Image&, DebugForm);
template std::string debug_text<Wipeout>(const Wipeout&, DebugForm);
template std::string debug_text<Underlay>(const Underlay&, DebugForm);
template std::string debug_text<Helix>(const Helix&, DebugForm);
template std::string debug_text<Light>(const Light&, DebugForm);
template std::string debug_text<Camera>(const Camera&, DebugForm);
template std::string debug_text<OleFrame>(const OleFrame&, DebugForm);
template std::string debug_text<Section>(const Section&, DebugForm);
template std::string debug_text<Centerline>(const Centerline&, DebugForm);
template std::string debug_text<CenterMark>(const CenterMark&, DebugForm);
template std::string debug_text<GeoData>(const GeoData&, DebugForm);
template std::string debug_text<Ellipse>(const Ellipse&, DebugForm);
template std::string debug_text<Shape>(const Shape&, DebugForm);
template std::string debug_text<Tolerance>(const Tolerance&, DebugForm);
template std::string debug_text<Hatch>(const Hatch&, DebugForm);
template std::string debug_text<MLeader>(const MLeader&, DebugForm);
template std::string debug_text<Body>(const Body&, DebugForm);
template std::string debug_text<Solid3D>(const Solid3D&, DebugForm);
template std::string debug_text<Region>(const Region&, DebugForm);
template std::string debug_text<Surface>(const Surface&, DebugForm);
template std::string debug_text<PlaneSurface>(const PlaneSurface&, DebugForm);
template std::string debug_text<ExtrudedSurface>(const ExtrudedSurface&, DebugForm);
template std::string debug_text<RevolvedSurface>(const RevolvedSurface&, DebugForm);
template std::string debug_text<SweptSurface>(const SweptSurface&, DebugForm);
template std::string debug_text<LoftedSurface>(const LoftedSurface&, DebugForm);
template std::string debug_text<NurbSurface>(const NurbSurface&, DebugForm);
template std::string debug_text<MPolygon>(const MPolygon&, DebugForm);
template std::string debug_text<Ole2Frame>(const Ole2Frame&, DebugForm);
template std::string debug_text<PointCloud>(const PointCloud&, DebugForm);
template std::string debug_text<PointCloudEx>(const PointCloudEx&, DebugForm);
template std::string debug_text<Spline>(const Spline&, DebugForm);
template std::string debug_text<Leader>(const Leader&, DebugForm);
template std::string debug_text<MLine>(const MLine&, DebugForm);
template std::string debug_text<Table>(const Table&, DebugForm);
template std::string debug_text<RText>(const RText&, DebugForm);
template std::string debug_text<ArcAlignedText>(const ArcAlignedText&, DebugForm);
template std::string debug_text<DxfTableHead>(const DxfTableHead&, DebugForm);
template std::string debug_text<DxfBlockRecord>(const DxfBlockRecord&, DebugForm);
template std::string debug_text<DxfAppId>(const DxfAppId&, DebugForm);
template std::string debug_text<DxfVPort>(const DxfVPort&, DebugForm);
template std::string debug_text<DxfUcs>(const DxfUcs&, DebugForm);
template std::string debug_text<DxfView>(const DxfView&, DebugForm);
template std::string debug_text<DxfTextStyle>(const DxfTextStyle&, DebugForm);
template std::string debug_text<DxfLinetypeElement>(const DxfLinetypeElement&, DebugForm);
template std::string debug_text<DxfLinetype>(const DxfLinetype&, DebugForm);
template std::string debug_text<DxfLayer>(const DxfLayer&, DebugForm);
template std::string debug_text<DxfDimStyle>(const DxfDimStyle&, DebugForm);
template std::string debug_text<DxfObject>(const DxfObject&, DebugForm);

void describe(DebugFormatter& f, TextHAlign v) {
  switch (v) {
    case TextHAlign::Left: return f.unit("Left");
    case TextHAlign::Center: return f.unit("Center");
    case TextHAlign::Right: return f.unit("Right");
    case TextHAlign::Aligned: return f.unit("Aligned");
    case TextHAlign::Middle: return f.unit("Middle");
    case TextHAlign::Fit: return f.unit("Fit");
  }
  f.unit("TextHAlign(?)");
}

void describe(DebugFormatter& f, TextVAlign v) {
  switch (v) {
    case TextVAlign::Baseline: return f.unit("Baseline");
    case TextVAlign::Bottom: return f.unit("Bottom");
    case TextVAlign::Middle: return f.unit("Middle");
    case TextVAlign::Top: return f.unit("Top");
  }
  f.unit("TextVAlign(?)");
}

void describe(DebugFormatter& f, PolylineType v) {
  switch (v) {
    case PolylineType::Polyline2D: return f.unit("Polyline2D");
    case PolylineType::Polyline3D: return f.unit("Polyline3D");
    case PolylineType::PolygonMesh: return f.unit("PolygonMesh");
    case PolylineType::PolyfaceMesh: return f.unit("PolyfaceMesh");
  }
  f.unit("PolylineType(?)");
}

void describe(DebugFormatter& f, DimensionType v) {
  switch (v) {
    case DimensionType::Linear: return f.unit("Linear");
    case DimensionType::Aligned: return f.unit("Aligned");
    case DimensionType::Angular: return f.unit("Angular");
    case DimensionType::Diameter: return f.unit("Diameter");
    case DimensionType::Radius: return f.unit("Radius");
    case DimensionType::Angular3Point: return f.unit("Angular3Point");
    case DimensionType::Ordinate: return f.unit("Ordinate");
    case DimensionType::ArcLength: return f.unit("ArcLength");
  }
  f.unit("DimensionType(?)");
}

void describe(DebugFormatter& f, MTextAttachment v) {
  switch (v) {
    case MTextAttachment::TopLeft: return f.unit("TopLeft");
    case MTextAttachment::TopCenter: return f.unit("TopCenter");
    case MTextAttachment::TopRight: return f.unit("TopRight");
    case MTextAttachment::MiddleLeft: return f.unit("MiddleLeft");
    case MTextAttachment::MiddleCenter: return f.unit("MiddleCenter");
    case MTextAttachment::MiddleRight: return f.unit("MiddleRight");
    case MTextAttachment::BottomLeft: return f.unit("BottomLeft");
    case MTextAttachment::BottomCenter: return f.unit("BottomCenter");
    case MTextAttachment::BottomRight: return f.unit("BottomRight");
  }
  f.unit("MTextAttachment(?)");
}

void describe(DebugFormatter& f, MTextDrawingDirection v) {
  switch (v) {
    case MTextDrawingDirection::LeftToRight: return f.unit("LeftToRight");
    case MTextDrawingDirection::TopToBottom: return f.unit("TopToBottom");
    case MTextDrawingDirection::ByStyle: return f.unit("ByStyle");
  }
  f.unit("MTextDrawingDirection(?)");
}

void describe(DebugFormatter& f, ShadowType v) {
  switch (v) {
    case ShadowType::RayTraced: return f.unit("RayTraced");
    case ShadowType::ShadowMaps: return f.unit("ShadowMaps");
  }
  f.unit("ShadowType(?)");
}

void describe(DebugFormatter& f, ClipBoundaryType v) {
  switch (v) {
    case ClipBoundaryType::Rectangular: return f.unit("Rectangular");
    case ClipBoundaryType::Polygonal: return f.unit("Polygonal");
  }
  f.unit("ClipBoundaryType(?)");
}

void describe(DebugFormatter& f, UnderlayType v) {
  switch (v) {
    case UnderlayType::Pdf: return f.unit("Pdf");
    case UnderlayType::Dwf: return f.unit("Dwf");
    case UnderlayType::Dgn: return f.unit("Dgn");
  }
  f.unit("UnderlayType(?)");
}

void describe(DebugFormatter& f, HelixHandedness v) {
  switch (v) {
    case HelixHandedness::Left: return f.unit("Left");
    case HelixHandedness::Right: return f.unit("Right");
  }
  f.unit("HelixHandedness(?)");
}

void describe(DebugFormatter& f, HelixConstraint v) {
  switch (v) {
    case HelixConstraint::ConstrainTurnHeight: return f.unit("ConstrainTurnHeight");
    case HelixConstraint::ConstrainTurns: return f.unit("ConstrainTurns");
    case HelixConstraint::ConstrainHeight: return f.unit("ConstrainHeight");
  }
  f.unit("HelixConstraint(?)");
}

void describe(DebugFormatter& f, LightType v) {
  switch (v) {
    case LightType::Distant: return f.unit("Distant");
    case LightType::Point: return f.unit("Point");
    case LightType::Spot: return f.unit("Spot");
    case LightType::Web: return f.unit("Web");
  }
  f.unit("LightType(?)");
}

void describe(DebugFormatter& f, LightAttenuation v) {
  switch (v) {
    case LightAttenuation::None: return f.unit("None");
    case LightAttenuation::InverseLinear: return f.unit("InverseLinear");
    case LightAttenuation::InverseSquare: return f.unit("InverseSquare");
  }
  f.unit("LightAttenuation(?)");
}

void describe(DebugFormatter& f, LightShadowType v) {
  switch (v) {
    case LightShadowType::RayTraced: return f.unit("RayTraced");
    case LightShadowType::ShadowMaps: return f.unit("ShadowMaps");
  }
  f.unit("LightShadowType(?)");
}

void describe(DebugFormatter& f, CameraProjection v) {
  switch (v) {
    case CameraProjection::Perspective: return f.unit("Perspective");
    case CameraProjection::Orthographic: return f.unit("Orthographic");
  }
  f.unit("CameraProjection(?)");
}

void describe(DebugFormatter& f, SectionState v) {
  switch (v) {
    case SectionState::Plane: return f.unit("Plane");
    case SectionState::Boundary: return f.unit("Boundary");
    case SectionState::Volume: return f.unit("Volume");
  }
  f.unit("SectionState(?)");
}

void describe(DebugFormatter& f, CenterlineType v) {
  switch (v) {
    case CenterlineType::BetweenLines: return f.unit("BetweenLines");
    case CenterlineType::AngleBisector: return f.unit("AngleBisector");
  }
  f.unit("CenterlineType(?)");
}

void describe(DebugFormatter& f, CenterMarkExtensionMode v) {
  switch (v) {
    case CenterMarkExtensionMode::None: return f.unit("None");
    case CenterMarkExtensionMode::Lines: return f.unit("Lines");
  }
  f.unit("CenterMarkExtensionMode(?)");
}

void describe(DebugFormatter& f, GeoCoordinateType v) {
  switch (v) {
    case GeoCoordinateType::Unknown: return f.unit("Unknown");
    case GeoCoordinateType::LocalGrid: return f.unit("LocalGrid");
    case GeoCoordinateType::ProjectedGrid: return f.unit("ProjectedGrid");
    case GeoCoordinateType::Geographic: return f.unit("Geographic");
  }
  f.unit("GeoCoordinateType(?)");
}

void describe(DebugFormatter& f, GeoScaleEstimation v) {
  switch (v) {
    case GeoScaleEstimation::None: return f.unit("None");
    case GeoScaleEstimation::UserSpecified: return f.unit("UserSpecified");
    case GeoScaleEstimation::GridScale: return f.unit("GridScale");
    case GeoScaleEstimation::Prismoidal: return f.unit("Prismoidal");
  }
  f.unit("GeoScaleEstimation(?)");
}

void describe(DebugFormatter& f, HatchStyle v) {
  switch (v) {
    case HatchStyle::Normal: return f.unit("Normal");
    case HatchStyle::Outer: return f.unit("Outer");
    case HatchStyle::Ignore: return f.unit("Ignore");
  }
  f.unit("HatchStyle(?)");
}

void describe(DebugFormatter& f, HatchPatternType v) {
  switch (v) {
    case HatchPatternType::UserDefined: return f.unit("UserDefined");
    case HatchPatternType::Predefined: return f.unit("Predefined");
    case HatchPatternType::Custom: return f.unit("Custom");
  }
  f.unit("HatchPatternType(?)");
}

void describe(DebugFormatter& f, MLeaderLineType v) {
  switch (v) {
    case MLeaderLineType::Invisible: return f.unit("Invisible");
    case MLeaderLineType::Straight: return f.unit("Straight");
    case MLeaderLineType::Spline: return f.unit("Spline");
  }
  f.unit("MLeaderLineType(?)");
}

void describe(DebugFormatter& f, MLeaderContentType v) {
  switch (v) {
    case MLeaderContentType::None: return f.unit("None");
    case MLeaderContentType::Block: return f.unit("Block");
    case MLeaderContentType::MText: return f.unit("MText");
    case MLeaderContentType::Tolerance: return f.unit("Tolerance");
  }
  f.unit("MLeaderContentType(?)");
}

void describe(DebugFormatter& f, MLeaderTextAttachment v) {
  switch (v) {
    case MLeaderTextAttachment::TopOfTopLine: return f.unit("TopOfTopLine");
    case MLeaderTextAttachment::MiddleOfTopLine: return f.unit("MiddleOfTopLine");
    case MLeaderTextAttachment::MiddleOfText: return f.unit("MiddleOfText");
    case MLeaderTextAttachment::MiddleOfBottomLine: return f.unit("MiddleOfBottomLine");
    case MLeaderTextAttachment::BottomOfBottomLine: return f.unit("BottomOfBottomLine");
    case MLeaderTextAttachment::BottomLine: return f.unit("BottomLine");
    case MLeaderTextAttachment::BottomOfTopLineUnderlineAll: return f.unit("BottomOfTopLineUnderlineAll");
    case MLeaderTextAttachment::BottomOfTopLineUnderlineTop: return f.unit("BottomOfTopLineUnderlineTop");
    case MLeaderTextAttachment::BottomOfTopLine: return f.unit("BottomOfTopLine");
    case MLeaderTextAttachment::BottomOfBottomLineUnderlineAll: return f.unit("BottomOfBottomLineUnderlineAll");
  }
  f.unit("MLeaderTextAttachment(?)");
}

void describe(DebugFormatter& f, MLeaderTextAttachmentDirection v) {
  switch (v) {
    case MLeaderTextAttachmentDirection::Horizontal: return f.unit("Horizontal");
    case MLeaderTextAttachmentDirection::Vertical: return f.unit("Vertical");
  }
  f.unit("MLeaderTextAttachmentDirection(?)");
}

void describe(DebugFormatter& f, MLeaderDrawOrder v) {
  switch (v) {
    case MLeaderDrawOrder::LeaderFirst: return f.unit("LeaderFirst");
    case MLeaderDrawOrder::ContentFirst: return f.unit("ContentFirst");
  }
  f.unit("MLeaderDrawOrder(?)");
}

void describe(DebugFormatter& f, SurfaceType v) {
  switch (v) {
    case SurfaceType::Extruded: return f.unit("Extruded");
    case SurfaceType::Revolved: return f.unit("Revolved");
    case SurfaceType::Swept: return f.unit("Swept");
    case SurfaceType::Lofted: return f.unit("Lofted");
    case SurfaceType::Nurbs: return f.unit("Nurbs");
    case SurfaceType::Planar: return f.unit("Planar");
    case SurfaceType::Network: return f.unit("Network");
    case SurfaceType::Blend: return f.unit("Blend");
    case SurfaceType::Patch: return f.unit("Patch");
  }
  f.unit("SurfaceType(?)");
}

void describe(DebugFormatter& f, SweepAlignment v) {
  switch (v) {
    case SweepAlignment::NoAlignment: return f.unit("NoAlignment");
    case SweepAlignment::AlignSweepEntity: return f.unit("AlignSweepEntity");
    case SweepAlignment::TranslateSweepEntity: return f.unit("TranslateSweepEntity");
    case SweepAlignment::TranslatePath: return f.unit("TranslatePath");
  }
  f.unit("SweepAlignment(?)");
}

void describe(DebugFormatter& f, LoftNormals v) {
  switch (v) {
    case LoftNormals::Ruled: return f.unit("Ruled");
    case LoftNormals::SmoothFit: return f.unit("SmoothFit");
    case LoftNormals::StartCrossSection: return f.unit("StartCrossSection");
    case LoftNormals::EndCrossSection: return f.unit("EndCrossSection");
    case LoftNormals::StartAndEndCrossSection: return f.unit("StartAndEndCrossSection");
    case LoftNormals::AllCrossSections: return f.unit("AllCrossSections");
    case LoftNormals::NoNormals: return f.unit("NoNormals");
  }
  f.unit("LoftNormals(?)");
}

void describe(DebugFormatter& f, MPolygonFillType v) {
  switch (v) {
    case MPolygonFillType::Solid: return f.unit("Solid");
    case MPolygonFillType::Pattern: return f.unit("Pattern");
  }
  f.unit("MPolygonFillType(?)");
}

void describe(DebugFormatter& f, OleObjectType v) {
  switch (v) {
    case OleObjectType::Unknown: return f.unit("Unknown");
    case OleObjectType::Link: return f.unit("Link");
    case OleObjectType::Embedded: return f.unit("Embedded");
    case OleObjectType::Static: return f.unit("Static");
  }
  f.unit("OleObjectType(?)");
}

void describe(DebugFormatter& f, OleTileMode v) {
  switch (v) {
    case OleTileMode::InTiledViewports: return f.unit("InTiledViewports");
    case OleTileMode::InNonTiledViewports: return f.unit("InNonTiledViewports");
  }
  f.unit("OleTileMode(?)");
}

void describe(DebugFormatter& f, LeaderPathType v) {
  switch (v) {
    case LeaderPathType::Straight: return f.unit("Straight");
    case LeaderPathType::Spline: return f.unit("Spline");
  }
  f.unit("LeaderPathType(?)");
}

void describe(DebugFormatter& f, MLineJustification v) {
  switch (v) {
    case MLineJustification::Top: return f.unit("Top");
    case MLineJustification::Zero: return f.unit("Zero");
    case MLineJustification::Bottom: return f.unit("Bottom");
  }
  f.unit("MLineJustification(?)");
}

void describe(DebugFormatter& f, TableCellContentType v) {
  switch (v) {
    case TableCellContentType::Empty: return f.unit("Empty");
    case TableCellContentType::Value: return f.unit("Value");
    case TableCellContentType::Field: return f.unit("Field");
    case TableCellContentType::Block: return f.unit("Block");
  }
  f.unit("TableCellContentType(?)");
}

void describe(DebugFormatter& f, TableCellDataType v) {
  switch (v) {
    case TableCellDataType::Text: return f.unit("Text");
    case TableCellDataType::Integer: return f.unit("Integer");
    case TableCellDataType::Double: return f.unit("Double");
  }
  f.unit("TableCellDataType(?)");
}

void describe(DebugFormatter& f, TableFlowDirection v) {
  switch (v) {
    case TableFlowDirection::Down: return f.unit("Down");
    case TableFlowDirection::Up: return f.unit("Up");
  }
  f.unit("TableFlowDirection(?)");
}

void describe(DebugFormatter& f, ArcTextAlignment v) {
  switch (v) {
    case ArcTextAlignment::Left: return f.unit("Left");
    case ArcTextAlignment::Center: return f.unit("Center");
    case ArcTextAlignment::Right: return f.unit("Right");
    case ArcTextAlignment::Fit: return f.unit("Fit");
  }
  f.unit("ArcTextAlignment(?)");
}

void describe(DebugFormatter& f, ArcTextPosition v) {
  switch (v) {
    case ArcTextPosition::Concave: return f.unit("Concave");
    case ArcTextPosition::Convex: return f.unit("Convex");
  }
  f.unit("ArcTextPosition(?)");
}

void describe(DebugFormatter& f, ObjectKind v) {
  switch (v) {
    case ObjectKind::Dictionary: return f.unit("Dictionary");
    case ObjectKind::DictionaryWithDefault: return f.unit("DictionaryWithDefault");
    case ObjectKind::Placeholder: return f.unit("Placeholder");
    case ObjectKind::Layout: return f.unit("Layout");
    case ObjectKind::BlockRecord: return f.unit("BlockRecord");
    case ObjectKind::ImageDef: return f.unit("ImageDef");
    case ObjectKind::ImageDefReactor: return f.unit("ImageDefReactor");
    case ObjectKind::RasterVariables: return f.unit("RasterVariables");
    case ObjectKind::Scale: return f.unit("Scale");
    case ObjectKind::SortEntsTable: return f.unit("SortEntsTable");
    case ObjectKind::SpatialFilter: return f.unit("SpatialFilter");
    case ObjectKind::SpatialIndex: return f.unit("SpatialIndex");
    case ObjectKind::XRecord: return f.unit("XRecord");
    case ObjectKind::DataTable: return f.unit("DataTable");
    case ObjectKind::VisualStyle: return f.unit("VisualStyle");
    case ObjectKind::Material: return f.unit("Material");
    case ObjectKind::TableStyle: return f.unit("TableStyle");
    case ObjectKind::MLineStyle: return f.unit("MLineStyle");
    case ObjectKind::MLeaderStyle: return f.unit("MLeaderStyle");
    case ObjectKind::EvaluationGraph: return f.unit("EvaluationGraph");
    case ObjectKind::DimAssoc: return f.unit("DimAssoc");
    case ObjectKind::Field: return f.unit("Field");
    case ObjectKind::GeoData: return f.unit("GeoData");
    case ObjectKind::Group: return f.unit("Group");
    case ObjectKind::Sun: return f.unit("Sun");
    case ObjectKind::SunStudy: return f.unit("SunStudy");
    case ObjectKind::MentalRayRenderSettings: return f.unit("MentalRayRenderSettings");
    case ObjectKind::RapidRtRenderSettings: return f.unit("RapidRtRenderSettings");
    case ObjectKind::RenderEnvironment: return f.unit("RenderEnvironment");
    case ObjectKind::RenderGlobal: return f.unit("RenderGlobal");
    case ObjectKind::NavisworksModelDef: return f.unit("NavisworksModelDef");
    case ObjectKind::LightList: return f.unit("LightList");
    case ObjectKind::Other: return f.unit("Other");
  }
  f.unit("ObjectKind(?)");
}

void describe(DebugFormatter& f, const Point3D& r) {
  f.record("Point3D")
      .field("x", r.x)
      .field("y", r.y)
      .field("z", r.z)
      .end();
}

void describe(DebugFormatter& f, const RawPair& r) {
  f.record("RawPair")
      .field("code", r.code)
      .field("value", r.value)
      .end();
}

void describe(DebugFormatter& f, const xdata::String& r) {
  f.record("String")
      .field("text", r.text)
      .end();
}

void describe(DebugFormatter& f, const xdata::AppName& r) {
  f.record("AppName")
      .field("text", r.text)
      .end();
}

void describe(DebugFormatter& f, const xdata::LayerName& r) {
  f.record("LayerName")
      .field("text", r.text)
      .end();
}

void describe(DebugFormatter& f, const xdata::BinaryChunk& r) {
  f.record("BinaryChunk")
      .field("bytes", r.bytes)
      .end();
}

void describe(DebugFormatter& f, const xdata::Handle& r) {
  f.record("Handle")
      .field("value", as_handle(r.value))
      .end();
}

void describe(DebugFormatter& f, const xdata::Point3D& r) {
  f.record("Point3D")
      .field("p", r.p)
      .end();
}

void describe(DebugFormatter& f, const xdata::WorldSpacePosition& r) {
  f.record("WorldSpacePosition")
      .field("p", r.p)
      .end();
}

void describe(DebugFormatter& f, const xdata::WorldSpaceDisplacement& r) {
  f.record("WorldSpaceDisplacement")
      .field("p", r.p)
      .end();
}

void describe(DebugFormatter& f, const xdata::Direction& r) {
  f.record("Direction")
      .field("p", r.p)
      .end();
}

void describe(DebugFormatter& f, const xdata::Real& r) {
  f.record("Real")
      .field("value", r.value)
      .end();
}

void describe(DebugFormatter& f, const xdata::Distance& r) {
  f.record("Distance")
      .field("value", r.value)
      .end();
}

void describe(DebugFormatter& f, const xdata::ScaleFactor& r) {
  f.record("ScaleFactor")
      .field("value", r.value)
      .end();
}

void describe(DebugFormatter& f, const xdata::Integer16& r) {
  f.record("Integer16")
      .field("value", r.value)
      .end();
}

void describe(DebugFormatter& f, const xdata::Integer32& r) {
  f.record("Integer32")
      .field("value", r.value)
      .end();
}

void describe(DebugFormatter& f, const xdata::ControlStringOpen&) { f.unit("ControlStringOpen"); }

void describe(DebugFormatter& f, const xdata::ControlStringClose&) { f.unit("ControlStringClose"); }

void describe(DebugFormatter& f, const XDataBlock& r) {
  f.record("XDataBlock")
      .field("app_name", r.app_name)
      .field("values", r.values)
      .end();
}

void describe(DebugFormatter& f, const XData& r) {
  f.record("XData")
      .field("blocks", r.blocks)
      .end();
}

void describe(DebugFormatter& f, const color::ByBlock&) { f.unit("ByBlock"); }

void describe(DebugFormatter& f, const color::ByLayer&) { f.unit("ByLayer"); }

void describe(DebugFormatter& f, const color::Index& r) {
  f.record("Index")
      .field("index", r.index)
      .end();
}

void describe(DebugFormatter& f, const color::TrueColor& r) {
  f.record("TrueColor")
      .field("r", r.r)
      .field("g", r.g)
      .field("b", r.b)
      .end();
}

void describe(DebugFormatter& f, const HandlePointers& r) {
  f.record("HandlePointers")
      .field("owner", as_handle(r.owner))
      .field("soft_pointers", as_handle(r.soft_pointers))
      .field("hard_pointers", as_handle(r.hard_pointers))
      .field("arbitrary_pointers", as_handle(r.arbitrary_pointers))
      .field("reactors", as_handle(r.reactors))
      .end();
}

void describe(DebugFormatter& f, const EntityCommon& r) {
  f.record("EntityCommon")
      .field("handle", as_handle(r.handle))
      .field("layer", r.layer)
      .field("linetype", r.linetype)
      .field("color", r.color)
      .field("lineweight", r.lineweight)
      .field("visible", r.visible)
      .field("paper_space", r.paper_space)
      .field("extrusion", r.extrusion)
      .field("xdata", r.xdata)
      .field("pointers", r.pointers)
      .field("linetype_scale", r.linetype_scale)
      .field("thickness", r.thickness)
      .field("subclass_markers", r.subclass_markers)
      .field("xdictionary_handle", as_handle(r.xdictionary_handle))
      .field("transparency", r.transparency)
      .field("material_handle", as_handle(r.material_handle))
      .field("plot_style_handle", as_handle(r.plot_style_handle))
      .field("color_name", r.color_name)
      .field("shadow_mode", r.shadow_mode)
      .field("subclass_330_handles", as_handle(r.subclass_330_handles))
      .end();
}

void describe(DebugFormatter& f, const Line& r) {
  f.record("Line")
      .field("common", r.common)
      .field("start", r.start)
      .field("end", r.end)
      .field("thickness", r.thickness)
      .end();
}

void describe(DebugFormatter& f, const Point& r) {
  f.record("Point")
      .field("common", r.common)
      .field("location", r.location)
      .field("thickness", r.thickness)
      .field("angle", r.angle)
      .end();
}

void describe(DebugFormatter& f, const Circle& r) {
  f.record("Circle")
      .field("common", r.common)
      .field("center", r.center)
      .field("radius", r.radius)
      .field("thickness", r.thickness)
      .end();
}

void describe(DebugFormatter& f, const Arc& r) {
  f.record("Arc")
      .field("common", r.common)
      .field("center", r.center)
      .field("radius", r.radius)
      .field("start_angle", r.start_angle)
      .field("end_angle", r.end_angle)
      .field("thickness", r.thickness)
      .end();
}

void describe(DebugFormatter& f, const Text& r) {
  f.record("Text")
      .field("common", r.common)
      .field("position", r.position)
      .field("alignment_point", r.alignment_point)
      .field("height", r.height)
      .field("content", r.content)
      .field("rotation", r.rotation)
      .field("width_factor", r.width_factor)
      .field("oblique_angle", r.oblique_angle)
      .field("style", r.style)
      .field("halign", r.halign)
      .field("valign", r.valign)
      .field("backward", r.backward)
      .field("upside_down", r.upside_down)
      .field("thickness", r.thickness)
      .end();
}

void describe(DebugFormatter& f, const Solid& r) {
  f.record("Solid")
      .field("common", r.common)
      .field("corner1", r.corner1)
      .field("corner2", r.corner2)
      .field("corner3", r.corner3)
      .field("corner4", r.corner4)
      .field("thickness", r.thickness)
      .end();
}

void describe(DebugFormatter& f, const Trace& r) {
  f.record("Trace")
      .field("common", r.common)
      .field("corner1", r.corner1)
      .field("corner2", r.corner2)
      .field("corner3", r.corner3)
      .field("corner4", r.corner4)
      .field("thickness", r.thickness)
      .end();
}

void describe(DebugFormatter& f, const Attrib& r) {
  f.record("Attrib")
      .field("common", r.common)
      .field("position", r.position)
      .field("height", r.height)
      .field("value", r.value)
      .field("tag", r.tag)
      .field("flags", r.flags)
      .field("rotation", r.rotation)
      .field("width_factor", r.width_factor)
      .field("oblique_angle", r.oblique_angle)
      .field("style_name", r.style_name)
      .field("text_flags", r.text_flags)
      .field("halign", r.halign)
      .field("valign", r.valign)
      .field("second_point", r.second_point)
      .field("field_length", r.field_length)
      .field("lock_position", r.lock_position)
      .field("embedded_data", r.embedded_data)
      .end();
}

void describe(DebugFormatter& f, const AttDef& r) {
  f.record("AttDef")
      .field("common", r.common)
      .field("position", r.position)
      .field("height", r.height)
      .field("default_value", r.default_value)
      .field("tag", r.tag)
      .field("prompt", r.prompt)
      .field("flags", r.flags)
      .field("rotation", r.rotation)
      .field("width_factor", r.width_factor)
      .field("oblique_angle", r.oblique_angle)
      .field("style_name", r.style_name)
      .field("text_flags", r.text_flags)
      .field("halign", r.halign)
      .field("valign", r.valign)
      .field("second_point", r.second_point)
      .field("field_length", r.field_length)
      .field("lock_position", r.lock_position)
      .field("embedded_data", r.embedded_data)
      .end();
}

void describe(DebugFormatter& f, const Insert& r) {
  f.record("Insert")
      .field("common", r.common)
      .field("block_name", r.block_name)
      .field("position", r.position)
      .field("x_scale", r.x_scale)
      .field("y_scale", r.y_scale)
      .field("z_scale", r.z_scale)
      .field("rotation", r.rotation)
      .field("column_count", r.column_count)
      .field("row_count", r.row_count)
      .field("column_spacing", r.column_spacing)
      .field("row_spacing", r.row_spacing)
      .field("has_attributes", r.has_attributes)
      .field("attributes", r.attributes)
      .end();
}

void describe(DebugFormatter& f, const Vertex& r) {
  f.record("Vertex")
      .field("common", r.common)
      .field("location", r.location)
      .field("bulge", r.bulge)
      .field("start_width", r.start_width)
      .field("end_width", r.end_width)
      .field("flags", r.flags)
      .field("face_indices", r.face_indices)
      .field("tangent_direction", r.tangent_direction)
      .end();
}

void describe(DebugFormatter& f, const Polyline& r) {
  f.record("Polyline")
      .field("common", r.common)
      .field("vertices", r.vertices)
      .field("polyline_type", r.polyline_type)
      .field("closed", r.closed)
      .field("ltype_generation", r.ltype_generation)
      .field("start_width", r.start_width)
      .field("end_width", r.end_width)
      .field("elevation", r.elevation)
      .field("thickness", r.thickness)
      .field("mesh_m_count", r.mesh_m_count)
      .field("mesh_n_count", r.mesh_n_count)
      .field("vertices_follow", r.vertices_follow)
      .field("smooth_m_density", r.smooth_m_density)
      .field("smooth_n_density", r.smooth_n_density)
      .field("surface_type", r.surface_type)
      .end();
}

void describe(DebugFormatter& f, const LwVertex& r) {
  f.record("LwVertex")
      .field("x", r.x)
      .field("y", r.y)
      .field("bulge", r.bulge)
      .field("start_width", r.start_width)
      .field("end_width", r.end_width)
      .field("vertex_id", r.vertex_id)
      .end();
}

void describe(DebugFormatter& f, const LwPolyline& r) {
  f.record("LwPolyline")
      .field("common", r.common)
      .field("vertex_count", r.vertex_count)
      .field("flag", r.flag)
      .field("const_width", r.const_width)
      .field("elevation", r.elevation)
      .field("thickness", r.thickness)
      .field("extrusion", r.extrusion)
      .field("vertices", r.vertices)
      .end();
}

void describe(DebugFormatter& f, const Face3D& r) {
  f.record("Face3D")
      .field("common", r.common)
      .field("corner1", r.corner1)
      .field("corner2", r.corner2)
      .field("corner3", r.corner3)
      .field("corner4", r.corner4)
      .field("edge_flags", r.edge_flags)
      .end();
}

void describe(DebugFormatter& f, const DimensionFlags& r) {
  f.record("DimensionFlags")
      .field("block_exclusive", r.block_exclusive)
      .field("ordinate_y_type", r.ordinate_y_type)
      .field("user_text_position", r.user_text_position)
      .end();
}

void describe(DebugFormatter& f, const Dimension& r) {
  f.record("Dimension")
      .field("common", r.common)
      .field("block_name", r.block_name)
      .field("definition_point", r.definition_point)
      .field("text_midpoint", r.text_midpoint)
      .field("dimension_type", r.dimension_type)
      .field("flags", r.flags)
      .field("text", r.text)
      .field("style_name", r.style_name)
      .field("text_rotation", r.text_rotation)
      .field("rotation", r.rotation)
      .field("ext_line1_start", r.ext_line1_start)
      .field("ext_line2_start", r.ext_line2_start)
      .field("chord_point", r.chord_point)
      .field("arc_center", r.arc_center)
      .field("arc_has_leader", r.arc_has_leader)
      .field("jogged", r.jogged)
      .field("jog_override_center", r.jog_override_center)
      .field("jog_angle", r.jog_angle)
      .field("leader_length", r.leader_length)
      .field("horizontal_direction", r.horizontal_direction)
      .field("arc_end_point", r.arc_end_point)
      .field("attachment_point", r.attachment_point)
      .field("line_spacing_style", r.line_spacing_style)
      .field("line_spacing_factor", r.line_spacing_factor)
      .field("actual_measurement", r.actual_measurement)
      .field("flip_arrow_1", r.flip_arrow_1)
      .field("flip_arrow_2", r.flip_arrow_2)
      .field("text_color_override", r.text_color_override)
      .field("dim_line_color_override", r.dim_line_color_override)
      .field("ext_line_color_override", r.ext_line_color_override)
      .field("suppress_ext1", r.suppress_ext1)
      .field("suppress_ext2", r.suppress_ext2)
      .field("text_inside", r.text_inside)
      .field("text_outside", r.text_outside)
      .field("raw_dim_type", r.raw_dim_type)
      .field("raw_pairs", r.raw_pairs)
      .end();
}

void describe(DebugFormatter& f, const MText& r) {
  f.record("MText")
      .field("common", r.common)
      .field("position", r.position)
      .field("height", r.height)
      .field("width", r.width)
      .field("attachment", r.attachment)
      .field("direction", r.direction)
      .field("content", r.content)
      .field("style", r.style)
      .field("rotation", r.rotation)
      .field("line_spacing_style", r.line_spacing_style)
      .field("line_spacing_factor", r.line_spacing_factor)
      .field("extrusion", r.extrusion)
      .field("x_axis_direction", r.x_axis_direction)
      .field("background_fill", r.background_fill)
      .field("bg_fill_color", r.bg_fill_color)
      .field("bg_fill_true_color", r.bg_fill_true_color)
      .field("bg_fill_color_name", r.bg_fill_color_name)
      .field("bg_fill_scale", r.bg_fill_scale)
      .field("bg_fill_transparency", r.bg_fill_transparency)
      .field("column_type", r.column_type)
      .field("column_count", r.column_count)
      .field("column_flow_reversed", r.column_flow_reversed)
      .field("column_auto_height", r.column_auto_height)
      .field("column_width", r.column_width)
      .field("column_gutter", r.column_gutter)
      .field("defined_height", r.defined_height)
      .field("trailing_data", r.trailing_data)
      .end();
}

void describe(DebugFormatter& f, const Viewport& r) {
  f.record("Viewport")
      .field("common", r.common)
      .field("center", r.center)
      .field("width", r.width)
      .field("height", r.height)
      .field("status", r.status)
      .field("id", r.id)
      .field("view_center", r.view_center)
      .field("snap_base", r.snap_base)
      .field("snap_spacing", r.snap_spacing)
      .field("grid_spacing", r.grid_spacing)
      .field("view_direction", r.view_direction)
      .field("view_target", r.view_target)
      .field("lens_length", r.lens_length)
      .field("front_clip", r.front_clip)
      .field("back_clip", r.back_clip)
      .field("view_height", r.view_height)
      .field("snap_angle", r.snap_angle)
      .field("twist_angle", r.twist_angle)
      .field("frozen_layer_handles", r.frozen_layer_handles)
      .field("frozen_layer_names", r.frozen_layer_names)
      .field("extra_codes", r.extra_codes)
      .end();
}

void describe(DebugFormatter& f, const Ray& r) {
  f.record("Ray")
      .field("common", r.common)
      .field("start", r.start)
      .field("direction", r.direction)
      .end();
}

void describe(DebugFormatter& f, const XLine& r) {
  f.record("XLine")
      .field("common", r.common)
      .field("base_point", r.base_point)
      .field("direction", r.direction)
      .end();
}

void describe(DebugFormatter& f, const Sun& r) {
  f.record("Sun")
      .field("common", r.common)
      .field("intensity", r.intensity)
      .field("is_on", r.is_on)
      .field("cast_shadows", r.cast_shadows)
      .field("julian_day", r.julian_day)
      .field("time", r.time)
      .field("daylight_savings", r.daylight_savings)
      .field("shadow_type", r.shadow_type)
      .field("shadow_map_size", r.shadow_map_size)
      .field("shadow_softness", r.shadow_softness)
      .field("color_index", r.color_index)
      .field("color_rgb", r.color_rgb)
      .field("direction", r.direction)
      .field("latitude", r.latitude)
      .field("longitude", r.longitude)
      .field("north_direction", r.north_direction)
      .field("time_zone", r.time_zone)
      .end();
}

void describe(DebugFormatter& f, const GeoPositionMarker& r) {
  f.record("GeoPositionMarker")
      .field("common", r.common)
      .field("class_version", r.class_version)
      .field("position", r.position)
      .field("radius", r.radius)
      .field("notes", r.notes)
      .field("landing_gap", r.landing_gap)
      .field("mtext_visible", r.mtext_visible)
      .field("text_alignment", r.text_alignment)
      .field("enable_frame_text", r.enable_frame_text)
      .field("proxy_graphics", r.proxy_graphics)
      .end();
}

void describe(DebugFormatter& f, const CoordinationModel& r) {
  f.record("CoordinationModel")
      .field("common", r.common)
      .field("definition_handle", as_handle(r.definition_handle))
      .field("insertion_point", r.insertion_point)
      .field("scale_x", r.scale_x)
      .field("scale_y", r.scale_y)
      .field("scale_z", r.scale_z)
      .field("rotation", r.rotation)
      .field("transform_matrix", r.transform_matrix)
      .end();
}

void describe(DebugFormatter& f, const NavisworksModel& r) {
  f.record("NavisworksModel")
      .field("common", r.common)
      .field("definition_handle", as_handle(r.definition_handle))
      .field("insertion_point", r.insertion_point)
      .field("scale_x", r.scale_x)
      .field("scale_y", r.scale_y)
      .field("scale_z", r.scale_z)
      .field("rotation", r.rotation)
      .field("transform_matrix", r.transform_matrix)
      .field("file_path", r.file_path)
      .field("file_found", r.file_found)
      .end();
}

void describe(DebugFormatter& f, const MeshFace& r) {
  f.record("MeshFace")
      .field("vertex_indices", r.vertex_indices)
      .end();
}

void describe(DebugFormatter& f, const MeshEdge& r) {
  f.record("MeshEdge")
      .field("start_vertex", r.start_vertex)
      .field("end_vertex", r.end_vertex)
      .field("crease", r.crease)
      .end();
}

void describe(DebugFormatter& f, const Mesh& r) {
  f.record("Mesh")
      .field("common", r.common)
      .field("version", r.version)
      .field("blend_crease", r.blend_crease)
      .field("subdivision_level", r.subdivision_level)
      .field("vertices", r.vertices)
      .field("faces", r.faces)
      .field("edges", r.edges)
      .field("property_overrides", r.property_overrides)
      .end();
}

void describe(DebugFormatter& f, const ProxyEntity& r) {
  f.record("ProxyEntity")
      .field("common", r.common)
      .field("original_type", r.original_type)
      .field("raw_data", r.raw_data)
      .field("graphics_data", r.graphics_data)
      .field("class_name", r.class_name)
      .field("proxy_id", r.proxy_id)
      .field("proxy_flags", r.proxy_flags)
      .end();
}

void describe(DebugFormatter& f, const ImageFlags& r) {
  f.record("ImageFlags")
      .field("show_image", r.show_image)
      .field("show_when_not_aligned", r.show_when_not_aligned)
      .field("use_clipping", r.use_clipping)
      .field("transparency", r.transparency)
      .end();
}

void describe(DebugFormatter& f, const Image& r) {
  f.record("Image")
      .field("common", r.common)
      .field("insertion_point", r.insertion_point)
      .field("u_vector", r.u_vector)
      .field("v_vector", r.v_vector)
      .field("image_size_u", r.image_size_u)
      .field("image_size_v", r.image_size_v)
      .field("flags", r.flags)
      .field("clip_boundary_type", r.clip_boundary_type)
      .field("clip_vertices", r.clip_vertices)
      .field("clipping_on", r.clipping_on)
      .field("clip_mode", r.clip_mode)
      .field("brightness", r.brightness)
      .field("contrast", r.contrast)
      .field("fade", r.fade)
      .field("image_def_handle", as_handle(r.image_def_handle))
      .field("image_def_reactor_handle", as_handle(r.image_def_reactor_handle))
      .field("class_version", r.class_version)
      .field("binary_data", r.binary_data)
      .field("binary_data_size", r.binary_data_size)
      .end();
}

void describe(DebugFormatter& f, const Wipeout& r) {
  f.record("Wipeout")
      .field("common", r.common)
      .field("insertion_point", r.insertion_point)
      .field("u_vector", r.u_vector)
      .field("v_vector", r.v_vector)
      .field("image_size_u", r.image_size_u)
      .field("image_size_v", r.image_size_v)
      .field("clipping_boundary_type", r.clipping_boundary_type)
      .field("clip_vertices", r.clip_vertices)
      .field("clipping_on", r.clipping_on)
      .field("clip_mode", r.clip_mode)
      .field("brightness", r.brightness)
      .field("contrast", r.contrast)
      .field("fade", r.fade)
      .field("show_frame", r.show_frame)
      .field("image_def_handle", as_handle(r.image_def_handle))
      .field("image_def_reactor_handle", as_handle(r.image_def_reactor_handle))
      .end();
}

void describe(DebugFormatter& f, const UnderlayFlags& r) {
  f.record("UnderlayFlags")
      .field("clipping_on", r.clipping_on)
      .field("is_on", r.is_on)
      .field("monochrome", r.monochrome)
      .field("adjust_for_background", r.adjust_for_background)
      .field("clip_inside", r.clip_inside)
      .end();
}

void describe(DebugFormatter& f, const Underlay& r) {
  f.record("Underlay")
      .field("common", r.common)
      .field("underlay_type", r.underlay_type)
      .field("insertion_point", r.insertion_point)
      .field("scale", r.scale)
      .field("rotation", r.rotation)
      .field("normal", r.normal)
      .field("flags", r.flags)
      .field("contrast", r.contrast)
      .field("fade", r.fade)
      .field("definition_handle", as_handle(r.definition_handle))
      .field("boundary_points", r.boundary_points)
      .end();
}

void describe(DebugFormatter& f, const Helix& r) {
  f.record("Helix")
      .field("common", r.common)
      .field("axis_base_point", r.axis_base_point)
      .field("start_point", r.start_point)
      .field("axis_vector", r.axis_vector)
      .field("radius", r.radius)
      .field("turns", r.turns)
      .field("turn_height", r.turn_height)
      .field("handedness", r.handedness)
      .field("constraint", r.constraint)
      .field("major_version", r.major_version)
      .field("maint_version", r.maint_version)
      .field("degree", r.degree)
      .field("spline_flags", r.spline_flags)
      .field("knots", r.knots)
      .field("control_points", r.control_points)
      .end();
}

void describe(DebugFormatter& f, const Light& r) {
  f.record("Light")
      .field("common", r.common)
      .field("name", r.name)
      .field("light_type", r.light_type)
      .field("is_on", r.is_on)
      .field("plot_glyph", r.plot_glyph)
      .field("intensity", r.intensity)
      .field("position", r.position)
      .field("target", r.target)
      .field("hotspot_angle", r.hotspot_angle)
      .field("falloff_angle", r.falloff_angle)
      .field("color_index", r.color_index)
      .field("color_rgb", r.color_rgb)
      .field("attenuation_type", r.attenuation_type)
      .field("attenuation_start", r.attenuation_start)
      .field("attenuation_end", r.attenuation_end)
      .field("use_attenuation_limits", r.use_attenuation_limits)
      .field("cast_shadows", r.cast_shadows)
      .field("shadow_type", r.shadow_type)
      .field("shadow_map_size", r.shadow_map_size)
      .field("shadow_softness", r.shadow_softness)
      .end();
}

void describe(DebugFormatter& f, const Camera& r) {
  f.record("Camera")
      .field("common", r.common)
      .field("name", r.name)
      .field("location", r.location)
      .field("target", r.target)
      .field("up_vector", r.up_vector)
      .field("lens_length", r.lens_length)
      .field("field_of_view", r.field_of_view)
      .field("front_clip", r.front_clip)
      .field("back_clip", r.back_clip)
      .field("view_height", r.view_height)
      .field("roll_angle", r.roll_angle)
      .field("projection", r.projection)
      .field("front_clip_enabled", r.front_clip_enabled)
      .field("back_clip_enabled", r.back_clip_enabled)
      .field("plot_glyph", r.plot_glyph)
      .end();
}

void describe(DebugFormatter& f, const OleFrame& r) {
  f.record("OleFrame")
      .field("common", r.common)
      .field("ole_version", r.ole_version)
      .field("data_length", r.data_length)
      .field("binary_data", r.binary_data)
      .end();
}

void describe(DebugFormatter& f, const Section& r) {
  f.record("Section")
      .field("common", r.common)
      .field("state", r.state)
      .field("flags", r.flags)
      .field("name", r.name)
      .field("vertical_direction", r.vertical_direction)
      .field("vertices", r.vertices)
      .field("back_line_vertices", r.back_line_vertices)
      .field("top_height", r.top_height)
      .field("bottom_height", r.bottom_height)
      .field("indicator_transparency", r.indicator_transparency)
      .field("indicator_color", r.indicator_color)
      .field("indicator_true_color", r.indicator_true_color)
      .end();
}

void describe(DebugFormatter& f, const Centerline& r) {
  f.record("Centerline")
      .field("common", r.common)
      .field("centerline_type", r.centerline_type)
      .field("start_point", r.start_point)
      .field("end_point", r.end_point)
      .field("start_extension", r.start_extension)
      .field("end_extension", r.end_extension)
      .field("cross_gap", r.cross_gap)
      .field("cross_length", r.cross_length)
      .field("edge1_handle", as_handle(r.edge1_handle))
      .field("edge2_handle", as_handle(r.edge2_handle))
      .field("action_body_handle", as_handle(r.action_body_handle))
      .end();
}

void describe(DebugFormatter& f, const CenterMark& r) {
  f.record("CenterMark")
      .field("common", r.common)
      .field("center", r.center)
      .field("cross_size", r.cross_size)
      .field("cross_gap", r.cross_gap)
      .field("extension_mode", r.extension_mode)
      .field("extension_left", r.extension_left)
      .field("extension_right", r.extension_right)
      .field("extension_top", r.extension_top)
      .field("extension_bottom", r.extension_bottom)
      .field("rotation", r.rotation)
      .field("associated_handle", as_handle(r.associated_handle))
      .field("action_body_handle", as_handle(r.action_body_handle))
      .field("associated_radius", r.associated_radius)
      .end();
}

void describe(DebugFormatter& f, const GeoData& r) {
  f.record("GeoData")
      .field("common", r.common)
      .field("version", r.version)
      .field("coordinate_type", r.coordinate_type)
      .field("coord_system_def", r.coord_system_def)
      .field("geo_rss_tag", r.geo_rss_tag)
      .field("observation_from", r.observation_from)
      .field("observation_to", r.observation_to)
      .field("observation_coverage", r.observation_coverage)
      .field("design_point", r.design_point)
      .field("reference_point", r.reference_point)
      .field("north_direction", r.north_direction)
      .field("unit_scale_factor", r.unit_scale_factor)
      .field("vertical_unit_scale", r.vertical_unit_scale)
      .field("horizontal_units", r.horizontal_units)
      .field("vertical_units", r.vertical_units)
      .field("up_direction", r.up_direction)
      .field("scale_estimation", r.scale_estimation)
      .field("user_scale_factor", r.user_scale_factor)
      .field("sea_level_correction", r.sea_level_correction)
      .field("sea_level_elevation", r.sea_level_elevation)
      .field("coordinate_projection_radius", r.coordinate_projection_radius)
      .field("source_mesh_count", r.source_mesh_count)
      .field("dest_mesh_count", r.dest_mesh_count)
      .field("source_mesh_points", r.source_mesh_points)
      .field("dest_mesh_points", r.dest_mesh_points)
      .field("face_indices", r.face_indices)
      .end();
}

void describe(DebugFormatter& f, const Ellipse& r) {
  f.record("Ellipse")
      .field("common", r.common)
      .field("center", r.center)
      .field("major_axis", r.major_axis)
      .field("ratio", r.ratio)
      .field("start_param", r.start_param)
      .field("end_param", r.end_param)
      .field("extrusion", r.extrusion)
      .end();
}

void describe(DebugFormatter& f, const Shape& r) {
  f.record("Shape")
      .field("common", r.common)
      .field("position", r.position)
      .field("size", r.size)
      .field("name", r.name)
      .field("rotation", r.rotation)
      .field("x_scale", r.x_scale)
      .field("oblique_angle", r.oblique_angle)
      .field("thickness", r.thickness)
      .end();
}

void describe(DebugFormatter& f, const Tolerance& r) {
  f.record("Tolerance")
      .field("common", r.common)
      .field("dim_style", r.dim_style)
      .field("insertion_point", r.insertion_point)
      .field("direction", r.direction)
      .field("tolerance_string", r.tolerance_string)
      .field("extrusion", r.extrusion)
      .end();
}

void describe(DebugFormatter& f, const hatch_edge::Line& r) {
  f.record("Line")
      .field("start", r.start)
      .field("end", r.end)
      .end();
}

void describe(DebugFormatter& f, const hatch_edge::Arc& r) {
  f.record("Arc")
      .field("center", r.center)
      .field("radius", r.radius)
      .field("start_angle", r.start_angle)
      .field("end_angle", r.end_angle)
      .field("is_ccw", r.is_ccw)
      .end();
}

void describe(DebugFormatter& f, const hatch_edge::EllipseArc& r) {
  f.record("EllipseArc")
      .field("center", r.center)
      .field("major_axis", r.major_axis)
      .field("ratio", r.ratio)
      .field("start_angle", r.start_angle)
      .field("end_angle", r.end_angle)
      .field("is_ccw", r.is_ccw)
      .end();
}

void describe(DebugFormatter& f, const hatch_edge::Spline& r) {
  f.record("Spline")
      .field("degree", r.degree)
      .field("rational", r.rational)
      .field("periodic", r.periodic)
      .field("knots", r.knots)
      .field("control_points", r.control_points)
      .field("weights", r.weights)
      .end();
}

void describe(DebugFormatter& f, const HatchBoundaryPath& r) {
  f.record("HatchBoundaryPath")
      .field("path_type", r.path_type)
      .field("edges", r.edges)
      .field("polyline_vertices", r.polyline_vertices)
      .field("is_closed", r.is_closed)
      .field("source_object_handles", r.source_object_handles)
      .end();
}

void describe(DebugFormatter& f, const HatchPatternLine& r) {
  f.record("HatchPatternLine")
      .field("angle", r.angle)
      .field("base_x", r.base_x)
      .field("base_y", r.base_y)
      .field("offset_x", r.offset_x)
      .field("offset_y", r.offset_y)
      .field("dash_pattern", r.dash_pattern)
      .end();
}

void describe(DebugFormatter& f, const HatchGradientData& r) {
  f.record("HatchGradientData")
      .field("gradient_name", r.gradient_name)
      .field("gradient_angle", r.gradient_angle)
      .field("centered", r.centered)
      .field("one_color", r.one_color)
      .field("tint", r.tint)
      .field("color1_aci", r.color1_aci)
      .field("color2_aci", r.color2_aci)
      .field("color1_true", r.color1_true)
      .field("color2_true", r.color2_true)
      .end();
}

void describe(DebugFormatter& f, const Hatch& r) {
  f.record("Hatch")
      .field("common", r.common)
      .field("pattern_name", r.pattern_name)
      .field("solid_fill", r.solid_fill)
      .field("associative", r.associative)
      .field("boundary_paths", r.boundary_paths)
      .field("style", r.style)
      .field("pattern_type", r.pattern_type)
      .field("pattern_angle", r.pattern_angle)
      .field("pattern_scale", r.pattern_scale)
      .field("pattern_double", r.pattern_double)
      .field("pattern_definitions", r.pattern_definitions)
      .field("seed_points", r.seed_points)
      .field("elevation", r.elevation)
      .field("extrusion", r.extrusion)
      .field("gradient", r.gradient)
      .field("pixel_size", r.pixel_size)
      .end();
}

void describe(DebugFormatter& f, const MLeaderLine& r) {
  f.record("MLeaderLine")
      .field("vertices", r.vertices)
      .field("break_start_points", r.break_start_points)
      .field("break_end_points", r.break_end_points)
      .field("index", r.index)
      .field("leader_type", r.leader_type)
      .end();
}

void describe(DebugFormatter& f, const MLeaderLeader& r) {
  f.record("MLeaderLeader")
      .field("lines", r.lines)
      .field("last_leader_point", r.last_leader_point)
      .field("dogleg_vector", r.dogleg_vector)
      .field("dogleg_length", r.dogleg_length)
      .field("has_dogleg", r.has_dogleg)
      .end();
}

void describe(DebugFormatter& f, const MLeaderContext& r) {
  f.record("MLeaderContext")
      .field("content_scale", r.content_scale)
      .field("content_base_point", r.content_base_point)
      .field("text_height", r.text_height)
      .field("arrow_head_size", r.arrow_head_size)
      .field("landing_gap", r.landing_gap)
      .field("has_text_content", r.has_text_content)
      .field("text_normal", r.text_normal)
      .field("text_location", r.text_location)
      .field("mtext_insert", r.mtext_insert)
      .field("text_direction", r.text_direction)
      .field("text_rotation", r.text_rotation)
      .field("text_width", r.text_width)
      .field("text_actual_height", r.text_actual_height)
      .field("text_line_spacing_factor", r.text_line_spacing_factor)
      .field("text_line_spacing_style", r.text_line_spacing_style)
      .field("text_attachment_left", r.text_attachment_left)
      .field("text_attachment_right", r.text_attachment_right)
      .field("text_flow_direction", r.text_flow_direction)
      .field("text_background_color", r.text_background_color)
      .field("text_background_scale_factor", r.text_background_scale_factor)
      .field("text_background_transparency", r.text_background_transparency)
      .field("has_block_content", r.has_block_content)
      .field("block_content_handle", as_handle(r.block_content_handle))
      .field("block_content_normal", r.block_content_normal)
      .field("block_content_position", r.block_content_position)
      .field("block_content_scale", r.block_content_scale)
      .field("block_content_rotation", r.block_content_rotation)
      .field("block_content_color", r.block_content_color)
      .field("plane_origin", r.plane_origin)
      .field("plane_x_axis", r.plane_x_axis)
      .field("plane_y_axis", r.plane_y_axis)
      .field("plane_normal", r.plane_normal)
      .field("leaders", r.leaders)
      .end();
}

void describe(DebugFormatter& f, const MLeader& r) {
  f.record("MLeader")
      .field("common", r.common)
      .field("mleader_style_handle", as_handle(r.mleader_style_handle))
      .field("property_override_flag", r.property_override_flag)
      .field("leader_type", r.leader_type)
      .field("leader_line_color", r.leader_line_color)
      .field("leader_linetype_handle", as_handle(r.leader_linetype_handle))
      .field("leader_line_weight", r.leader_line_weight)
      .field("enable_landing", r.enable_landing)
      .field("enable_dogleg", r.enable_dogleg)
      .field("dogleg_length", r.dogleg_length)
      .field("arrow_head_size", r.arrow_head_size)
      .field("arrow_head_handle", as_handle(r.arrow_head_handle))
      .field("content_type", r.content_type)
      .field("text_style_handle", as_handle(r.text_style_handle))
      .field("text_left_attachment", r.text_left_attachment)
      .field("text_right_attachment", r.text_right_attachment)
      .field("text_angle_type", r.text_angle_type)
      .field("text_alignment", r.text_alignment)
      .field("text_color", r.text_color)
      .field("enable_frame_text", r.enable_frame_text)
      .field("block_content_handle", as_handle(r.block_content_handle))
      .field("block_content_color", r.block_content_color)
      .field("block_content_scale", r.block_content_scale)
      .field("block_content_rotation", r.block_content_rotation)
      .field("block_content_connection_type", r.block_content_connection_type)
      .field("enable_annotation_scale", r.enable_annotation_scale)
      .field("arrow_head_index", r.arrow_head_index)
      .field("block_attribute_index", r.block_attribute_index)
      .field("text_direction_negative", r.text_direction_negative)
      .field("text_align_in_ipe", r.text_align_in_ipe)
      .field("text_attachment_point", r.text_attachment_point)
      .field("scale_factor", r.scale_factor)
      .field("text_attachment_direction", r.text_attachment_direction)
      .field("text_bottom_attachment", r.text_bottom_attachment)
      .field("text_top_attachment", r.text_top_attachment)
      .field("draw_order", r.draw_order)
      .field("context", r.context)
      .field("default_text", r.default_text)
      .field("binary_data", r.binary_data)
      .field("color_160", r.color_160)
      .field("raw_context_pairs", r.raw_context_pairs)
      .field("raw_post_context_pairs", r.raw_post_context_pairs)
      .end();
}

void describe(DebugFormatter& f, const Body& r) {
  f.record("Body")
      .field("common", r.common)
      .field("version", r.version)
      .field("acis_data", r.acis_data)
      .field("raw_modeler_data", r.raw_modeler_data)
      .field("history_handle", r.history_handle)
      .end();
}

void describe(DebugFormatter& f, const Solid3D& r) {
  f.record("Solid3D")
      .field("common", r.common)
      .field("version", r.version)
      .field("acis_data", r.acis_data)
      .field("raw_modeler_data", r.raw_modeler_data)
      .field("history_handle", r.history_handle)
      .field("acis_guid", r.acis_guid)
      .end();
}

void describe(DebugFormatter& f, const Region& r) {
  f.record("Region")
      .field("common", r.common)
      .field("version", r.version)
      .field("acis_data", r.acis_data)
      .field("raw_modeler_data", r.raw_modeler_data)
      .end();
}

void describe(DebugFormatter& f, const SurfaceWireFlags& r) {
  f.record("SurfaceWireFlags")
      .field("show_u_isolines", r.show_u_isolines)
      .field("show_v_isolines", r.show_v_isolines)
      .end();
}

void describe(DebugFormatter& f, const Surface& r) {
  f.record("Surface")
      .field("common", r.common)
      .field("version", r.version)
      .field("u_isolines", r.u_isolines)
      .field("v_isolines", r.v_isolines)
      .field("surface_type", r.surface_type)
      .field("wire_flags", r.wire_flags)
      .field("acis_data", r.acis_data)
      .field("raw_modeler_data", r.raw_modeler_data)
      .end();
}

void describe(DebugFormatter& f, const PlaneSurface& r) {
  f.record("PlaneSurface")
      .field("common", r.common)
      .field("version", r.version)
      .field("u_isolines", r.u_isolines)
      .field("v_isolines", r.v_isolines)
      .field("acis_data", r.acis_data)
      .field("raw_modeler_data", r.raw_modeler_data)
      .end();
}

void describe(DebugFormatter& f, const ExtrudedSurface& r) {
  f.record("ExtrudedSurface")
      .field("common", r.common)
      .field("version", r.version)
      .field("u_isolines", r.u_isolines)
      .field("v_isolines", r.v_isolines)
      .field("class_version", r.class_version)
      .field("sweep_vector", r.sweep_vector)
      .field("reference_vector", r.reference_vector)
      .field("draft_angle", r.draft_angle)
      .field("draft_start_distance", r.draft_start_distance)
      .field("draft_end_distance", r.draft_end_distance)
      .field("twist_angle", r.twist_angle)
      .field("scale_factor", r.scale_factor)
      .field("align_angle", r.align_angle)
      .field("is_solid", r.is_solid)
      .field("sweep_alignment", r.sweep_alignment)
      .field("bank", r.bank)
      .field("align_start", r.align_start)
      .field("base_point_set", r.base_point_set)
      .field("sweep_transform_computed", r.sweep_transform_computed)
      .field("path_transform_computed", r.path_transform_computed)
      .field("acis_data", r.acis_data)
      .field("raw_modeler_data", r.raw_modeler_data)
      .end();
}

void describe(DebugFormatter& f, const RevolvedSurface& r) {
  f.record("RevolvedSurface")
      .field("common", r.common)
      .field("version", r.version)
      .field("u_isolines", r.u_isolines)
      .field("v_isolines", r.v_isolines)
      .field("class_version", r.class_version)
      .field("axis_point", r.axis_point)
      .field("axis_direction", r.axis_direction)
      .field("revolve_angle", r.revolve_angle)
      .field("start_angle", r.start_angle)
      .field("is_solid", r.is_solid)
      .field("close_to_axis", r.close_to_axis)
      .field("acis_data", r.acis_data)
      .field("raw_modeler_data", r.raw_modeler_data)
      .end();
}

void describe(DebugFormatter& f, const SweptSurface& r) {
  f.record("SweptSurface")
      .field("common", r.common)
      .field("version", r.version)
      .field("u_isolines", r.u_isolines)
      .field("v_isolines", r.v_isolines)
      .field("class_version", r.class_version)
      .field("reference_vector", r.reference_vector)
      .field("draft_angle", r.draft_angle)
      .field("draft_start_distance", r.draft_start_distance)
      .field("draft_end_distance", r.draft_end_distance)
      .field("twist_angle", r.twist_angle)
      .field("scale_factor", r.scale_factor)
      .field("align_angle", r.align_angle)
      .field("is_solid", r.is_solid)
      .field("sweep_alignment", r.sweep_alignment)
      .field("align_start", r.align_start)
      .field("bank", r.bank)
      .field("base_point_set", r.base_point_set)
      .field("sweep_transform_computed", r.sweep_transform_computed)
      .field("path_transform_computed", r.path_transform_computed)
      .field("acis_data", r.acis_data)
      .field("raw_modeler_data", r.raw_modeler_data)
      .end();
}

void describe(DebugFormatter& f, const LoftedSurface& r) {
  f.record("LoftedSurface")
      .field("common", r.common)
      .field("version", r.version)
      .field("u_isolines", r.u_isolines)
      .field("v_isolines", r.v_isolines)
      .field("class_version", r.class_version)
      .field("start_draft_angle", r.start_draft_angle)
      .field("end_draft_angle", r.end_draft_angle)
      .field("start_draft_magnitude", r.start_draft_magnitude)
      .field("end_draft_magnitude", r.end_draft_magnitude)
      .field("arc_length_param", r.arc_length_param)
      .field("no_twist", r.no_twist)
      .field("align_direction", r.align_direction)
      .field("simple_surfaces", r.simple_surfaces)
      .field("closed_surfaces", r.closed_surfaces)
      .field("is_solid", r.is_solid)
      .field("ruled_surface", r.ruled_surface)
      .field("virtual_guide", r.virtual_guide)
      .field("loft_normals", r.loft_normals)
      .field("acis_data", r.acis_data)
      .field("raw_modeler_data", r.raw_modeler_data)
      .end();
}

void describe(DebugFormatter& f, const NurbSurface& r) {
  f.record("NurbSurface")
      .field("common", r.common)
      .field("version", r.version)
      .field("u_isolines", r.u_isolines)
      .field("v_isolines", r.v_isolines)
      .field("u_degree", r.u_degree)
      .field("v_degree", r.v_degree)
      .field("u_periodic", r.u_periodic)
      .field("v_periodic", r.v_periodic)
      .field("u_closed", r.u_closed)
      .field("v_closed", r.v_closed)
      .field("rational", r.rational)
      .field("u_knots", r.u_knots)
      .field("v_knots", r.v_knots)
      .field("control_points", r.control_points)
      .field("weights", r.weights)
      .field("u_count", r.u_count)
      .field("v_count", r.v_count)
      .field("acis_data", r.acis_data)
      .field("raw_modeler_data", r.raw_modeler_data)
      .end();
}

void describe(DebugFormatter& f, const MPolygonBoundary& r) {
  f.record("MPolygonBoundary")
      .field("vertices", r.vertices)
      .field("bulges", r.bulges)
      .field("is_closed", r.is_closed)
      .field("is_outer", r.is_outer)
      .end();
}

void describe(DebugFormatter& f, const MPolygon& r) {
  f.record("MPolygon")
      .field("common", r.common)
      .field("pattern_name", r.pattern_name)
      .field("fill_color", r.fill_color)
      .field("fill_type", r.fill_type)
      .field("pattern_scale", r.pattern_scale)
      .field("pattern_angle", r.pattern_angle)
      .field("style", r.style)
      .field("normal", r.normal)
      .field("elevation", r.elevation)
      .field("offset", r.offset)
      .field("boundaries", r.boundaries)
      .field("gradient", r.gradient)
      .field("solid_fill_flag", r.solid_fill_flag)
      .field("pattern_type", r.pattern_type)
      .field("pattern_double", r.pattern_double)
      .field("num_degenerate", r.num_degenerate)
      .field("pattern_offset", r.pattern_offset)
      .field("pattern_def_raw", r.pattern_def_raw)
      .end();
}

void describe(DebugFormatter& f, const Ole2Frame& r) {
  f.record("Ole2Frame")
      .field("common", r.common)
      .field("upper_left", r.upper_left)
      .field("lower_right", r.lower_right)
      .field("ole_type", r.ole_type)
      .field("tile_mode", r.tile_mode)
      .field("version", r.version)
      .field("ole_version", r.ole_version)
      .field("binary_data", r.binary_data)
      .field("binary_data_length", r.binary_data_length)
      .field("plot_quality", r.plot_quality)
      .field("lock_aspect_ratio", r.lock_aspect_ratio)
      .end();
}

void describe(DebugFormatter& f, const PointCloud& r) {
  f.record("PointCloud")
      .field("common", r.common)
      .field("class_version", r.class_version)
      .field("origin", r.origin)
      .field("saved_filename", r.saved_filename)
      .field("source_files", r.source_files)
      .field("extents_min", r.extents_min)
      .field("extents_max", r.extents_max)
      .field("numpoints", r.numpoints)
      .field("ucs_name", r.ucs_name)
      .field("ucs_origin", r.ucs_origin)
      .field("ucs_x_dir", r.ucs_x_dir)
      .field("ucs_y_dir", r.ucs_y_dir)
      .field("ucs_z_dir", r.ucs_z_dir)
      .field("definition_handle", r.definition_handle)
      .field("reactor_handle", r.reactor_handle)
      .field("intensity_scheme", r.intensity_scheme)
      .field("min_intensity", r.min_intensity)
      .field("max_intensity", r.max_intensity)
      .field("intensity_low_threshold", r.intensity_low_threshold)
      .field("intensity_high_threshold", r.intensity_high_threshold)
      .field("proxy_graphics", r.proxy_graphics)
      .end();
}

void describe(DebugFormatter& f, const PointCloudExCropping& r) {
  f.record("PointCloudExCropping")
      .field("crop_type", r.crop_type)
      .field("is_inside", r.is_inside)
      .field("is_inverted", r.is_inverted)
      .field("crop_plane", r.crop_plane)
      .field("crop_x_dir", r.crop_x_dir)
      .field("crop_y_dir", r.crop_y_dir)
      .field("pts", r.pts)
      .end();
}

void describe(DebugFormatter& f, const PointCloudEx& r) {
  f.record("PointCloudEx")
      .field("common", r.common)
      .field("class_version", r.class_version)
      .field("extents_min", r.extents_min)
      .field("extents_max", r.extents_max)
      .field("ucs_origin", r.ucs_origin)
      .field("ucs_x_dir", r.ucs_x_dir)
      .field("ucs_y_dir", r.ucs_y_dir)
      .field("ucs_z_dir", r.ucs_z_dir)
      .field("is_locked", r.is_locked)
      .field("definition_handle", r.definition_handle)
      .field("reactor_handle", r.reactor_handle)
      .field("name", r.name)
      .field("show_intensity", r.show_intensity)
      .field("stylization_type", r.stylization_type)
      .field("intensity_colorscheme", r.intensity_colorscheme)
      .field("cur_colorscheme", r.cur_colorscheme)
      .field("classification_colorscheme", r.classification_colorscheme)
      .field("elevation_min", r.elevation_min)
      .field("elevation_max", r.elevation_max)
      .field("intensity_min", r.intensity_min)
      .field("intensity_max", r.intensity_max)
      .field("intensity_out_of_range_behavior", r.intensity_out_of_range_behavior)
      .field("elevation_out_of_range_behavior", r.elevation_out_of_range_behavior)
      .field("elevation_apply_to_fixed_range", r.elevation_apply_to_fixed_range)
      .field("intensity_as_gradient", r.intensity_as_gradient)
      .field("elevation_as_gradient", r.elevation_as_gradient)
      .field("show_cropping", r.show_cropping)
      .field("num_croppings", r.num_croppings)
      .field("croppings", r.croppings)
      .field("unknown_bl0", r.unknown_bl0)
      .field("unknown_bl1", r.unknown_bl1)
      .field("proxy_graphics", r.proxy_graphics)
      .end();
}

void describe(DebugFormatter& f, const SplineFlags& r) {
  f.record("SplineFlags")
      .field("value", r.value)
      .end();
}

void describe(DebugFormatter& f, const Spline& r) {
  f.record("Spline")
      .field("common", r.common)
      .field("flags", r.flags)
      .field("degree", r.degree)
      .field("knots", r.knots)
      .field("control_points", r.control_points)
      .field("weights", r.weights)
      .field("fit_points", r.fit_points)
      .field("knot_tolerance", r.knot_tolerance)
      .field("control_tolerance", r.control_tolerance)
      .field("fit_tolerance", r.fit_tolerance)
      .field("start_tangent", r.start_tangent)
      .field("end_tangent", r.end_tangent)
      .field("normal", r.normal)
      .end();
}

void describe(DebugFormatter& f, const Leader& r) {
  f.record("Leader")
      .field("common", r.common)
      .field("dim_style", r.dim_style)
      .field("arrowhead", r.arrowhead)
      .field("path_type", r.path_type)
      .field("vertices", r.vertices)
      .field("has_hookline", r.has_hookline)
      .field("hookline_direction", r.hookline_direction)
      .field("text_height", r.text_height)
      .field("text_width", r.text_width)
      .field("normal", r.normal)
      .field("annotation_handle", as_handle(r.annotation_handle))
      .field("annotation_type", r.annotation_type)
      .field("horizontal_direction", r.horizontal_direction)
      .field("hookline_offset", r.hookline_offset)
      .field("annotation_offset", r.annotation_offset)
      .end();
}

void describe(DebugFormatter& f, const MLineFlags& r) {
  f.record("MLineFlags")
      .field("has_vertices", r.has_vertices)
      .field("closed", r.closed)
      .field("suppress_start_caps", r.suppress_start_caps)
      .field("suppress_end_caps", r.suppress_end_caps)
      .end();
}

void describe(DebugFormatter& f, const MLineVertex& r) {
  f.record("MLineVertex")
      .field("location", r.location)
      .field("direction", r.direction)
      .field("miter_direction", r.miter_direction)
      .field("element_parameters", r.element_parameters)
      .field("area_fill_parameters", r.area_fill_parameters)
      .end();
}

void describe(DebugFormatter& f, const MLine& r) {
  f.record("MLine")
      .field("common", r.common)
      .field("style_name", r.style_name)
      .field("style_handle", as_handle(r.style_handle))
      .field("start_point", r.start_point)
      .field("scale", r.scale)
      .field("justification", r.justification)
      .field("flags", r.flags)
      .field("num_style_elements", r.num_style_elements)
      .field("normal", r.normal)
      .field("vertices", r.vertices)
      .end();
}

void describe(DebugFormatter& f, const TableCellState& r) {
  f.record("TableCellState")
      .field("content_locked", r.content_locked)
      .field("content_readonly", r.content_readonly)
      .field("format_locked", r.format_locked)
      .field("format_readonly", r.format_readonly)
      .end();
}

void describe(DebugFormatter& f, const TableCellOverrides& r) {
  f.record("TableCellOverrides")
      .field("text_height", r.text_height)
      .field("rotation", r.rotation)
      .field("text", r.text)
      .field("merge_columns", r.merge_columns)
      .field("merge_rows", r.merge_rows)
      .field("content_color", r.content_color)
      .field("background_color", r.background_color)
      .field("cell_type", r.cell_type)
      .field("merged", r.merged)
      .field("background_fill", r.background_fill)
      .end();
}

void describe(DebugFormatter& f, const TableCell& r) {
  f.record("TableCell")
      .field("content_type", r.content_type)
      .field("data_type", r.data_type)
      .field("state", r.state)
      .field("text_value", r.text_value)
      .field("numeric_value", r.numeric_value)
      .field("block_handle", as_handle(r.block_handle))
      .field("block_scale", r.block_scale)
      .field("text_height", r.text_height)
      .field("rotation", r.rotation)
      .field("content_color", r.content_color)
      .field("background_color", r.background_color)
      .field("background_enabled", r.background_enabled)
      .field("border_width", r.border_width)
      .field("border_color", r.border_color)
      .field("border_visible", r.border_visible)
      .field("merge_right", r.merge_right)
      .field("merge_down", r.merge_down)
      .field("cell_style_handle", as_handle(r.cell_style_handle))
      .field("field_handle", as_handle(r.field_handle))
      .end();
}

void describe(DebugFormatter& f, const TableRow& r) {
  f.record("TableRow")
      .field("cells", r.cells)
      .field("height", r.height)
      .end();
}

void describe(DebugFormatter& f, const Table& r) {
  f.record("Table")
      .field("common", r.common)
      .field("block_name", r.block_name)
      .field("insertion_point", r.insertion_point)
      .field("horizontal_direction", r.horizontal_direction)
      .field("table_style_handle", as_handle(r.table_style_handle))
      .field("table_flag", r.table_flag)
      .field("flow_direction", r.flow_direction)
      .field("rows", r.rows)
      .field("column_widths", r.column_widths)
      .field("row_heights", r.row_heights)
      .field("override_flag", r.override_flag)
      .field("border_color_override", r.border_color_override)
      .field("border_lineweight_override", r.border_lineweight_override)
      .field("border_visibility_override", r.border_visibility_override)
      .field("has_title_row", r.has_title_row)
      .field("has_header_row", r.has_header_row)
      .field("suppress_title", r.suppress_title)
      .field("suppress_header", r.suppress_header)
      .field("version", r.version)
      .field("binary_data", r.binary_data)
      .field("binary_data_size", r.binary_data_size)
      .field("handle_343", as_handle(r.handle_343))
      .field("table_flags_93", r.table_flags_93)
      .field("flags_94", r.flags_94)
      .field("flags_95", r.flags_95)
      .field("flags_96", r.flags_96)
      .field("margin_h", r.margin_h)
      .field("margin_v", r.margin_v)
      .field("border_sizes", r.border_sizes)
      .field("cell_raw_pairs", r.cell_raw_pairs)
      .field("raw_row_count", r.raw_row_count)
      .field("raw_merged_count", r.raw_merged_count)
      .field("raw_row_heights", r.raw_row_heights)
      .end();
}

void describe(DebugFormatter& f, const RText& r) {
  f.record("RText")
      .field("common", r.common)
      .field("insertion_point", r.insertion_point)
      .field("height", r.height)
      .field("rotation", r.rotation)
      .field("style", r.style)
      .field("expression", r.expression)
      .field("type_flags", r.type_flags)
      .field("proxy_graphics", r.proxy_graphics)
      .end();
}

void describe(DebugFormatter& f, const ArcAlignedText& r) {
  f.record("ArcAlignedText")
      .field("common", r.common)
      .field("text", r.text)
      .field("font", r.font)
      .field("bigfont", r.bigfont)
      .field("style", r.style)
      .field("center", r.center)
      .field("radius", r.radius)
      .field("height", r.height)
      .field("width_factor", r.width_factor)
      .field("char_spacing", r.char_spacing)
      .field("offset", r.offset)
      .field("right_offset", r.right_offset)
      .field("left_offset", r.left_offset)
      .field("start_angle", r.start_angle)
      .field("end_angle", r.end_angle)
      .field("is_reversed", r.is_reversed)
      .field("direction", r.direction)
      .field("alignment", r.alignment)
      .field("position", r.position)
      .field("bold", r.bold)
      .field("italic", r.italic)
      .field("underline", r.underline)
      .field("wizard_flag", r.wizard_flag)
      .field("arc_handle", r.arc_handle)
      .end();
}

void describe(DebugFormatter& f, const Point2& r) {
  f.record("Point2")
      .field("x", r.x)
      .field("y", r.y)
      .end();
}

void describe(DebugFormatter& f, const DxfTableHead& r) {
  f.record("DxfTableHead")
      .field("name", r.name)
      .field("handle", as_handle(r.handle))
      .field("extra_codes", r.extra_codes)
      .end();
}

void describe(DebugFormatter& f, const DxfBlockRecord& r) {
  f.record("DxfBlockRecord")
      .field("name", r.name)
      .field("handle", as_handle(r.handle))
      .field("extra_codes", r.extra_codes)
      .end();
}

void describe(DebugFormatter& f, const DxfAppId& r) {
  f.record("DxfAppId")
      .field("name", r.name)
      .field("handle", as_handle(r.handle))
      .field("flags", r.flags)
      .field("extra_codes", r.extra_codes)
      .end();
}

void describe(DebugFormatter& f, const DxfVPort& r) {
  f.record("DxfVPort")
      .field("name", r.name)
      .field("handle", as_handle(r.handle))
      .field("lower_left", r.lower_left)
      .field("upper_right", r.upper_right)
      .field("view_center", r.view_center)
      .field("snap_base", r.snap_base)
      .field("snap_spacing", r.snap_spacing)
      .field("grid_spacing", r.grid_spacing)
      .field("view_direction", r.view_direction)
      .field("view_target", r.view_target)
      .field("view_height", r.view_height)
      .field("aspect_ratio", r.aspect_ratio)
      .field("lens_length", r.lens_length)
      .field("front_clip", r.front_clip)
      .field("back_clip", r.back_clip)
      .field("snap_angle", r.snap_angle)
      .field("twist_angle", r.twist_angle)
      .field("flags", r.flags)
      .field("view_mode", r.view_mode)
      .field("circle_zoom", r.circle_zoom)
      .field("fast_zoom", r.fast_zoom)
      .field("ucs_icon", r.ucs_icon)
      .field("snap_on", r.snap_on)
      .field("grid_on", r.grid_on)
      .field("snap_style", r.snap_style)
      .field("snap_isopair", r.snap_isopair)
      .field("extra_codes", r.extra_codes)
      .end();
}

void describe(DebugFormatter& f, const DxfUcs& r) {
  f.record("DxfUcs")
      .field("name", r.name)
      .field("handle", as_handle(r.handle))
      .field("origin", r.origin)
      .field("x_axis", r.x_axis)
      .field("y_axis", r.y_axis)
      .field("flags", r.flags)
      .field("extra_codes", r.extra_codes)
      .end();
}

void describe(DebugFormatter& f, const DxfView& r) {
  f.record("DxfView")
      .field("name", r.name)
      .field("handle", as_handle(r.handle))
      .field("view_height", r.view_height)
      .field("view_width", r.view_width)
      .field("view_center", r.view_center)
      .field("view_direction", r.view_direction)
      .field("view_target", r.view_target)
      .field("lens_length", r.lens_length)
      .field("front_clip", r.front_clip)
      .field("back_clip", r.back_clip)
      .field("twist_angle", r.twist_angle)
      .field("flags", r.flags)
      .field("view_mode", r.view_mode)
      .field("extra_codes", r.extra_codes)
      .end();
}

void describe(DebugFormatter& f, const DxfTextStyle& r) {
  f.record("DxfTextStyle")
      .field("name", r.name)
      .field("handle", as_handle(r.handle))
      .field("font", r.font)
      .field("big_font", r.big_font)
      .field("fixed_height", r.fixed_height)
      .field("width_factor", r.width_factor)
      .field("last_height", r.last_height)
      .field("oblique_angle", r.oblique_angle)
      .field("flags", r.flags)
      .field("generation_flags", r.generation_flags)
      .field("extra_codes", r.extra_codes)
      .end();
}

void describe(DebugFormatter& f, const DxfLinetypeElement& r) {
  f.record("DxfLinetypeElement")
      .field("length", r.length)
      .field("element_type", r.element_type)
      .field("shape_number", r.shape_number)
      .field("style_handle", as_handle(r.style_handle))
      .field("scale", r.scale)
      .field("rotation", r.rotation)
      .field("x_offset", r.x_offset)
      .field("y_offset", r.y_offset)
      .field("text", r.text)
      .end();
}

void describe(DebugFormatter& f, const DxfLinetype& r) {
  f.record("DxfLinetype")
      .field("name", r.name)
      .field("handle", as_handle(r.handle))
      .field("description", r.description)
      .field("flags", r.flags)
      .field("pattern_length", r.pattern_length)
      .field("elements", r.elements)
      .field("extra_codes", r.extra_codes)
      .end();
}

void describe(DebugFormatter& f, const DxfLayer& r) {
  f.record("DxfLayer")
      .field("name", r.name)
      .field("handle", as_handle(r.handle))
      .field("linetype", r.linetype)
      .field("color", r.color)
      .field("on", r.on)
      .field("flags", r.flags)
      .field("frozen", r.frozen)
      .field("locked", r.locked)
      .field("plottable", r.plottable)
      .field("lineweight", r.lineweight)
      .field("plot_style_handle", r.plot_style_handle)
      .field("material_handle", as_handle(r.material_handle))
      .field("true_color", r.true_color)
      .field("color_name", r.color_name)
      .field("transparency", r.transparency)
      .field("extra_codes", r.extra_codes)
      .end();
}

void describe(DebugFormatter& f, const DxfDimStyle& r) {
  f.record("DxfDimStyle")
      .field("name", r.name)
      .field("dimpost", r.dimpost)
      .field("dimapost", r.dimapost)
      .field("dimblk", r.dimblk)
      .field("dimblk1", r.dimblk1)
      .field("dimblk2", r.dimblk2)
      .field("text_style", r.text_style)
      .field("handle", as_handle(r.handle))
      .field("dimtxsty_handle", as_handle(r.dimtxsty_handle))
      .field("dimldrblk_handle", as_handle(r.dimldrblk_handle))
      .field("dimblk_handle", as_handle(r.dimblk_handle))
      .field("dimblk1_handle", as_handle(r.dimblk1_handle))
      .field("dimblk2_handle", as_handle(r.dimblk2_handle))
      .field("dimltype_handle", as_handle(r.dimltype_handle))
      .field("dimltex1_handle", as_handle(r.dimltex1_handle))
      .field("dimltex2_handle", as_handle(r.dimltex2_handle))
      .field("dimscale", r.dimscale)
      .field("dimasz", r.dimasz)
      .field("dimexo", r.dimexo)
      .field("dimdli", r.dimdli)
      .field("dimexe", r.dimexe)
      .field("dimrnd", r.dimrnd)
      .field("dimdle", r.dimdle)
      .field("dimtp", r.dimtp)
      .field("dimtm", r.dimtm)
      .field("dimfxl", r.dimfxl)
      .field("dimtxt", r.dimtxt)
      .field("dimcen", r.dimcen)
      .field("dimtsz", r.dimtsz)
      .field("dimaltf", r.dimaltf)
      .field("dimlfac", r.dimlfac)
      .field("dimtvp", r.dimtvp)
      .field("dimtfac", r.dimtfac)
      .field("dimgap", r.dimgap)
      .field("dimaltrnd", r.dimaltrnd)
      .field("dimjogang", r.dimjogang)
      .field("flags", r.flags)
      .field("dimtol", r.dimtol)
      .field("dimlim", r.dimlim)
      .field("dimtih", r.dimtih)
      .field("dimtoh", r.dimtoh)
      .field("dimse1", r.dimse1)
      .field("dimse2", r.dimse2)
      .field("dimtad", r.dimtad)
      .field("dimzin", r.dimzin)
      .field("dimazin", r.dimazin)
      .field("dimtfill", r.dimtfill)
      .field("dimarcsym", r.dimarcsym)
      .field("dimalt", r.dimalt)
      .field("dimaltd", r.dimaltd)
      .field("dimtofl", r.dimtofl)
      .field("dimsah", r.dimsah)
      .field("dimtix", r.dimtix)
      .field("dimsoxd", r.dimsoxd)
      .field("dimclrd", r.dimclrd)
      .field("dimclre", r.dimclre)
      .field("dimclrt", r.dimclrt)
      .field("dimadec", r.dimadec)
      .field("dimdec", r.dimdec)
      .field("dimtdec", r.dimtdec)
      .field("dimaltu", r.dimaltu)
      .field("dimalttd", r.dimalttd)
      .field("dimaunit", r.dimaunit)
      .field("dimfrac", r.dimfrac)
      .field("dimlunit", r.dimlunit)
      .field("dimtmove", r.dimtmove)
      .field("dimjust", r.dimjust)
      .field("dimsd1", r.dimsd1)
      .field("dimsd2", r.dimsd2)
      .field("dimtolj", r.dimtolj)
      .field("dimtzin", r.dimtzin)
      .field("dimaltz", r.dimaltz)
      .field("dimalttz", r.dimalttz)
      .field("dimupt", r.dimupt)
      .field("dimatfit", r.dimatfit)
      .field("dimfxlon", r.dimfxlon)
      .field("dimlwd", r.dimlwd)
      .field("dimlwe", r.dimlwe)
      .field("dimdsep", r.dimdsep)
      .field("extra_codes", r.extra_codes)
      .end();
}

void describe(DebugFormatter& f, const DictionaryEntry& r) {
  f.record("DictionaryEntry")
      .field("name", r.name)
      .field("handle", as_handle(r.handle))
      .end();
}

void describe(DebugFormatter& f, const MLineStyleElement& r) {
  f.record("MLineStyleElement")
      .field("linetype", r.linetype)
      .field("offset", r.offset)
      .field("color", r.color)
      .end();
}

void describe(DebugFormatter& f, const DxfObject::Dictionary& r) {
  f.record("Dictionary")
      .field("entries", r.entries)
      .field("hard_owner", r.hard_owner)
      .field("cloning", r.cloning)
      .end();
}

void describe(DebugFormatter& f, const DxfObject::Layout& r) {
  f.record("Layout")
      .field("name", r.name)
      .field("plot_config_file", r.plot_config_file)
      .field("plot_style_sheet", r.plot_style_sheet)
      .field("block_record_handle", as_handle(r.block_record_handle))
      .field("last_viewport_handle", as_handle(r.last_viewport_handle))
      .field("paper_width", r.paper_width)
      .field("paper_height", r.paper_height)
      .field("margin_left", r.margin_left)
      .field("margin_bottom", r.margin_bottom)
      .field("margin_right", r.margin_right)
      .field("margin_top", r.margin_top)
      .field("insertion_base", r.insertion_base)
      .field("limits_min", r.limits_min)
      .field("limits_max", r.limits_max)
      .field("extents_min", r.extents_min)
      .field("extents_max", r.extents_max)
      .field("tab_order", r.tab_order)
      .field("rotation", r.rotation)
      .field("paper_units", r.paper_units)
      .end();
}

void describe(DebugFormatter& f, const DxfObject::ImageDef& r) {
  f.record("ImageDef")
      .field("file_name", r.file_name)
      .field("image_size_u", r.image_size_u)
      .field("image_size_v", r.image_size_v)
      .field("pixel_size_u", r.pixel_size_u)
      .field("pixel_size_v", r.pixel_size_v)
      .field("class_version", r.class_version)
      .field("resolution_units", r.resolution_units)
      .field("is_loaded", r.is_loaded)
      .end();
}

void describe(DebugFormatter& f, const DxfObject::XRecord& r) {
  f.record("XRecord")
      .field("data", r.data)
      .field("cloning", r.cloning)
      .end();
}

void describe(DebugFormatter& f, const DxfObject::Generic& r) {
  f.record("Generic")
      .field("pairs", r.pairs)
      .end();
}

void describe(DebugFormatter& f, const DxfObject::SectionObject& r) {
  f.record("SectionObject")
      .field("pairs", r.pairs)
      .end();
}

void describe(DebugFormatter& f, const DxfObject::Group& r) {
  f.record("Group")
      .field("name", r.name)
      .field("description", r.description)
      .field("entity_handles", as_handle(r.entity_handles))
      .field("selectable", r.selectable)
      .end();
}

void describe(DebugFormatter& f, const DxfObject::MLineStyle& r) {
  f.record("MLineStyle")
      .field("name", r.name)
      .field("description", r.description)
      .field("elements", r.elements)
      .field("start_angle", r.start_angle)
      .field("end_angle", r.end_angle)
      .field("value_46", r.value_46)
      .field("flags", r.flags)
      .field("fill_color", r.fill_color)
      .field("value_74", r.value_74)
      .field("show_miters", r.show_miters)
      .field("value_72", r.value_72)
      .field("value_73", r.value_73)
      .end();
}

void describe(DebugFormatter& f, const DxfObject::MLeaderStyle& r) {
  f.record("MLeaderStyle")
      .field("name", r.name)
      .field("default_text", r.default_text)
      .field("leader_linetype_handle", as_handle(r.leader_linetype_handle))
      .field("arrow_head_handle", as_handle(r.arrow_head_handle))
      .field("text_style_handle", as_handle(r.text_style_handle))
      .field("first_segment_angle", r.first_segment_angle)
      .field("second_segment_angle", r.second_segment_angle)
      .field("value_42", r.value_42)
      .field("value_43", r.value_43)
      .field("value_44", r.value_44)
      .field("value_45", r.value_45)
      .field("value_46", r.value_46)
      .field("value_47", r.value_47)
      .field("value_140", r.value_140)
      .field("value_141", r.value_141)
      .field("scale", r.scale)
      .field("value_143", r.value_143)
      .field("max_leader_points", r.max_leader_points)
      .field("leader_line_color", r.leader_line_color)
      .field("leader_line_weight", r.leader_line_weight)
      .field("text_color", r.text_color)
      .field("block_content_color", r.block_content_color)
      .field("value_95", r.value_95)
      .field("content_type", r.content_type)
      .field("draw_mleader_order", r.draw_mleader_order)
      .field("draw_leader_order", r.draw_leader_order)
      .field("leader_line_type", r.leader_line_type)
      .field("text_left_attachment", r.text_left_attachment)
      .field("text_angle_type", r.text_angle_type)
      .field("text_alignment", r.text_alignment)
      .field("text_right_attachment", r.text_right_attachment)
      .field("enable_landing", r.enable_landing)
      .field("enable_dogleg", r.enable_dogleg)
      .field("enable_frame_text", r.enable_frame_text)
      .field("value_293", r.value_293)
      .end();
}

void describe(DebugFormatter& f, const DxfObject::VisualStyle& r) {
  f.record("VisualStyle")
      .field("description", r.description)
      .field("pairs", r.pairs)
      .field("face_opacity", r.face_opacity)
      .field("face_specular", r.face_specular)
      .field("edge_crease_angle", r.edge_crease_angle)
      .field("edge_opacity", r.edge_opacity)
      .field("brightness", r.brightness)
      .field("face_modifier", r.face_modifier)
      .field("edge_style", r.edge_style)
      .field("edge_modifiers", r.edge_modifiers)
      .field("style_type", r.style_type)
      .field("face_lighting_model", r.face_lighting_model)
      .field("face_lighting_quality", r.face_lighting_quality)
      .field("face_color_mode", r.face_color_mode)
      .field("edge_style_model", r.edge_style_model)
      .field("edge_width", r.edge_width)
      .field("edge_color", r.edge_color)
      .field("edge_isoline_count", r.edge_isoline_count)
      .field("shadow_type", r.shadow_type)
      .field("internal_use_only", r.internal_use_only)
      .end();
}

void describe(DebugFormatter& f, const DxfObject::Material& r) {
  f.record("Material")
      .field("name", r.name)
      .field("description", r.description)
      .field("pairs", r.pairs)
      .field("ambient_color_factor", r.ambient_color_factor)
      .field("diffuse_color_factor", r.diffuse_color_factor)
      .field("specular_gloss_factor", r.specular_gloss_factor)
      .field("specular_color_factor", r.specular_color_factor)
      .field("opacity", r.opacity)
      .field("refraction_index", r.refraction_index)
      .field("ambient_color_value", r.ambient_color_value)
      .field("diffuse_color_value", r.diffuse_color_value)
      .field("specular_color_value", r.specular_color_value)
      .field("ambient_color_method", r.ambient_color_method)
      .field("diffuse_color_method", r.diffuse_color_method)
      .field("specular_color_method", r.specular_color_method)
      .field("value_93", r.value_93)
      .field("value_290", r.value_290)
      .end();
}

void describe(DebugFormatter& f, const DxfObject::DimAssoc& r) {
  f.record("DimAssoc")
      .field("pairs", r.pairs)
      .field("dimension_handle", as_handle(r.dimension_handle))
      .field("associativity", r.associativity)
      .field("rotated_dimension_type", r.rotated_dimension_type)
      .field("trans_space", r.trans_space)
      .end();
}

void describe(DebugFormatter& f, const DxfObject::SunStudy& r) {
  f.record("SunStudy")
      .field("name", r.name)
      .field("description", r.description)
      .field("sheet_set_name", r.sheet_set_name)
      .field("sheet_subset_name", r.sheet_subset_name)
      .field("pairs", r.pairs)
      .field("spacing", r.spacing)
      .field("view_handle", as_handle(r.view_handle))
      .field("visual_style_handle", as_handle(r.visual_style_handle))
      .field("text_style_handle", as_handle(r.text_style_handle))
      .field("julian_day", r.julian_day)
      .field("output_type", r.output_type)
      .field("value_73", r.value_73)
      .field("shade_plot_type", r.shade_plot_type)
      .field("viewports_per_page", r.viewports_per_page)
      .field("viewport_rows", r.viewport_rows)
      .field("viewport_columns", r.viewport_columns)
      .field("flag_290", r.flag_290)
      .field("flag_291", r.flag_291)
      .field("flag_292", r.flag_292)
      .field("flag_293", r.flag_293)
      .field("flag_294", r.flag_294)
      .end();
}

void describe(DebugFormatter& f, const DxfObject::Field& r) {
  f.record("Field")
      .field("evaluator_id", r.evaluator_id)
      .field("field_code", r.field_code)
      .field("pairs", r.pairs)
      .end();
}

void describe(DebugFormatter& f, const DxfObject::TableStyle& r) {
  f.record("TableStyle")
      .field("description", r.description)
      .field("pairs", r.pairs)
      .field("horizontal_margin", r.horizontal_margin)
      .field("vertical_margin", r.vertical_margin)
      .field("flow_direction", r.flow_direction)
      .field("flags", r.flags)
      .end();
}

void describe(DebugFormatter& f, const DxfObject::RenderSettings& r) {
  f.record("RenderSettings")
      .field("name", r.name)
      .field("pairs", r.pairs)
      .end();
}

void describe(DebugFormatter& f, const DxfObject::NavisworksModelDef& r) {
  f.record("NavisworksModelDef")
      .field("file_path", r.file_path)
      .field("pairs", r.pairs)
      .end();
}

void describe(DebugFormatter& f, const DxfObject& r) {
  f.record("DxfObject")
      .field("object_type", r.object_type)
      .field("handle", as_handle(r.handle))
      .field("owner_handle", as_handle(r.owner_handle))
      .field("record", r.record)
      .field("raw_pairs", r.raw_pairs)
      .end();
}
}  // namespace tarsk
