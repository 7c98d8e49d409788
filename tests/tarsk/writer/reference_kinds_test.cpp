// Records of outside content, viewing, geography and centre marks: written for every version
// that has them, read back with their values, left out and counted where a version lacks them.
#include <tarsk/reader/document_reader.hpp>
#include <tarsk/reader/import.hpp>
#include <tarsk/writer/writer.hpp>

#include "reference_drawing.hpp"
#include "writer_support.hpp"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <numbers>
#include <string>

namespace {

using namespace tarsk;
using namespace tarsk::writer;
using tarsk_writer_test::count_types;
using tarsk_writer_test::near;
using tarsk_writer_test::pairs_of;
using tarsk_writer_test::reference_drawing;

template <class R>
const R* find_kind(const DxfDocument& doc) {
  for (const DxfEntityBox& e : doc.entities) {
    if (const R* r = entity_cast<R>(*e)) return r;
  }
  return nullptr;
}

// Which kinds each version keeps; versions before a kind get its stand-in (points, lines,
// outlines), and kinds with nothing to draw are counted as left out.
TEST(ReferenceKinds, WrittenFromTheVersionThatHasThem) {
  struct Case {
    DxfVersion version;
    std::vector<std::string> kept;
    std::vector<std::string> dropped;
  };
  const std::array cases{
      Case{DxfVersion::R2000, {"OLEFRAME", "WIPEOUT"}, {"SUN", "GEODATA"}},
      Case{DxfVersion::R2007, {"OLEFRAME", "WIPEOUT", "SUN", "CAMERA", "GEODATA", "SECTIONOBJECT"}, {}},
      Case{DxfVersion::R2010,
           {"OLEFRAME", "WIPEOUT", "SUN", "CAMERA", "GEODATA", "SECTIONOBJECT", "GEOPOSITIONMARKER"}, {}},
      Case{DxfVersion::R2018,
           {"OLEFRAME", "WIPEOUT", "SUN", "CAMERA", "GEODATA", "SECTIONOBJECT", "GEOPOSITIONMARKER",
            "COORDINATIONMODEL", "NAVISWORKSMODEL", "CENTERLINE", "CENTERMARK"},
           {}},
  };
  for (const Case& c : cases) {
    for (DxfFormat format : {DxfFormat::Ascii, DxfFormat::Binary}) {
      SCOPED_TRACE(std::string(acadver_of(c.version)) + (format == DxfFormat::Binary ? " binary" : " ascii"));
      DxfDocument doc = reference_drawing();
      const WrittenDxf written = write_dxf_bytes(doc, c.version, format);
      std::map<std::string, std::uint64_t> dropped;
      for (const std::string& name : c.dropped) ++dropped[name];
      EXPECT_EQ(written.report.dropped, dropped);
      auto back = format == DxfFormat::Ascii
                      ? read_dxf_text(written.bytes)
                      : read_binary_dxf(std::span(reinterpret_cast<const std::uint8_t*>(written.bytes.data()),
                                                  written.bytes.size()));
      ASSERT_TRUE(back) << back.error().to_string();
      EXPECT_EQ(back->section_errors, 0u);
      std::map<std::string, std::size_t> expected;
      for (const std::string& name : c.kept) ++expected[name];
      for (const auto& [name, n] : written.report.produced) expected[name] += n;
      EXPECT_EQ(count_types(back->document), expected);
    }
  }
}

TEST(ReferenceKinds, ValuesSurviveTheRoundTrip) {
  DxfDocument doc = reference_drawing();
  const WrittenDxf written = write_dxf_bytes(doc, DxfVersion::R2018, DxfFormat::Ascii);
  auto back = read_dxf_text(written.bytes);
  ASSERT_TRUE(back);
  const DxfDocument& d = back->document;
  const Sun* sun = find_kind<Sun>(d);
  const Camera* camera = find_kind<Camera>(d);
  const OleFrame* ole = find_kind<OleFrame>(d);
  const GeoPositionMarker* marker = find_kind<GeoPositionMarker>(d);
  const CoordinationModel* model = find_kind<CoordinationModel>(d);
  const NavisworksModel* navis = find_kind<NavisworksModel>(d);
  const Centerline* centerline = find_kind<Centerline>(d);
  const CenterMark* mark = find_kind<CenterMark>(d);
  const GeoData* geo = find_kind<GeoData>(d);
  ASSERT_TRUE(sun && camera && ole && marker && model && navis && centerline && mark && geo);
  EXPECT_EQ(sun->julian_day, 2460000);
  EXPECT_EQ(sun->time, 3600);
  EXPECT_TRUE(near(sun->intensity, 2.5));
  EXPECT_EQ(camera->name, "Front");
  EXPECT_TRUE(near(camera->target, Point3D{4.0, 5.0, 6.0}));
  EXPECT_EQ(camera->projection, CameraProjection::Orthographic);
  EXPECT_EQ(ole->binary_data, std::vector<std::string>{"DEADBEEF"});
  EXPECT_EQ(ole->ole_version, 2);
  EXPECT_TRUE(near(marker->radius, 2.0));
  EXPECT_TRUE(near(marker->landing_gap, 0.5));
  EXPECT_EQ(marker->notes, "Pin");
  EXPECT_TRUE(near(model->rotation, std::numbers::pi / 2.0));
  EXPECT_TRUE(near(model->transform_matrix[3], 9.0));
  EXPECT_EQ(navis->file_path, "site.nwd");
  EXPECT_TRUE(navis->file_found);
  EXPECT_TRUE(near(navis->scale_y, 2.0));
  EXPECT_TRUE(near(centerline->end_point, Point3D{0.0, 10.0, 0.0}));
  EXPECT_TRUE(near(centerline->cross_gap, 2.0));
  EXPECT_TRUE(near(mark->rotation, std::numbers::pi / 6.0));
  EXPECT_EQ(geo->coordinate_type, GeoCoordinateType::Geographic);
  EXPECT_TRUE(near(geo->design_point, Point3D{100.0, 200.0, 0.0}));
  // Only whole faces are written: the seventh index has no face.
  EXPECT_EQ(geo->face_indices, (std::vector<std::int32_t>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(geo->dest_mesh_points.size(), 1u);
}

// An image is nothing without the definition object naming its picture: with no objects to
// write, its frame is written instead of a record pointing at one the file does not hold.
TEST(ReferenceKinds, ImageWithoutItsDefinitionKeepsItsFrame) {
  DxfDocument doc;
  Image image;
  image.image_def_handle = 0x2A;
  image.u_vector = {1.0, 0.0, 0.0};
  image.v_vector = {0.0, 1.0, 0.0};
  image.image_size_u = 640.0;
  image.image_size_v = 480.0;
  doc.entities.push_back(make_entity(image));
  const WrittenDxf written = write_dxf_bytes(doc, DxfVersion::R2018, DxfFormat::Ascii);
  EXPECT_EQ(written.report.converted.at("IMAGE"), 1u);
  for (const auto& [code, value] : pairs_of(written.bytes)) EXPECT_NE(value, "IMAGE");
  auto back = read_dxf_text(written.bytes);
  ASSERT_TRUE(back);
  const Polyline* frame = find_kind<Polyline>(back->document);
  ASSERT_TRUE(frame);
  EXPECT_TRUE(frame->closed);
  ASSERT_EQ(frame->vertices.size(), 4u);
  EXPECT_TRUE(near(frame->vertices[2].location, Point3D{640.0, 480.0, 0.0}));
}

// R12 keeps what it can draw: a centre line as its LINE, a centre mark as its two crossing
// arms, a model reference as a POINT; a sun, OLE frame and geographic data are counted.
TEST(ReferenceKinds, R12StandIns) {
  DxfDocument doc = reference_drawing();
  const WrittenDxf written = write_dxf_bytes(doc, DxfVersion::R12, DxfFormat::Ascii);
  for (const char* name : {"SUN", "OLEFRAME", "GEODATA"}) EXPECT_EQ(written.report.dropped.at(name), 1u) << name;
  EXPECT_EQ(written.report.converted.at("CENTERMARK"), 1u);
  auto back = read_dxf_text(written.bytes);
  ASSERT_TRUE(back);
  std::vector<const Line*> lines;
  for (const DxfEntityBox& e : back->document.entities) {
    if (const Line* l = entity_cast<Line>(*e)) lines.push_back(l);
  }
  ASSERT_EQ(lines.size(), 3u);   // the centre line, then the mark's two arms
  EXPECT_TRUE(near(lines[0]->end, Point3D{0.0, 10.0, 0.0}));
  const double c = std::cos(std::numbers::pi / 6.0);
  const double s = std::sin(std::numbers::pi / 6.0);
  EXPECT_TRUE(near(lines[1]->end, Point3D{3.0 + c, 3.0 + s, 0.0}));
  EXPECT_TRUE(near(lines[2]->end, Point3D{3.0 - s, 3.0 + c, 0.0}));
}

}  // namespace
