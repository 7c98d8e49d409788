// Record builders that compute members, and the binary sentinel test.
#include <tarsk/entities/records.hpp>
#include <tarsk/reader/binary_source.hpp>

#include <gtest/gtest.h>

#include <string_view>

namespace {

using tarsk::Point3D;

TEST(PolylineFromLwPolyline, CopiesHeaderWidthsAndElevation) {
  tarsk::LwPolyline lw;
  lw.common.layer = "WALLS";
  lw.common.handle = 0x2A;
  lw.flag = 129;
  lw.const_width = 0.5;
  lw.elevation = 2.0;
  lw.thickness = 3.0;
  lw.vertices = {{1, 2, 0.25, 0.1, 0.2, 7}, {3, 4, 0.0, 0.3, 0.4, std::nullopt}};
  const tarsk::Polyline p = tarsk::Polyline::from_lwpolyline(lw);
  EXPECT_EQ(p.common, lw.common);
  EXPECT_TRUE(p.closed);
  EXPECT_TRUE(p.ltype_generation);
  EXPECT_EQ(p.start_width, 0.5);
  EXPECT_EQ(p.end_width, 0.5);
  EXPECT_EQ(p.elevation, 2.0);
  EXPECT_EQ(p.thickness, 3.0);
  ASSERT_EQ(p.vertices.size(), 2u);
  EXPECT_EQ(p.vertices[0].location, (Point3D{1, 2, 2}));
  EXPECT_EQ(p.vertices[0].bulge, 0.25);
  EXPECT_EQ(p.vertices[1].start_width, 0.3);
  EXPECT_EQ(p.vertices[1].end_width, 0.4);
  EXPECT_EQ(p.vertices[1].common.layer, "0");
  EXPECT_EQ(p.vertices[1].common.handle, 0u);
  lw.flag = 128;
  const tarsk::Polyline open = tarsk::Polyline::from_lwpolyline(lw);
  EXPECT_FALSE(open.closed);
  EXPECT_TRUE(open.ltype_generation);
}

TEST(VertexIsFaceRecord, FlagsIndicesAndMarker) {
  const struct { std::int16_t flags; std::array<std::int16_t, 4> indices; const char* marker; bool face; } cases[] = {
      {128, {0, 0, 0, 0}, nullptr, true},          {192, {0, 0, 0, 0}, nullptr, false},
      {192, {1, 2, 3, 0}, nullptr, true},          {0, {0, 0, 0, 0}, "AcDbFaceRecord", true},
      {0, {0, 0, 0, 0}, "acdbfacerecord", false},  {64, {1, 0, 0, 0}, nullptr, false},
  };
  for (const auto& c : cases) {
    tarsk::Vertex v;
    v.flags = c.flags;
    v.face_indices = c.indices;
    if (c.marker) v.common.subclass_markers.push_back(c.marker);
    EXPECT_EQ(v.is_face_record(), c.face) << c.flags << (c.marker ? c.marker : "");
  }
}

TEST(DimensionBuilders, PointsGoWhereTheKindNeedsThem) {
  const Point3D a{1, 0, 0}, b{2, 0, 0}, c{3, 0, 0}, d{4, 0, 0};
  const tarsk::Dimension linear = tarsk::Dimension::linear(a, b, c);
  EXPECT_EQ(linear.dimension_type, tarsk::DimensionType::Linear);
  EXPECT_EQ(linear.definition_point, a);
  EXPECT_EQ(linear.ext_line1_start, b);
  EXPECT_EQ(linear.ext_line2_start, c);
  const tarsk::Dimension radius = tarsk::Dimension::radius(a, b);
  EXPECT_EQ(radius.dimension_type, tarsk::DimensionType::Radius);
  EXPECT_EQ(radius.definition_point, a);
  EXPECT_EQ(radius.ext_line1_start, a);
  EXPECT_EQ(radius.chord_point, b);
  const tarsk::Dimension diameter = tarsk::Dimension::diameter(a, b);
  EXPECT_EQ(diameter.dimension_type, tarsk::DimensionType::Diameter);
  EXPECT_EQ(diameter.ext_line1_start, (Point3D{}));
  EXPECT_EQ(diameter.chord_point, b);
  const tarsk::Dimension arc(a, b, c, d);
  EXPECT_EQ(arc.dimension_type, tarsk::DimensionType::ArcLength);
  EXPECT_EQ(arc.arc_center, a);
  EXPECT_EQ(arc.definition_point, d);
  for (const tarsk::Dimension* dim : {&linear, &radius, &diameter, &arc}) {
    EXPECT_EQ(dim->style_name, "STANDARD");
    EXPECT_EQ(dim->jog_angle, 0.7853981633974483);
    EXPECT_TRUE(dim->block_name.empty());
    EXPECT_EQ(dim->common.layer, "0");
  }
}

TEST(MeshNew, TakesVerticesAndFaces) {
  const tarsk::Mesh mesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {tarsk::MeshFace{{0, 1, 2}}});
  EXPECT_EQ(mesh.version, 2);
  EXPECT_EQ(mesh.vertices.size(), 3u);
  EXPECT_EQ(mesh.faces.size(), 1u);
  EXPECT_TRUE(mesh.edges.empty());
}

TEST(IsBinaryDxf, SentinelMustBeWhole) {
  const std::string_view sentinel("AutoCAD Binary DXF\r\n\x1a\0", 22);
  auto bytes = [](std::string_view s) {
    return std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
  };
  EXPECT_TRUE(tarsk::is_binary_dxf(bytes(sentinel)));
  EXPECT_FALSE(tarsk::is_binary_dxf(bytes(sentinel.substr(0, 10))));
  EXPECT_FALSE(tarsk::is_binary_dxf(bytes("  0\nSECTION\n  2\nHEADER\n  0\nENDSEC\n")));
  EXPECT_FALSE(tarsk::is_binary_dxf(bytes(sentinel.substr(0, 21))));
}

}  // namespace
