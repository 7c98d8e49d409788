#include <dunmo/feature/extrude.hpp>

#include "feature_support.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using dunmo::feature::extrude;
using dunmo::feature::extrude_tapered;
using hovik::geom::Point3;
using hovik::topo::Model;

const std::vector<kit::Vec2> kUnitSquare{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
const std::vector<kit::Vec2> kSquare2{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};

struct ExtrudeCase {
  const char* name;
  std::vector<kit::Vec2> profile;
  Point3 direction;
  double distance;
  double taper;
  double volume;
  double min_z, max_z;
};

class ExtrudeVolume : public testing::TestWithParam<ExtrudeCase> {};

TEST_P(ExtrudeVolume, BodyIsValidAndEnclosesTheAnalyticVolume) {
  const ExtrudeCase& c = GetParam();
  Model m;
  auto body = extrude_tapered(m, c.profile, c.direction, c.distance, c.taper);
  ASSERT_TRUE(body) << body.error().debug();
  EXPECT_TRUE(hovik::topo::validate_model(m).empty());
  const std::uint64_t n = c.profile.size();
  EXPECT_EQ(dunmo::test::counts(m), (dunmo::test::Counts{2 * n, 3 * n, n + 2}));
  EXPECT_NEAR(dunmo::test::body_volume(m, *body), c.volume, 1e-3 * c.volume);
  double lo = 1e300, hi = -1e300;
  m.vertices.for_each([&](auto, const hovik::topo::Vertex& v) {
    lo = std::min(lo, v.point.z);
    hi = std::max(hi, v.point.z);
  });
  EXPECT_NEAR(lo, c.min_z, 1e-12);
  EXPECT_NEAR(hi, c.max_z, 1e-12);
}

// A regular 64-gon of radius 2: area 0.5 * 64 * 4 * sin(2 pi / 64).
std::vector<kit::Vec2> polygon64() {
  std::vector<kit::Vec2> pts;
  for (int i = 0; i < 64; ++i) {
    const double a = 2 * std::numbers::pi * i / 64;
    pts.push_back({2 * std::cos(a), 2 * std::sin(a)});
  }
  return pts;
}
const double kArea64 = 0.5 * 64 * 4 * std::sin(2 * std::numbers::pi / 64);
const double kInv2 = 1 / std::sqrt(2.0);

INSTANTIATE_TEST_SUITE_P(
    Cases, ExtrudeVolume,
    testing::Values(ExtrudeCase{"Up", kUnitSquare, {0, 0, 1}, 2, 0, 2, 0, 2},
                    ExtrudeCase{"DirectionLengthIgnored", kUnitSquare, {0, 0, 5}, 2, 0, 2, 0, 2},
                    ExtrudeCase{"Down", kUnitSquare, {0, 0, 1}, -2, 0, 2, -2, 0},
                    ExtrudeCase{"Oblique", kUnitSquare, {1, 0, 1}, 2, 0, 2 * kInv2, 0, 2 * kInv2},
                    ExtrudeCase{"Polygon64", polygon64(), {0, 0, 1}, 3, 0, 3 * kArea64, 0, 3},
                    // Side 2 at the bottom, 1 at the top: a frustum of 2/3 (4 + 1 + 2).
                    ExtrudeCase{"Tapered", kSquare2, {0, 0, 1}, 2, std::atan(0.25), 14.0 / 3, 0, 2},
                    ExtrudeCase{"TaperedDown", kSquare2, {0, 0, 1}, -2, std::atan(0.25), 14.0 / 3, -2, 0},
                    // A negative taper widens: side 2 to 3, 2/3 (4 + 9 + 6).
                    ExtrudeCase{"TaperedOutwards", kSquare2, {0, 0, 1}, 2, -std::atan(0.25), 38.0 / 3, 0, 2}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(Extrude, SquareFacesFollowTheirTable) {
  Model m;
  auto body = extrude(m, kUnitSquare, {0, 0, 1}, 2);
  ASSERT_TRUE(body);
  const auto faces = m.body_faces(*body);
  ASSERT_EQ(faces.size(), 6u);
  const auto plane_of = [&](int i) { return m.surfaces.get(m.faces.get(faces[i])->surface)->as_plane()->frame; };
  EXPECT_EQ(plane_of(0).origin, (Point3{0.5, 0.5, 0}));
  EXPECT_EQ(plane_of(0).z, (Point3{0, 0, -1}));
  EXPECT_EQ(plane_of(1).origin, (Point3{0.5, 0.5, 2}));
  EXPECT_EQ(plane_of(1).z, (Point3{0, 0, 1}));
  EXPECT_NEAR(plane_of(2).z.y, -1.0, 1e-15);
  EXPECT_EQ(m.bodies.get(*body)->name, "extrude");
}

TEST(Extrude, DownwardsMovesTheBottomToTheFarPlane) {
  Model m;
  auto body = extrude(m, kUnitSquare, {0, 0, 1}, -2);
  ASSERT_TRUE(body);
  const auto faces = m.body_faces(*body);
  const auto& bottom = m.surfaces.get(m.faces.get(faces[0])->surface)->as_plane()->frame;
  EXPECT_EQ(bottom.origin, (Point3{0.5, 0.5, -2}));
  EXPECT_EQ(bottom.z, (Point3{0, 0, -1}));
}

TEST(Extrude, RefusalsLeaveTheModelUntouched) {
  struct Case {
    Point3 direction;
    double taper;
    std::string message;
  };
  for (const Case& c : {Case{{0, 0, 1e-31}, 0, "yon vektoru sifir"},
                        Case{{0, 0, 1}, std::numbers::pi / 2, "extrude: taper must be a finite angle below 90 degrees"},
                        Case{{0, 0, 1}, NAN, "extrude: taper must be a finite angle below 90 degrees"},
                        // An offset of 2 * tan(30 deg) > 1 turns the 2-wide square inside out.
                        Case{{0, 0, 1}, std::numbers::pi / 6, "extrude: taper collapses the profile"}}) {
    Model m;
    auto body = extrude_tapered(m, kSquare2, c.direction, 2, c.taper);
    ASSERT_FALSE(body);
    EXPECT_EQ(body.error().code, dunmo::feature::FeatureErrc::InvalidFeature);
    EXPECT_EQ(body.error().message, c.message);
    EXPECT_EQ(m.bodies.count() + m.vertices.count(), 0u);
  }
}

TEST(Extrude, ZeroDistanceKeepsBothCopiesUnwelded) {
  Model m;
  auto body = extrude(m, kUnitSquare, {0, 0, 1}, 0);
  ASSERT_TRUE(body);
  EXPECT_EQ(m.vertices.count(), 8u);
  for (const auto fh : m.body_faces(*body)) {
    for (const auto lh : m.faces.get(fh)->loops) {
      for (const auto ch : m.loop_coedges(lh)) {
        const auto* line = m.curves.get(m.edges.get(m.coedges.get(ch)->edge)->curve)->as_line();
        EXPECT_TRUE(line->direction.is_finite());
      }
    }
  }
}

}  // namespace
