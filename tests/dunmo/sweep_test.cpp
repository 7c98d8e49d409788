#include <dunmo/feature/sweep.hpp>

#include "feature_support.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using dunmo::feature::sweep;
using hovik::geom::Point3;
using hovik::topo::Model;

const std::vector<kit::Vec2> kUnitSquare{{-0.5, -0.5}, {0.5, -0.5}, {0.5, 0.5}, {-0.5, 0.5}};

// A quarter arc of radius 5 in the XZ plane, rising from the origin: its height grows by 5.
std::vector<Point3> arc_path() {
  std::vector<Point3> pts;
  for (int k = 0; k <= 16; ++k) {
    const double t = std::numbers::pi / 2 * k / 16;
    pts.push_back({5 - 5 * std::cos(t), 0, 5 * std::sin(t)});
  }
  return pts;
}

struct SweepCase {
  const char* name;
  std::vector<Point3> path;
  double volume;  // a translated horizontal profile encloses area times the height gained
};

class SweepVolume : public testing::TestWithParam<SweepCase> {};

TEST_P(SweepVolume, BodyIsValidAndEnclosesTheAnalyticVolume) {
  const SweepCase& c = GetParam();
  Model m;
  auto body = sweep(m, kUnitSquare, c.path);
  ASSERT_TRUE(body) << body.error().debug();
  EXPECT_EQ(m.bodies.get(*body)->name, "sweep");
  const auto findings = hovik::topo::validate_model(m);
  EXPECT_TRUE(findings.empty()) << findings.front();
  const std::uint64_t k = c.path.size();
  EXPECT_EQ(dunmo::test::counts(m), (dunmo::test::Counts{4 * k, 4 * (2 * k - 1), 4 * (k - 1) + 2}));
  EXPECT_NEAR(dunmo::test::body_volume(m, *body), c.volume, 1e-3 * c.volume);
}

INSTANTIATE_TEST_SUITE_P(Cases, SweepVolume,
                         testing::Values(SweepCase{"Line", {{0, 0, 0}, {0, 0, 3}}, 3.0},
                                         SweepCase{"Arc", arc_path(), 5.0},
                                         SweepCase{"Polyline3D", {{0, 0, 0}, {1, 0, 2}, {1, 1, 4}, {0, 2, 5}}, 5.0},
                                         SweepCase{"GentleBend", {{0, 0, 0}, {0, 0, 1}, {1, 0, 2}}, 2.0}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(Sweep, CapsFaceAlongThePath) {
  Model m;
  auto body = sweep(m, kUnitSquare, std::vector<Point3>{{0, 0, 0}, {0, 0, 3}});
  ASSERT_TRUE(body);
  const auto faces = m.body_faces(*body);
  const auto frame = [&](int i) { return m.surfaces.get(m.faces.get(faces[i])->surface)->as_plane()->frame; };
  EXPECT_EQ(frame(0).z, (Point3{0, 0, -1}));
  EXPECT_DOUBLE_EQ(frame(0).origin.z, 0.0);
  EXPECT_EQ(frame(1).z, (Point3{0, 0, 1}));
  EXPECT_DOUBLE_EQ(frame(1).origin.z, 3.0);
}

TEST(Sweep, RefusalsNameTheFirstFailingCheck) {
  struct Case {
    std::vector<kit::Vec2> profile;
    std::vector<Point3> path;
    std::string message;
  };
  const std::vector<Case> cases{
      {{{0, 0}, {1, 0}}, {{0, 0, 0}, {0, 0, 1}}, "sweep: profil en az 3 nokta olmalı"},
      {{{0, 0}, {0, 0}, {0, 0}}, {{0, 0, 0}, {0, 0, 1}, {0, 0, 1}}, "sweep: 1 ve 2 noktaları arası sıfır uzunluklu"},
      {{{0, 0}, {0.9e-6, 0}, {1.8e-6, 0}}, {{0, 0, 0}, {0, 0, 1}}, "sweep: profil dejenere (tüm noktalar çakışık)"},
      {{{-1.5, -1.5}, {1.5, -1.5}, {1.5, 1.5}, {-1.5, 1.5}},
       {{0, 0, 0}, {0, 0, 1}, {1, 0, 2}},
       "sweep: kendi-kesişme riski — kesit 1 bükülme noktasında profil yarıçapı (1.500) > eğrilik yarıçapı (1.414)"},
      {kUnitSquare, {{0, 0, 0}}, "sweep: yol en az 2 nokta olmalı"},
  };
  for (const Case& c : cases) {
    Model m;
    auto body = sweep(m, c.profile, c.path);
    ASSERT_FALSE(body) << c.message;
    EXPECT_EQ(body.error().message, c.message);
    EXPECT_EQ(m.bodies.count() + m.vertices.count(), 0u);
  }
}

}  // namespace
