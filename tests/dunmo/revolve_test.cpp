#include <dunmo/feature/revolve.hpp>

#include "feature_support.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using dunmo::feature::revolve;
using dunmo::feature::revolve_analytical;
using hovik::geom::Point3;
using hovik::topo::Model;

constexpr double kPi = std::numbers::pi;
const std::vector<kit::Vec2> kSquareRing{{1, 0}, {2, 0}, {2, 1}, {1, 1}};  // integral of r dr dh: 1.5

struct RevolveCase {
  const char* name;
  std::vector<kit::Vec2> profile;
  Point3 direction;
  double angle;
  std::uint32_t segments;
  double volume;
  dunmo::test::Counts counts;
  const char* body_name;
  int genus = 0;         // a ring is a torus: the validator's genus-0 Euler check is its one finding
  bool faceted = false;  // call the faceted builder directly
};

class RevolveVolume : public testing::TestWithParam<RevolveCase> {};

// The faceted solid's cross-section at each height is S triangles of angle phi, so its volume is
// S sin(phi) times the profile's integral of r dr dh; the exact solid has 2 pi times it.
TEST_P(RevolveVolume, BodyIsValidAndEnclosesTheAnalyticVolume) {
  const RevolveCase& c = GetParam();
  Model m;
  auto body = c.faceted ? revolve(m, c.profile, {0, 0, 0}, c.direction, c.angle, c.segments)
                        : revolve_analytical(m, c.profile, {0, 0, 0}, c.direction, c.angle, c.segments);
  ASSERT_TRUE(body) << body.error().debug();
  EXPECT_EQ(m.bodies.get(*body)->name, c.body_name);
  const auto findings = hovik::topo::validate_model(m);
  if (c.genus == 0) {
    EXPECT_TRUE(findings.empty()) << findings.front();
  } else {
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_NE(findings[0].find("V−E+F−R = 0 "), std::string::npos) << findings[0];
  }
  EXPECT_EQ(dunmo::test::counts(m), c.counts);
  EXPECT_NEAR(dunmo::test::body_volume(m, *body), c.volume, 1e-3 * c.volume);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RevolveVolume,
    testing::Values(
        RevolveCase{"FacetedFullRing", kSquareRing, {0, 0, 1}, 2 * kPi, 8, 8 * std::sin(kPi / 4) * 1.5, {32, 64, 32},
                    "revolve", 1},
        // A solid cylinder profile: two axis points, the facets next to the axis are triangles.
        RevolveCase{"FacetedFullSolid", {{0, 0}, {2, 0}, {2, 1}, {0, 1}}, {0, 0, 1}, 2 * kPi, 24,
                    24 * std::sin(kPi / 12) * 2.0, {2 + 48, 120, 3 * 24}, "revolve", 0, true},
        RevolveCase{"FacetedQuarter", kSquareRing, {0, 0, 1}, kPi / 2, 8, 8 * std::sin(kPi / 16) * 1.5, {36, 68, 34},
                    "revolve"},
        RevolveCase{"FacetedAboutX", kSquareRing, {1, 0, 0}, kPi, 16, 16 * std::sin(kPi / 16) * 1.5, {68, 132, 66},
                    "revolve"},
        // A partial turn of a profile touching the axis: the triangles next to it share one vertex.
        RevolveCase{"FacetedConeHalf", {{0, 0}, {2, 0}, {0, 3}}, {0, 0, 1}, kPi, 12, 12 * std::sin(kPi / 12) * 2.0,
                    {2 + 13, 39, 2 * 12 + 2}, "revolve"},
        RevolveCase{"SolidCylinder", {{0, 0}, {2, 0}, {2, 1}, {0, 1}}, {0, 0, 1}, 2 * kPi, 8, 4 * kPi, {2, 3, 3},
                    "revolve_analytical"},
        RevolveCase{"Cone", {{0, 0}, {2, 0}, {0, 3}}, {0, 0, 1}, 2 * kPi, 8, 4 * kPi, {2, 2, 2}, "revolve_analytical"},
        RevolveCase{"InvertedCone", {{0, 0}, {0, -3}, {2, 0}}, {0, 0, 1}, 2 * kPi, 8, 4 * kPi, {2, 2, 2},
                    "revolve_analytical"},
        RevolveCase{"Frustum", {{0, 0}, {2, 0}, {1, 2}, {0, 2}}, {0, 0, 1}, 2 * kPi, 8, 14 * kPi / 3, {2, 3, 3},
                    "revolve_analytical"},
        RevolveCase{"CylinderAboutY", {{0, 0}, {1, 0}, {1, 4}, {0, 4}}, {0, 1, 0}, 2 * kPi, 8, 4 * kPi, {2, 3, 3},
                    "revolve_analytical"},
        // Annular segments go to the faceted builder with the caller's segment count.
        RevolveCase{"AnnulusHandedOver", kSquareRing, {0, 0, 1}, 2 * kPi, 8, 8 * std::sin(kPi / 4) * 1.5,
                    {32, 64, 32}, "revolve", 1}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(Revolve, PartialTurnLeavesTheShellOpenFlagClear) {
  Model m;
  ASSERT_TRUE(revolve(m, kSquareRing, {0, 0, 0}, {0, 0, 1}, kPi, 8));
  bool closed = true;
  m.shells.for_each([&](auto, const hovik::topo::Shell& s) { closed = s.closed; });
  EXPECT_FALSE(closed);
  Model full;
  ASSERT_TRUE(revolve(full, kSquareRing, {0, 0, 0}, {0, 0, 1}, 2 * kPi - 1e-11, 8));
  full.shells.for_each([&](auto, const hovik::topo::Shell& s) { closed = s.closed; });
  EXPECT_TRUE(closed);
  EXPECT_EQ(full.faces.count(), 32u);
}

TEST(Revolve, StartHalfPlaneFollowsTheAxis) {
  // About world Z the profile starts on world X; about world X it starts on world Y.
  Model mz;
  ASSERT_TRUE(revolve(mz, kSquareRing, {0, 0, 0}, {0, 0, 1}, kPi, 4));
  EXPECT_EQ(mz.vertices.get({0, 0})->point, (Point3{1, 0, 0}));
  Model mx;
  ASSERT_TRUE(revolve(mx, kSquareRing, {0, 0, 0}, {1, 0, 0}, kPi, 4));
  EXPECT_EQ(mx.vertices.get({0, 0})->point, (Point3{0, 1, 0}));
}

TEST(Revolve, RefusalsLeaveTheModelUntouched) {
  struct Case {
    double angle;
    Point3 direction;
    const char* message;
  };
  for (const Case& c : {Case{0, {0, 0, 1}, "revolve acisi pozitif olmali"},
                        Case{-1, {0, 0, 1}, "revolve acisi pozitif olmali"},
                        Case{NAN, {0, 0, 1}, "revolve acisi pozitif olmali"},
                        Case{kPi, {0, 0, 1e-31}, "eksen yon vektoru sifir"}}) {
    Model m;
    auto body = revolve(m, kSquareRing, {0, 0, 0}, c.direction, c.angle, 8);
    ASSERT_FALSE(body);
    EXPECT_EQ(body.error().message, c.message);
    EXPECT_EQ(m.bodies.count() + m.vertices.count(), 0u);
  }
  Model m;
  const std::vector<kit::Vec2> solid{{0, 0}, {2, 0}, {2, 1}, {0, 1}};
  auto body = revolve_analytical(m, solid, {0, 0, 0}, {0, 0, 0}, 2 * kPi, 8);
  ASSERT_FALSE(body);
  EXPECT_EQ(body.error().message, "eksen yon vektoru sifir");
  EXPECT_EQ(m.bodies.count(), 0u);
}

TEST(Revolve, ValidateProfileChecksTheCountOnly) {
  auto two = dunmo::feature::validate_profile({{0, 0}, {1, 0}});
  ASSERT_FALSE(two);
  EXPECT_EQ(two.error().debug(), "InvalidProfile(\"profil en az 3 nokta icermeli\")");
  EXPECT_TRUE(dunmo::feature::validate_profile({{0, 0}, {0, 0}, {0, 0}}));
}

TEST(RevolveAnalytical, NegativeRadiusAnnulusFallsBackToEightSegments) {
  Model m;
  const std::vector<kit::Vec2> crossing{{1, 0}, {-1, 0}, {0, 1}};
  auto body = revolve_analytical(m, crossing, {0, 0, 0}, {0, 0, 1}, 2 * kPi, 40);
  ASSERT_TRUE(body);
  EXPECT_EQ(m.bodies.get(*body)->name, "revolve");
  EXPECT_EQ(m.faces.count(), 3u * 8u);
}

}  // namespace
