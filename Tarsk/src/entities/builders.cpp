// Record builders that compute members: the old-style polyline of a lightweight one, the
// dimension builders and the polyface face-record test.
#include <tarsk/entities/records.hpp>

#include <algorithm>

namespace tarsk {

bool Vertex::is_face_record() const {
  if (std::find(common.subclass_markers.begin(), common.subclass_markers.end(), "AcDbFaceRecord") !=
      common.subclass_markers.end()) {
    return true;
  }
  if ((flags & 128) == 0) return false;
  if ((flags & 64) == 0) return true;
  return std::any_of(face_indices.begin(), face_indices.end(), [](std::int16_t i) { return i != 0; });
}

Polyline Polyline::from_lwpolyline(const LwPolyline& source) {
  Polyline p;
  p.common = source.common;
  p.vertices.reserve(source.vertices.size());
  for (const LwVertex& lv : source.vertices) {
    Vertex v;
    v.location = Point3D{lv.x, lv.y, source.elevation};
    v.bulge = lv.bulge;
    v.start_width = lv.start_width;
    v.end_width = lv.end_width;
    p.vertices.push_back(std::move(v));
  }
  p.polyline_type = PolylineType::Polyline2D;
  p.closed = (source.flag & 1) != 0;
  p.ltype_generation = (source.flag & 128) != 0;
  p.start_width = source.const_width;
  p.end_width = source.const_width;
  p.elevation = source.elevation;
  p.thickness = source.thickness;
  return p;
}

Dimension::Dimension(Point3D arc_center_point, Point3D ext1, Point3D ext2, Point3D definition)
    : definition_point(definition),
      dimension_type(DimensionType::ArcLength),
      ext_line1_start(ext1),
      ext_line2_start(ext2),
      arc_center(arc_center_point) {}

Dimension Dimension::linear(Point3D definition, Point3D ext1, Point3D ext2) {
  Dimension d;
  d.dimension_type = DimensionType::Linear;
  d.definition_point = definition;
  d.ext_line1_start = ext1;
  d.ext_line2_start = ext2;
  return d;
}

Dimension Dimension::radius(Point3D center, Point3D chord) {
  Dimension d;
  d.dimension_type = DimensionType::Radius;
  d.definition_point = center;
  d.ext_line1_start = center;
  d.chord_point = chord;
  return d;
}

Dimension Dimension::diameter(Point3D definition, Point3D chord) {
  Dimension d;
  d.dimension_type = DimensionType::Diameter;
  d.definition_point = definition;
  d.chord_point = chord;
  return d;
}

}  // namespace tarsk
