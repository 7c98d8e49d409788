// POINTCLOUD and POINTCLOUDEX through the text and binary readers: their own UCS axes (never an
// extrusion), the handles they name, and the cropping records of POINTCLOUDEX.
#include <tarsk/reader/import.hpp>

#include "../binary/binary_text.hpp"
#include "../dxf_text.hpp"

#include <gtest/gtest.h>

namespace {

using tarsk_test::dxf;
using tarsk_test::section;

template <class R>
std::vector<R> read_one(tarsk_test::PairList pairs) {
  const std::string text = section("ENTITIES", dxf(pairs));
  std::vector<tarsk::DxfResult<tarsk::LenientReadResult>> reads;
  reads.push_back(tarsk::parse_dxf_text(text));
  reads.push_back(tarsk::read_dxf_in_memory(text));
  reads.push_back(tarsk::read_binary_dxf(tarsk_test::to_binary(text)));
  std::vector<R> out;
  for (auto& r : reads) {
    EXPECT_TRUE(r.has_value()) << r.error().to_string();
    if (!r || r->document.entities.size() != 1) continue;
    if (const R* rec = tarsk::entity_cast<R>(*r->document.entities[0])) out.push_back(*rec);
  }
  EXPECT_EQ(out.size(), 3u);
  return out;
}

TEST(PointCloud, AxesHandlesAndCounts) {
  for (const auto& c : read_one<tarsk::PointCloud>({{0, "POINTCLOUD"}, {100, "AcDbEntity"}, {100, "AcDbPointCloud"},
                                                    {330, "1A"}, {360, "2B"}, {210, "0"}, {220, "1"}, {230, "0"},
                                                    {232, "-1"}, {1, " scan.pcg "}, {2, "a.las"}, {2, "b.las"},
                                                    {92, "123456789"}, {310, "00FF"}})) {
    EXPECT_EQ(c.ucs_x_dir, (tarsk::Point3D{0, 1, 0}));
    EXPECT_EQ(c.ucs_z_dir, (tarsk::Point3D{0, 0, -1}));
    EXPECT_EQ(c.common.extrusion, (tarsk::Point3D{0, 0, 1}));
    EXPECT_EQ(c.saved_filename, "scan.pcg");
    EXPECT_EQ(c.source_files, (std::vector<std::string>{"a.las", "b.las"}));
    EXPECT_EQ(c.numpoints, 123456789);
    EXPECT_EQ(c.definition_handle, "1A");
    EXPECT_EQ(c.reactor_handle, "2B");
    EXPECT_EQ(c.proxy_graphics, (std::vector<tarsk::RawPair>{{310, "00FF"}}));
  }
  for (const auto& c : read_one<tarsk::PointCloud>({{0, "POINTCLOUD"}, {92, "12x"}})) EXPECT_EQ(c.numpoints, 0);
}

TEST(PointCloudEx, CroppingRecordsInFileOrder) {
  for (const auto& c : read_one<tarsk::PointCloudEx>(
           {{0, "POINTCLOUDEX"}, {1, "cloud"}, {1, "ramp"}, {71, "3"}, {71, "2"}, {92, "9"}, {93, "5"}, {290, "1"},
            // a polygonal cropping: plane, two axes, two points
            {280, "2"}, {290, "0"}, {290, "1"}, {13, "1"}, {23, "2"}, {33, "3"}, {213, "0"}, {223, "1"}, {233, "0"},
            {213, "-1"}, {223, "0"}, {233, "0"}, {93, "2"}, {13, "4"}, {23, "5"}, {33, "6"}, {13, "7"}, {23, "8"},
            {33, "9"},
            // a second cropping left open at the end
            {280, "1"}, {93, "77"}})) {
    EXPECT_EQ(c.name, "cloud");
    EXPECT_EQ(c.intensity_colorscheme, "ramp");
    EXPECT_EQ(c.stylization_type, 3);
    EXPECT_EQ(c.intensity_out_of_range_behavior, 2);
    EXPECT_TRUE(c.is_locked);
    EXPECT_EQ(c.unknown_bl0, std::optional<std::int32_t>(5));
    ASSERT_EQ(c.croppings.size(), 2u);
    const auto& first = c.croppings[0];
    EXPECT_EQ(first.crop_type, 2);
    EXPECT_FALSE(first.is_inside);
    EXPECT_TRUE(first.is_inverted);
    EXPECT_EQ(first.crop_plane, (tarsk::Point3D{1, 2, 3}));
    EXPECT_EQ(first.crop_x_dir, (tarsk::Point3D{0, 1, 0}));
    EXPECT_EQ(first.crop_y_dir, (tarsk::Point3D{-1, 0, 0}));
    EXPECT_EQ(first.pts, (std::vector<tarsk::Point3D>{{4, 5, 6}, {7, 8, 9}}));
    EXPECT_EQ(c.croppings[1].crop_type, 1);
    EXPECT_EQ(c.num_croppings, 2);
    EXPECT_FALSE(c.unknown_bl1.has_value());   // a 93 inside a cropping is not the entity's
  }
  for (const auto& c : read_one<tarsk::PointCloudEx>({{0, "POINTCLOUDEX"}, {92, "4"}})) EXPECT_EQ(c.num_croppings, 4);
}

}  // namespace
