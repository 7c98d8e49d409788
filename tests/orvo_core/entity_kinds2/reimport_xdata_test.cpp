#include <orvo/cad/entities/line.hpp>
#include <orvo/cad/entities/reimport_xdata.hpp>

#include <gtest/gtest.h>

#include <map>

namespace orvo::cad::entities {
namespace {

XDataValue str(std::string s) { return {1000, std::move(s)}; }
XDataValue i32(std::int32_t v) { return {1071, v}; }
XDataValue i16(std::int16_t v) { return {1070, v}; }
XDataValue real(double v) { return {1040, v}; }
XDataValue pt(double x, double y) { return {1010, kit::Vec3{x, y, 0}}; }

std::vector<XDataValue> array_record(std::string word, std::int32_t rows, std::int32_t cols, std::int32_t count,
                                     std::int32_t colour, std::int32_t path_count, std::size_t path_points) {
  std::vector<XDataValue> v{str(std::move(word)), i32(0), i32(rows), i32(cols), real(5), real(6), real(0), pt(1, 2),
                            i32(count), real(3.0), real(0), i16(1), str("Grid"), i32(colour), i32(path_count)};
  for (std::size_t i = 0; i < path_points; ++i) v.push_back(pt(double(i), 0));
  return v;
}

TEST(ReimportXdata, ArrayRecords) {
  const auto a = array_from_xdata(EntityId{5}, array_record("RECT", -3, 4, 0, 33521664, 0, 0));
  ASSERT_TRUE(a);
  EXPECT_EQ(a->rows, 1u);
  EXPECT_EQ(a->columns, 4u);
  EXPECT_EQ(a->count, 1u);
  EXPECT_EQ(a->base_point, (Point2{1, 2}));
  EXPECT_EQ(a->properties().layer, "Grid");
  EXPECT_EQ(a->properties().color, (EntityColor{ColorRgb{255, 128, 0}}));
  EXPECT_EQ(a->kind, ArrayKind::Rectangular);
  EXPECT_EQ(array_from_xdata(EntityId{5}, array_record("RECT", 1, 1, 1, 300, 0, 0))->properties().color,
            (EntityColor{ColorByLayer{}}));
  EXPECT_FALSE(array_from_xdata(EntityId{5}, array_record("RECTANGLE", 1, 1, 1, 1, 0, 0)));
  EXPECT_FALSE(array_from_xdata(EntityId{5}, array_record("PATH", 1, 1, 3, 1, 4, 3)));
  const auto path = array_from_xdata(EntityId{5}, array_record("PATH", 1, 1, 3, 1, 3, 3));
  ASSERT_TRUE(path);
  EXPECT_EQ(path->path.size(), 3u);
  auto wrong_kind = array_record("POLAR", 1, 1, 4, 1, 0, 0);
  wrong_kind[4] = i32(5);
  EXPECT_FALSE(array_from_xdata(EntityId{5}, wrong_kind));
  // Sizes beyond the item limit are refused, whatever the 32-bit values multiply to.
  EXPECT_FALSE(array_from_xdata(EntityId{5}, array_record("RECT", 2147483647, 2147483647, 1, 1, 0, 0)));
  EXPECT_FALSE(array_from_xdata(EntityId{5}, array_record("RECT", 1000, 1000, 1, 1, 0, 0)));
  EXPECT_FALSE(array_from_xdata(EntityId{5}, array_record("POLAR", 1, 1, 2000000000, 1, 0, 0)));
  EXPECT_TRUE(array_from_xdata(EntityId{5}, array_record("RECT", 100, 1000, 1, 1, 0, 0)));
}

TEST(ReimportXdata, CarriersTagsAndStripping) {
  std::map<EntityId, std::unique_ptr<Entity>> doc;
  auto plain = std::make_unique<Line>(EntityId{1}, 0.0, 0.0, 1.0, 0.0);
  auto empty_first = std::make_unique<Line>(EntityId{2}, 0.0, 0.0, 1.0, 0.0);
  empty_first->properties_mut().xdata = {{"ORVO_CAMERA", {}}, {"ORVO_CAMERA", {str("later")}}};
  auto camera = std::make_unique<Line>(EntityId{3}, 0.0, 0.0, 1.0, 0.0);
  camera->properties_mut().xdata = {{"orvo_camera", {str("case")}}, {"ORVO_CAMERA", {str("first")}},
                                    {"ORVO_CAMERA", {str("second")}}, {"OTHER", {i16(1)}}};
  doc.emplace(EntityId{1}, std::move(plain));
  doc.emplace(EntityId{2}, std::move(empty_first));
  doc.emplace(EntityId{3}, std::move(camera));
  auto it = doc.begin();
  const auto found = next_entity_with_app_xdata(it, doc.end(), kCameraApp);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->first, EntityId{3});
  EXPECT_EQ(found->second, (std::vector<XDataValue>{str("first")}));
  EXPECT_FALSE(next_entity_with_app_xdata(it, doc.end(), kCameraApp));

  auto& xdata = doc[EntityId{3}]->properties_mut().xdata;
  strip_app_xdata(xdata, kCameraApp);
  ASSERT_EQ(xdata.size(), 2u);
  EXPECT_EQ(xdata[0].app_name, "orvo_camera");
  EXPECT_EQ(xdata[1].app_name, "OTHER");

  Line tagged(EntityId{4}, 0, 0, 1, 0);
  tagged.properties_mut().xdata = {{"ORVO_ARRAY", {str("SRC"), i32(-4), i32(2), real(1.5)}}};
  const auto tag = read_array_tag(tagged);
  ASSERT_TRUE(tag);
  EXPECT_EQ(std::get<0>(*tag), "SRC");
  EXPECT_EQ(std::get<1>(*tag), 0);
  EXPECT_EQ(std::get<2>(*tag), 2);
  EXPECT_EQ(std::get<3>(*tag).size(), 1u);
  tagged.properties_mut().xdata = {{"ORVO_ARRAY", {str("SRC"), i16(1), i32(2)}}};
  EXPECT_FALSE(read_array_tag(tagged));
}

TEST(ReimportXdata, SourcesReturnToTheFirstItem) {
  Array a(EntityId{1}, ArrayKind::Rectangular);
  a.rows = 1;
  a.columns = 2;
  a.column_spacing = 10;
  std::vector<std::unique_ptr<Entity>> sources;
  auto line = std::make_unique<Line>(EntityId{2}, 10.0, 0.0, 11.0, 0.0);
  line->properties_mut().xdata = {{"ORVO_ARRAY", {str("SRC"), i32(0), i32(0)}}, {"KEEP", {i16(1)}}};
  sources.push_back(std::move(line));
  a.kind = ArrayKind::Polar;
  a.count = 4;
  a.base_point = {0, 0};
  set_source_entities(a, std::move(sources));
  ASSERT_EQ(a.sources.size(), 1u);
  EXPECT_EQ(a.sources[0]->properties().xdata.size(), 1u);
  EXPECT_EQ(a.sources[0]->properties().xdata[0].app_name, "KEEP");

  Array shifted(EntityId{3}, ArrayKind::Path);
  shifted.path = {{10, 0}, {20, 0}};
  shifted.count = 2;
  shifted.rotate_items = false;
  std::vector<std::unique_ptr<Entity>> more;
  more.push_back(std::make_unique<Line>(EntityId{4}, 10.0, 0.0, 12.0, 0.0));
  set_source_entities(shifted, std::move(more));
  EXPECT_EQ(shifted.sources[0]->bounds().min, (Point2{10, 0}));  // the first item is a zero move here
}

}  // namespace
}  // namespace orvo::cad::entities
