#include <orvo/cad/entities/ole_preview.hpp>
#include <orvo/cad/entities/surface_wireframe.hpp>

#include <support/testdata.hpp>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace orvo::cad::entities {
namespace {

TEST(OlePreview, DecodesAndRefuses) {
  const std::vector<std::uint8_t> one{0xEE, 10, 20, 30, 0};  // one leading byte, BGR, fill
  const auto img = decode_dib_pixels(one, 1, 1, 1, 24, false);
  ASSERT_TRUE(img);
  EXPECT_EQ(*img->pixels, (std::vector<std::uint8_t>{30, 20, 10, 255}));

  // 2 x 2, 24 bits: 8-byte rows (6 bytes and 2 fill). The first stored row is the bottom one.
  const std::vector<std::uint8_t> two{1, 1, 1, 2, 2, 2, 0, 0, 3, 3, 3, 4, 4, 4, 0, 0};
  const auto bottom_up = decode_dib_pixels(two, 0, 2, 2, 24, false);
  ASSERT_TRUE(bottom_up);
  EXPECT_EQ((*bottom_up->pixels)[0], 3);
  EXPECT_EQ((*bottom_up->pixels)[8], 1);
  const auto top_down = decode_dib_pixels(two, 0, 2, 2, 24, true);
  EXPECT_EQ((*top_down->pixels)[0], 1);

  // Row strides: 3 and 4 pixels both take 12 bytes; a 3-wide bitmap of 2 rows needs 24 bytes.
  EXPECT_TRUE(decode_dib_pixels(std::vector<std::uint8_t>(24), 0, 3, 2, 24, true));
  EXPECT_TRUE(decode_dib_pixels(std::vector<std::uint8_t>(24), 0, 4, 2, 24, true));
  EXPECT_FALSE(decode_dib_pixels(std::vector<std::uint8_t>(23), 0, 4, 2, 24, true));
  // 32 bits: the fourth byte is ignored; one byte short of the last row gives nothing.
  const std::vector<std::uint8_t> four{5, 6, 7, 0x80, 8, 9, 10, 0x80};
  const auto w = decode_dib_pixels(four, 0, 2, 1, 32, true);
  ASSERT_TRUE(w);
  EXPECT_EQ(*w->pixels, (std::vector<std::uint8_t>{7, 6, 5, 255, 10, 9, 8, 255}));
  EXPECT_FALSE(decode_dib_pixels(std::span(four).first(7), 0, 2, 1, 32, true));
  EXPECT_FALSE(decode_dib_pixels(four, 0, 2, 1, 16, true));
  EXPECT_FALSE(decode_dib_pixels({}, 0, 8000, 8001, 24, true));  // over 64,000,000 pixels
}

TEST(SurfaceWireframe, KeepsExistingSegmentsAndFailsCleanly) {
  SurfaceEntity s(EntityId{1}, SurfaceKind{});
  s.segments = {{{0, 0, 0}, {1, 1, 0}}};
  s.surface.acis_data = {"not ACIS at all"};
  EXPECT_TRUE(ensure_surface_wireframe(s));
  EXPECT_EQ(s.segments.size(), 1u);
  SurfaceEntity empty(EntityId{2}, SurfaceKind{});
  empty.surface.acis_data = {"garbage"};
  EXPECT_FALSE(ensure_surface_wireframe(empty));
  EXPECT_TRUE(empty.segments.empty());
}

// Real ACIS text: a SAT box carried as a surface's ACIS lines decodes to its twelve edges.
TEST(SurfaceWireframe, RealAcisTextDecodes) {
  TALVERN_REQUIRE_TESTDATA(file, "sat/acadsharp-AC1015-box-v400.sat");
  SurfaceEntity s(EntityId{1}, SurfaceKind{});
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) s.surface.acis_data.push_back(line);
  ASSERT_TRUE(ensure_surface_wireframe(s));
  EXPECT_EQ(s.segments.size() % 12, 0u) << s.segments.size();
  EXPECT_GE(s.segments.size(), 12u);
}

NurbSurfaceRecord bicubic(std::size_t points) {
  NurbSurfaceRecord r;
  r.u_degree = r.v_degree = 3;
  r.u_count = r.v_count = 4;
  for (std::size_t i = 0; i < points; ++i) r.control_points.push_back({double(i % 4), double(i / 4), 0});
  r.u_knots = r.v_knots = {0, 0, 0, 0, 1, 1, 1, 1};
  return r;
}

TEST(SurfaceWireframe, NurbsRecordsToKernelSurfaces) {
  EXPECT_TRUE(nurb_surface_to_bspline(bicubic(16)));
  EXPECT_FALSE(nurb_surface_to_bspline(bicubic(15)));
  NurbSurfaceRecord rational = bicubic(16);
  rational.rational = true;
  rational.weights = {1, 1, 1};
  const auto s = nurb_surface_to_bspline(rational);
  ASSERT_TRUE(s);
  EXPECT_FALSE(s->weights().has_value());
  NurbSurfaceRecord negative = bicubic(16);
  negative.u_count = -1;
  EXPECT_FALSE(nurb_surface_to_bspline(negative));
  NurbSurfaceRecord high = bicubic(16);
  high.u_degree = 9;
  EXPECT_FALSE(nurb_surface_to_bspline(high));
}

}  // namespace
}  // namespace orvo::cad::entities
