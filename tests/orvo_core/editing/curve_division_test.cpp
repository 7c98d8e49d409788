#include <orvo/cad/editing/curve_division.hpp>

#include <orvo/cad/entities/arc.hpp>
#include <orvo/cad/entities/circle.hpp>
#include <orvo/cad/entities/ellipse.hpp>
#include <orvo/cad/entities/line.hpp>
#include <orvo/cad/entities/point.hpp>
#include <orvo/cad/entities/polyline.hpp>

#include "edit_support.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace orvo::cad::editing {
namespace {

namespace ent = entities;
using testing::expect_point;

constexpr double kPi = 3.141592653589793;

TEST(CurveDivision, EqualPartsPerKind) {
  const ent::EntityId id{1};
  struct Case {
    const char* name;
    std::unique_ptr<ent::Entity> curve;
    std::uint32_t n;
    std::vector<ent::Point2> want;
    bool closed;
  };
  ent::Polyline bent(id, {{0, 0, 0, 0, 0}, {10, 0, 1.0, 0, 0}, {10, 10, 0, 0, 0}}, false);  // line, half circle
  std::vector<Case> cases;
  cases.push_back({"line", std::make_unique<ent::Line>(id, 0.0, 0.0, 10.0, 0.0), 5,
                   {{0, 0}, {2, 0}, {4, 0}, {6, 0}, {8, 0}, {10, 0}}, false});
  cases.push_back({"circle", std::make_unique<ent::Circle>(id, 1.0, 1.0, 2.0), 4,
                   {{3, 1}, {1, 3}, {-1, 1}, {1, -1}, {3, 1}}, true});
  // An arc across angle 0: from 270 to 90 degrees through 0.
  cases.push_back({"arc", std::make_unique<ent::Arc>(id, 0.0, 0.0, 1.0, 1.5 * kPi, 0.5 * kPi), 2,
                   {{0, -1}, {1, 0}, {0, 1}}, false});
  cases.push_back({"full ellipse", std::make_unique<ent::Ellipse>(id, ent::Point2{0, 0}, ent::Point2{0, 4}, 0.5, 1.0, 1.0 + 2 * kPi),
                   2, {{0, 4}, {0, -4}, {0, 4}}, true});
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto got = divide_curve_points(*c.curve, c.n);
    ASSERT_EQ(got.size(), c.want.size());
    for (std::size_t i = 0; i < got.size(); ++i) expect_point(got[i], c.want[i]);
    EXPECT_EQ(is_closed_curve(*c.curve), c.closed);
  }
  // The polyline's length is 10 + 5 pi; its middle lies on the half circle, up to the chords the
  // arc is flattened into (eight here, each 0.1 off the circle at most).
  const auto mid = divide_curve_points(bent, 2);
  ASSERT_EQ(mid.size(), 3u);
  const double along = (10 + 5 * kPi) / 2 - 10;  // arc length past (10,0) on the circle about (10,5)
  const double ang = -kPi / 2 + along / 5;
  EXPECT_NEAR(mid[1].x, 10 + 5 * std::cos(ang), 0.15);
  EXPECT_NEAR(mid[1].y, 5 + 5 * std::sin(ang), 0.15);
  EXPECT_TRUE(divide_curve_points(ent::Point(id, 0, 0), 3).empty());
  EXPECT_TRUE(divide_curve_points(ent::Line(id, 0.0, 0.0, 1.0, 0.0), 0).empty());
}

TEST(CurveDivision, MeasureFromTheStart) {
  const ent::Line line(ent::EntityId{1}, 0.0, 0.0, 10.0, 0.0);
  struct Case {
    double interval;
    std::vector<double> xs;
  };
  for (const Case& c : {Case{3, {3, 6, 9}}, Case{10, {10}}, Case{11, {}}}) {
    const auto got = measure_curve_points(line, c.interval);
    ASSERT_EQ(got.size(), c.xs.size()) << c.interval;
    for (std::size_t i = 0; i < got.size(); ++i) expect_point(got[i], {c.xs[i], 0});
  }
  EXPECT_TRUE(measure_curve_points(ent::Point(ent::EntityId{1}, 0, 0), 1).empty());
}

}  // namespace
}  // namespace orvo::cad::editing
