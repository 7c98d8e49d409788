#include <pilkor/reader/records.hpp>

#include <array>
#include <utility>

namespace pilkor::reader {
namespace {

using C = RecordCategory;
constexpr std::array<std::pair<std::string_view, RecordCategory>, 118> kCategories{{
    {"body", C::Topology}, {"lump", C::Topology}, {"face", C::Topology}, {"loop", C::Topology},
    {"edge", C::Topology}, {"coedge", C::Topology}, {"vertex", C::Topology}, {"shell", C::Topology},
    {"tloop", C::Topology}, {"void-face", C::Topology}, {"void-shell", C::Topology},
    {"wire", C::Wire}, {"path", C::Wire}, {"subshell", C::Wire},
    {"point", C::Placement}, {"transform", C::Placement},
    {"plane-surface", C::SurfaceGeometry}, {"cone-surface", C::SurfaceGeometry}, {"sphere-surface", C::SurfaceGeometry},
    {"torus-surface", C::SurfaceGeometry}, {"spline-surface", C::SurfaceGeometry}, {"offset-surface", C::SurfaceGeometry},
    {"blend-surface", C::SurfaceGeometry}, {"bl_sur-surface", C::SurfaceGeometry}, {"bldsur-surface", C::SurfaceGeometry},
    {"blendsf-surface", C::SurfaceGeometry}, {"chamfer-surface", C::SurfaceGeometry}, {"chmf-surface", C::SurfaceGeometry},
    {"sweep-surface", C::SurfaceGeometry}, {"loft-surface", C::SurfaceGeometry}, {"skin-surface", C::SurfaceGeometry},
    {"net-surface", C::SurfaceGeometry}, {"mesh-surface", C::SurfaceGeometry}, {"aplanar-surface", C::SurfaceGeometry},
    {"bs3-surface", C::SurfaceGeometry}, {"spl_sur-surface", C::SurfaceGeometry},
    {"straight-curve", C::CurveGeometry}, {"ellipse-curve", C::CurveGeometry}, {"intcurve-curve", C::CurveGeometry},
    {"bs3-curve", C::CurveGeometry}, {"bcurve-curve", C::CurveGeometry}, {"urb-curve", C::CurveGeometry},
    {"helix-curve", C::CurveGeometry}, {"composite-curve", C::CurveGeometry}, {"projected-curve", C::CurveGeometry},
    {"surfcur-curve", C::CurveGeometry}, {"silhouette-curve", C::CurveGeometry},
    {"pcurve", C::ParameterCurve},
    {"attribute", C::AttributeData}, {"id-attrib", C::AttributeData}, {"appl-attr", C::AttributeData},
    {"url-attrib", C::AttributeData}, {"int-attrib", C::AttributeData}, {"name-attrib", C::AttributeData},
    {"eval-attrib", C::AttributeData}, {"width-attrib", C::AttributeData}, {"owner-attrib", C::AttributeData},
    {"double-attrib", C::AttributeData}, {"string-attrib", C::AttributeData}, {"render-attrib", C::AttributeData},
    {"display-attrib", C::AttributeData}, {"generic-attrib", C::AttributeData}, {"material-attrib", C::AttributeData},
    {"linetype-attrib", C::AttributeData}, {"plotstyle-attrib", C::AttributeData}, {"extension-attrib", C::AttributeData},
    {"reference-attrib", C::AttributeData}, {"vertex-attribute", C::AttributeData},
    {"transparency-attrib", C::AttributeData}, {"color-adesk-attrib", C::AttributeData},
    {"layer-adesk-attrib", C::AttributeData}, {"attrib", C::AttributeData},
    {"variant", C::History}, {"history", C::History}, {"bulletin", C::History}, {"bbstream", C::History},
    {"rollback", C::History}, {"bulletin-board", C::History}, {"history-entity", C::History}, {"state", C::History},
    {"delta-state", C::History}, {"delta-state-with-undo", C::History},
    {"constraint", C::Constraint}, {"constraint-group", C::Constraint}, {"sketch", C::Constraint},
    {"sketch-entity", C::Constraint}, {"dimension", C::Constraint},
    {"annotation", C::Annotation}, {"annotation-plane", C::Annotation}, {"note", C::Annotation}, {"gtol", C::Annotation},
    {"leader", C::Annotation}, {"datum", C::Annotation}, {"tolerance", C::Annotation},
    {"law", C::Law}, {"law-curve", C::Law}, {"law-surface", C::Law}, {"law-spl-sur", C::Law},
    {"mass-property", C::Property}, {"area-property", C::Property}, {"inertia-property", C::Property},
    {"mesh-tess", C::Tessellation}, {"tessellation", C::Tessellation}, {"tri-stripe", C::Tessellation},
    {"render-tess", C::Tessellation},
    {"interface-entity", C::OtherKnown}, {"coedge-region", C::OtherKnown}, {"surface-region", C::OtherKnown},
    {"sheet-region", C::OtherKnown}, {"tcoedge", C::OtherKnown}, {"stitch", C::OtherKnown}, {"pattern", C::OtherKnown},
    {"feature", C::OtherKnown}, {"group", C::OtherKnown}, {"blend", C::OtherKnown}, {"partition", C::OtherKnown},
    {"asmheader", C::OtherKnown}, {"external-ref", C::OtherKnown},
}};

}  // namespace

RecordCategory classify_type_name(std::string_view name) {
  for (const auto& [n, c] : kCategories) {
    if (n == name) return c;
  }
  if (name.find("attrib") != std::string_view::npos) return RecordCategory::AttributeData;
  return RecordCategory::None;
}

}  // namespace pilkor::reader
