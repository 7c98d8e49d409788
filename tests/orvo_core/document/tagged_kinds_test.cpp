// Cameras, point clouds and centre marks that a DXF file carried as tagged stand-in entities.
#include <orvo/core/document/tagged_kinds.hpp>

#include <orvo/cad/dxf/import/import.hpp>
#include <orvo/cad/entities/camera.hpp>
#include <orvo/cad/entities/center_mark.hpp>
#include <orvo/cad/entities/line.hpp>
#include <orvo/cad/entities/pointcloud.hpp>
#include <orvo/cad/entities/region.hpp>
#include <orvo/cad/entities/array.hpp>
#include <orvo/core/document/document.hpp>

#include <support/temp_dir.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>

namespace orvo::core::document {
namespace {

namespace ent = cad::entities;
using ent::XDataValue;

XDataValue str(std::string s) { return {1000, std::move(s)}; }
XDataValue pt(double x, double y, double z) { return {1010, kit::Vec3{x, y, z}}; }
XDataValue real(double v) { return {1040, v}; }
XDataValue i16(std::int16_t v) { return {1070, v}; }
XDataValue i32(std::int32_t v) { return {1071, v}; }

class TaggedKinds : public ::testing::Test {
 protected:
  ent::EntityId carrier(std::string app, std::vector<XDataValue> values, std::string layer = "0") {
    auto line = std::make_unique<ent::Line>(doc.next_entity_id(), 0, 0, 1, 1);
    line->properties_mut().layer = std::move(layer);
    line->properties_mut().xdata.push_back({"OTHER", {i16(1)}});
    line->properties_mut().xdata.push_back({std::move(app), std::move(values)});
    const ent::EntityId id = line->id();
    doc.add_entity(std::move(line));
    return id;
  }
  template <class T>
  std::vector<const T*> all() const {
    std::vector<const T*> out;
    for (const auto& [id, e] : doc.entities()) {
      if (const auto* t = ent::entity_cast<T>(*e)) out.push_back(t);
    }
    return out;
  }
  bool has_app(ent::EntityId id, std::string_view app) const {
    const ent::Entity* e = doc.entity(id);
    if (!e) return false;
    for (const auto& g : e->properties().xdata) {
      if (g.app_name == app) return true;
    }
    return false;
  }
  Document doc{"tagged"};
};

TEST_F(TaggedKinds, CamerasReplaceTheirCarriers) {
  const ent::EntityId good = carrier("ORVO_CAMERA",
                                     {str("Front"), pt(0, -10, 2), pt(0, 0, 0), real(35), i16(1), real(0.5), i16(0),
                                      real(99)},
                                     "Cams");
  const ent::EntityId bad = carrier("ORVO_CAMERA", {str("Short"), pt(0, 0, 0)});
  const ent::EntityId other_case = carrier("orvo_camera", {str("Lower"), pt(0, 0, 0)});
  EXPECT_EQ(rebuild_cameras(doc), 1u);
  EXPECT_EQ(doc.entity(good), nullptr);
  const auto cams = all<ent::Camera>();
  ASSERT_EQ(cams.size(), 1u);
  const ent::Camera& c = *cams[0];
  EXPECT_EQ(c.name, "Front");
  EXPECT_DOUBLE_EQ(c.lens_length, 35);
  EXPECT_EQ(c.front_clip, std::optional<double>(0.5));
  EXPECT_FALSE(c.back_clip.has_value());
  EXPECT_EQ(c.properties().layer, "Cams");
  ASSERT_EQ(c.properties().xdata.size(), 1u);  // the foreign block stays, the marker goes
  EXPECT_EQ(c.properties().xdata[0].app_name, "OTHER");
  // A record that does not fit leaves its carrier without the marker; other case is not a marker.
  ASSERT_NE(doc.entity(bad), nullptr);
  EXPECT_FALSE(has_app(bad, "ORVO_CAMERA"));
  EXPECT_TRUE(has_app(other_case, "orvo_camera"));
}

TEST_F(TaggedKinds, PointCloudsLoadTheirFileOrKeepTheCarrier) {
  // A LAS 1.2 file of two points at scale 1.
  std::vector<std::uint8_t> las(227, 0);
  const auto put = [&](std::size_t off, auto v) { std::memcpy(las.data() + off, &v, sizeof(v)); };
  std::memcpy(las.data(), "LASF", 4);
  las[24] = 1;
  las[25] = 2;
  put(94, std::uint16_t{227});
  put(96, std::uint32_t{227});
  las[104] = 0;
  put(105, std::uint16_t{20});
  put(107, std::uint32_t{2});
  for (std::size_t off : {131u, 139u, 147u}) put(off, 1.0);
  for (const std::int32_t x : {0, 10}) {
    std::vector<std::uint8_t> rec(20, 0);
    std::memcpy(rec.data(), &x, 4);
    std::memcpy(rec.data() + 4, &x, 4);
    las.insert(las.end(), rec.begin(), rec.end());
  }
  talvern::test::TempDir dir;
  const auto path = dir.path() / "scan.las";
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(las.data()), std::streamsize(las.size()));

  const double nan = std::numeric_limits<double>::quiet_NaN();
  carrier("ORVO_POINTCLOUD", {str(path.string()), pt(100, 0, 0), real(1), real(0), real(7), i16(1), i16(1), real(8),
                              real(nan), real(2), real(6)});
  const ent::EntityId missing =
      carrier("ORVO_POINTCLOUD", {str((dir.path() / "absent.las").string()), pt(0, 0, 0), real(1), real(0), real(1), i16(0)});
  EXPECT_EQ(rebuild_point_clouds(doc), 1u);
  const auto clouds = all<ent::PointCloud>();
  ASSERT_EQ(clouds.size(), 1u);
  const ent::PointCloud& pc = *clouds[0];
  EXPECT_EQ(pc.density, 1.0);  // clamped
  EXPECT_TRUE(pc.mirrored);
  ASSERT_TRUE(pc.crop.has_value());
  EXPECT_EQ(pc.crop->min_x, 2);
  EXPECT_EQ(pc.crop->max_x, 8);
  EXPECT_EQ(pc.crop->min_y, 6);  // the NaN corner loses
  EXPECT_EQ(pc.crop->max_y, 6);
  EXPECT_TRUE(pc.cached_box.has_value());
  ASSERT_NE(doc.entity(missing), nullptr);
  EXPECT_FALSE(has_app(missing, "ORVO_POINTCLOUD"));
}

TEST_F(TaggedKinds, CentreMarksGatherTheirGroup) {
  doc.settings.centerltscale = 0;
  const ent::EntityId main = carrier("ORVO_CENTERMARK",
                                     {str("k1"), i16(0), pt(5, 5, 0), real(2), real(1.5), real(0.25), i16(0), real(3),
                                      real(0)},
                                     "Marks");
  const ent::EntityId arm = carrier("ORVO_CENTERMARK", {str("k1"), i16(1)});
  const ent::EntityId zero_a = carrier("ORVO_CENTERMARK", {str("k2"), i16(0), pt(0, 0, 0), real(0), real(1), real(0), i16(1)});
  const ent::EntityId zero_b = carrier("ORVO_CENTERMARK", {str("k2"), i16(1)});
  const ent::EntityId headless = carrier("ORVO_CENTERMARK", {i16(0)});
  EXPECT_EQ(rebuild_center_marks(doc), 1u);
  EXPECT_EQ(doc.entity(main), nullptr);
  EXPECT_EQ(doc.entity(arm), nullptr);
  const auto marks = all<ent::CenterMark>();
  ASSERT_EQ(marks.size(), 1u);
  const ent::CenterMark& m = *marks[0];
  EXPECT_EQ(m.center, (kit::Vec2{5, 5}));
  EXPECT_DOUBLE_EQ(m.size, 2);
  EXPECT_DOUBLE_EQ(m.extension, 1.5);
  EXPECT_DOUBLE_EQ(m.rotation, 0.25);
  EXPECT_FALSE(m.show_extension_lines);
  EXPECT_DOUBLE_EQ(m.pattern_scale, 1.0);  // a real where the name goes: no name, and scale 0 is not used
  EXPECT_EQ(m.properties().linetype, "");
  EXPECT_EQ(m.properties().layer, "Marks");
  // Radius 0 fails the whole group; a block without its header is left alone.
  for (const ent::EntityId id : {zero_a, zero_b}) {
    ASSERT_NE(doc.entity(id), nullptr);
    EXPECT_FALSE(has_app(id, "ORVO_CENTERMARK"));
  }
  EXPECT_TRUE(has_app(headless, "ORVO_CENTERMARK"));
}

TEST_F(TaggedKinds, ArraysGatherTheirSourcesInOrder) {
  // Header (key, copy index, source index), then on one member the array record: a 1 x 3
  // rectangular array spaced 5 apart.
  const std::vector<XDataValue> record{str("RECT"), i32(0), i32(1), i32(3), real(0), real(5), real(0), pt(0, 0, 0),
                                       i32(3), real(0), real(0), i16(0), str("Grid"), i32(1), i32(0)};
  std::vector<XDataValue> with_record{str("a"), i32(0), i32(2)};
  with_record.insert(with_record.end(), record.begin(), record.end());
  const ent::EntityId second = carrier("ORVO_ARRAY", with_record);
  const ent::EntityId first = carrier("ORVO_ARRAY", {str("a"), i32(0), i32(0)});
  doc.entity_mut(first)->properties_mut().handle = "1F";
  const ent::EntityId copy = carrier("ORVO_ARRAY", {str("a"), i32(1), i32(0)});
  const ent::EntityId lonely = carrier("ORVO_ARRAY", {str("b"), i32(1), i32(0)});  // no source, no record
  EXPECT_EQ(rebuild_arrays(doc), 1u);
  for (const ent::EntityId id : {first, second, copy}) EXPECT_EQ(doc.entity(id), nullptr);
  const auto arrays = all<ent::Array>();
  ASSERT_EQ(arrays.size(), 1u);
  EXPECT_EQ(arrays[0]->sources.size(), 2u);
  EXPECT_EQ(arrays[0]->properties().handle, "1F");  // the handle of source 0
  EXPECT_EQ(arrays[0]->properties().layer, "Grid");
  for (const auto& src : arrays[0]->sources) EXPECT_TRUE(src->properties().xdata.size() == 1u);
  ASSERT_NE(doc.entity(lonely), nullptr);
  EXPECT_FALSE(has_app(lonely, "ORVO_ARRAY"));
}

TEST_F(TaggedKinds, RegionsWithHolesAndBrokenRecords) {
  const ent::EntityId holed = carrier("ORVO_REGION", {str("r"), i16(0), real(0), real(0), real(10), real(0), real(10),
                                                      real(10), real(0), real(10), i32(1), i32(4), real(2), real(2),
                                                      real(4), real(2), real(4), real(4), real(2), real(4)});
  const ent::EntityId broken = carrier("ORVO_REGION", {str("r"), i16(0), real(0), real(0), real(10), real(0)});
  EXPECT_EQ(rebuild_regions(doc), 1u);
  EXPECT_EQ(doc.entity(holed), nullptr);
  const auto regions = all<ent::Region>();
  ASSERT_EQ(regions.size(), 1u);
  EXPECT_NEAR(regions[0]->area(), 96.0, 1e-9);
  ASSERT_NE(doc.entity(broken), nullptr);
  EXPECT_FALSE(has_app(broken, "ORVO_REGION"));
}

// A solid group without a part-0 member fails; a member of an array is left to the array pass.
TEST_F(TaggedKinds, SolidGroupsNeedTheirBaseMember) {
  const ent::EntityId partless = carrier("ORVO_SOLID", {str("s"), i32(1), str("recipe")});
  const ent::EntityId in_array = carrier("ORVO_SOLID", {str("t"), i32(0), str("recipe")});
  doc.entity_mut(in_array)->properties_mut().xdata.push_back({"ORVO_ARRAY", {str("a"), i32(0), i32(0)}});
  EXPECT_EQ(rebuild_model_solids(doc), 0u);
  ASSERT_NE(doc.entity(partless), nullptr);
  EXPECT_FALSE(has_app(partless, "ORVO_SOLID"));
  EXPECT_TRUE(has_app(in_array, "ORVO_SOLID"));
}

// The DXF import runs the passes: a line carrying a camera record opens as a camera.
TEST(TaggedKindsImport, DxfCarriersOpenAsTheirKinds) {
  talvern::test::TempDir dir;
  const auto path = dir.path() / "camera.dxf";
  std::ofstream(path) << "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n"
                         "1001\nORVO_CAMERA\n1000\nFront\n1010\n0\n1020\n-10\n1030\n2\n1010\n0\n1020\n0\n1030\n0\n"
                         "1040\n35\n1070\n0\n1040\n0\n1070\n0\n1040\n0\n0\nENDSEC\n0\nEOF\n";
  auto imported = cad::dxf::import::import_dxf(path.string(), {});
  ASSERT_TRUE(imported.has_value());
  const Document& doc = imported->document;
  ASSERT_EQ(doc.entities().size(), 1u);
  const auto* camera = ent::entity_cast<ent::Camera>(*doc.entities().begin()->second);
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->name, "Front");
  EXPECT_DOUBLE_EQ(camera->lens_length, 35);
}

}  // namespace
}  // namespace orvo::core::document
