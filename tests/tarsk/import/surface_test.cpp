// The surfaces of a modelling operation (extruded, revolved, swept, lofted) on the real drawing
// that has them: the operation's parameters read from its own subclass, and the record written
// back pair for pair.
#include <tarsk/entities/modeler.hpp>
#include <tarsk/reader/import.hpp>
#include <tarsk/writer/writer.hpp>

#include "../dxf_text.hpp"
#include "support/testdata.hpp"

#include <gtest/gtest.h>

namespace {

template <class R>
const R* first_of(const tarsk::DxfDocument& doc) {
  for (const auto& e : doc.entities) {
    if (const R* r = tarsk::entity_cast<R>(*e)) return r;
  }
  return nullptr;
}

TEST(SurfaceRecords, OperationParametersAndPairsComeBack) {
  TALVERN_REQUIRE_TESTDATA(path, "dxf/2004_Surface.dxf");
  auto read = tarsk::read_dxf_file(path);
  ASSERT_TRUE(read.has_value()) << read.error().to_string();
  const tarsk::DxfDocument& doc = read->document;

  const auto* extruded = first_of<tarsk::ExtrudedSurface>(doc);
  ASSERT_NE(extruded, nullptr);
  EXPECT_EQ(extruded->class_version, 35);
  EXPECT_EQ(extruded->sweep_vector, (tarsk::Point3D{0, 0, 200}));
  EXPECT_EQ(extruded->u_isolines, 6);
  EXPECT_EQ(extruded->version, 1);
  EXPECT_EQ(extruded->sweep_alignment, 0);
  EXPECT_TRUE(extruded->align_start);
  EXPECT_TRUE(extruded->sweep_transform_computed);
  EXPECT_FALSE(extruded->acis_data.empty());

  const auto* revolved = first_of<tarsk::RevolvedSurface>(doc);
  ASSERT_NE(revolved, nullptr);
  EXPECT_EQ(revolved->axis_direction, (tarsk::Point3D{0, 1, 0}));
  EXPECT_NEAR(revolved->axis_point.x, 1230.691451061304, 1e-9);
  EXPECT_NEAR(revolved->revolve_angle, 0.1929873338236447, 1e-15);

  const auto* swept = first_of<tarsk::SweptSurface>(doc);
  ASSERT_NE(swept, nullptr);
  EXPECT_EQ(swept->sweep_alignment, tarsk::SweepAlignment::AlignSweepEntity);
  EXPECT_TRUE(swept->base_point_set);
  EXPECT_TRUE(swept->path_transform_computed);

  const auto* lofted = first_of<tarsk::LoftedSurface>(doc);
  ASSERT_NE(lofted, nullptr);
  EXPECT_EQ(lofted->loft_normals, tarsk::LoftNormals::Ruled);
  EXPECT_NEAR(lofted->start_draft_angle, 1.570796326794896, 1e-15);
  EXPECT_TRUE(lofted->no_twist);
  EXPECT_TRUE(lofted->virtual_guide);
  EXPECT_FALSE(lofted->is_solid);

  // Written and read again (text and binary): the same records.
  for (auto format : {tarsk::writer::DxfFormat::Ascii, tarsk::writer::DxfFormat::Binary}) {
    auto again_read = tarsk::read_dxf_file(path);
    ASSERT_TRUE(again_read.has_value());
    tarsk::DxfDocument& copy = again_read->document;
    const auto written = tarsk::writer::write_dxf_bytes(copy, tarsk::DxfVersion::R2018, format);
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(written.bytes.data()),
                                              written.bytes.size());
    auto back = tarsk::read_dxf_bytes(bytes);
    ASSERT_TRUE(back.has_value());
    const auto* again = first_of<tarsk::LoftedSurface>(back->document);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->acis_data, lofted->acis_data);
    EXPECT_EQ(again->raw_modeler_data.size(), lofted->raw_modeler_data.size());
    EXPECT_EQ(again->no_twist, lofted->no_twist);
    if (format == tarsk::writer::DxfFormat::Ascii) {
      EXPECT_EQ(*again, *lofted);
      EXPECT_EQ(*first_of<tarsk::ExtrudedSurface>(back->document), *extruded);
    }
  }
}

// A NURBS surface's net: a point ends with its z (a missing x or y is 0); knots and weights in
// file order; written back from its pairs.
TEST(SurfaceRecords, NurbsSurfaceNetKnotsAndWeights) {
  const std::string text = tarsk_test::section(
      "ENTITIES", tarsk_test::dxf({{0, "NURBSURFACE"}, {5, "77"}, {100, "AcDbModelerGeometry"}, {70, "1"},
                                   {1, "acis line"}, {100, "AcDbSurface"}, {71, "4"}, {72, "5"},
                                   {100, "AcDbNurbSurface"}, {170, "2"}, {171, "1"}, {172, "2"}, {173, "1"},
                                   {292, "1"}, {40, "0"}, {40, "1"}, {41, "0.5"}, {42, "2"}, {10, "1"}, {20, "2"},
                                   {30, "3"}, {10, "4"}, {30, "6"}, {10, "9"}, {20, "9"}}));
  auto read = tarsk::parse_dxf_text(text);
  ASSERT_TRUE(read.has_value());
  const auto* s = first_of<tarsk::NurbSurface>(read->document);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->control_points, (std::vector<tarsk::Point3D>{{1, 2, 3}, {4, 0, 6}}));
  EXPECT_EQ(s->u_knots, (std::vector<double>{0, 1}));
  EXPECT_EQ(s->v_knots, (std::vector<double>{0.5}));
  EXPECT_EQ(s->weights, (std::vector<double>{2}));
  EXPECT_EQ(s->u_degree, 2);
  EXPECT_EQ(s->v_count, 1);
  EXPECT_EQ(s->u_isolines, 4);
  EXPECT_TRUE(s->rational);
  EXPECT_EQ(s->acis_data, (std::vector<std::string>{"acis line"}));
  ASSERT_TRUE(tarsk::bounds_of(*s).has_value());
  EXPECT_EQ(tarsk::bounds_of(*s)->max, (tarsk::Point3D{4, 2, 6}));
  const tarsk::NurbSurface original = *s;
  const auto written = tarsk::writer::write_dxf_bytes(read->document, tarsk::DxfVersion::R2018,
                                                      tarsk::writer::DxfFormat::Ascii);
  auto back = tarsk::parse_dxf_text(written.bytes);
  ASSERT_TRUE(back.has_value());
  const auto* again = first_of<tarsk::NurbSurface>(back->document);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->raw_modeler_data, original.raw_modeler_data);
  EXPECT_EQ(again->control_points, original.control_points);
}

}  // namespace
