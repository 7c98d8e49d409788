#include <orvo/cad/entities/array.hpp>
#include <orvo/cad/entities/line.hpp>
#include <orvo/core/paint/recording_painter.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace orvo::cad::entities {
namespace {

using core::paint::RecordingPainter;
using core::paint::Rgba8;
using core::paint::ScreenMap;
namespace op = core::paint::op;

constexpr double kPi = std::numbers::pi;

Array rect(std::uint64_t rows, std::uint64_t cols, double rs, double cs, double axis = 0.0) {
  Array a(EntityId{1}, ArrayKind::Rectangular);
  a.rows = rows;
  a.columns = cols;
  a.row_spacing = rs;
  a.column_spacing = cs;
  a.axis_angle = axis;
  a.sources.push_back(std::make_unique<Line>(EntityId{2}, 0.0, 0.0, 1.0, 0.0));
  return a;
}

std::vector<Point2> mapped(const Array& a, Point2 p) {
  std::vector<Point2> out;
  for (const auto& t : array_item_transforms(a)) out.push_back(apply_item_transform(t, p));
  return out;
}

void expect_points(const std::vector<Point2>& got, const std::vector<Point2>& want, const char* what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].x, want[i].x, 1e-9) << what << " item " << i;
    EXPECT_NEAR(got[i].y, want[i].y, 1e-9) << what << " item " << i;
  }
}

TEST(ArrayItems, RectangularPolarAndPath) {
  expect_points(mapped(rect(2, 3, 10, 20), {0, 0}), {{0, 0}, {20, 0}, {40, 0}, {0, 10}, {20, 10}, {40, 10}}, "grid");
  expect_points(mapped(rect(2, 3, 10, 20, kPi / 2), {0, 0}), {{0, 0}, {0, 20}, {0, 40}, {-10, 0}, {-10, 20}, {-10, 40}},
                "turned grid");

  Array polar(EntityId{1}, ArrayKind::Polar);
  polar.count = 4;
  expect_points(mapped(polar, {1, 0}), {{1, 0}, {0, 1}, {-1, 0}, {0, -1}}, "full ring");
  polar.fill_angle = kPi;
  expect_points(mapped(polar, {1, 0}), {{1, 0}, {0.5, std::sqrt(3) / 2}, {-0.5, std::sqrt(3) / 2}, {-1, 0}}, "half ring");
  polar.count = 1;
  expect_points(mapped(polar, {1, 0}), {{1, 0}}, "single item");

  Array path(EntityId{1}, ArrayKind::Path);
  path.path = {{0, 0}, {10, 0}, {10, 10}};
  path.count = 3;
  path.rotate_items = false;
  expect_points(mapped(path, {0, 0}), {{0, 0}, {10, 0}, {10, 10}}, "path");
  path.rotate_items = true;
  // The third item turns a quarter about the path start before it moves: (1, 0) -> (0, 1) + (10, 10).
  expect_points(mapped(path, {1, 0}), {{1, 0}, {11, 0}, {10, 11}}, "path, turning");
  path.rotate_items = false;
  path.path_spacing = 15;
  expect_points(mapped(path, {0, 0}), {{0, 0}, {10, 5}, {10, 20}}, "spacing past the end");
}

TEST(ArrayItems, CountsAreBounded) {
  // A damaged file's rows and columns: the product overflows 64 bits, yet no operation builds
  // more than the item limit.
  const std::uint64_t huge = std::numeric_limits<std::uint64_t>::max() / 2;
  EXPECT_FALSE(checked_grid_items(huge, 3).has_value());
  EXPECT_FALSE(checked_grid_items(2147483647, 2147483647).has_value());
  EXPECT_EQ(checked_grid_items(100, 1000), 100000u);
  EXPECT_FALSE(checked_grid_items(1001, 100).has_value());
  Array a = rect(2147483647, 2147483647, 1, 1);
  EXPECT_FALSE(a.within_item_limit());
  EXPECT_EQ(array_item_transforms(a).size(), kMaxArrayItems);
  Array polar(EntityId{1}, ArrayKind::Polar);
  polar.count = std::numeric_limits<std::uint64_t>::max();
  EXPECT_FALSE(polar.within_item_limit());
  EXPECT_EQ(array_item_transforms(polar).size(), kMaxArrayItems);
  EXPECT_TRUE(rect(2, 3, 1, 1).within_item_limit());
}

TEST(ArrayEntity, OperationsOverItems) {
  Array a = rect(2, 3, 10, 20);
  const Bounds2D b = a.bounds();
  EXPECT_EQ(b.min, (Point2{0, 0}));
  EXPECT_EQ(b.max, (Point2{41, 10}));
  EXPECT_TRUE(a.hit_test({40.5, 10}, 0.01));
  EXPECT_FALSE(a.hit_test({30, 10}, 0.01));
  RecordingPainter rec;
  a.draw(rec, ScreenMap{}, Rgba8{1, 1, 1, 255}, false);
  ASSERT_EQ(rec.ops().size(), 6u);
  EXPECT_EQ(std::get<op::Line>(rec.ops()[5]).a, (kit::Vec2f{40, 10}));
  // Snap points: the source's three (two ends and the midpoint) for each item.
  EXPECT_EQ(a.snap_points().size(), a.sources[0]->snap_points().size() * 6);
  Array big = rect(100, 100, 1, 1);
  const std::size_t f = big.sources[0]->snap_points().size();
  EXPECT_EQ(big.snap_points().size(), (4000 / f) * f);

  // Grips and their edits along x and y.
  const auto grips = a.grip_points();
  ASSERT_EQ(grips.size(), 3u);
  EXPECT_EQ(grips[1], (SnapPoint{SnapPointKind::Node, 40, 0}));
  EXPECT_EQ(grips[2], (SnapPoint{SnapPointKind::Node, 0, 10}));
  ASSERT_TRUE(a.move_grip(1, {60, 5}));
  EXPECT_EQ(a.column_spacing, 30);
  ASSERT_TRUE(a.move_grip(0, {5, 5}));
  EXPECT_EQ(a.sources[0]->bounds().min, (Point2{5, 5}));
  EXPECT_FALSE(rect(1, 1, 1, 1).move_grip(1, {3, 3}));
  a.scale({0, 0}, -1);
  EXPECT_EQ(a.row_spacing, -10);
  EXPECT_EQ(a.column_spacing, -30);

  const auto copy = a.clone_box();
  const Array* c = entity_cast<Array>(*copy);
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(c->sources.size(), 1u);
  EXPECT_NE(c->sources[0].get(), a.sources[0].get());
  EXPECT_EQ(c->type_name(), "Array");
  Array empty(EntityId{9});
  EXPECT_EQ(empty.bounds().max, (Point2{0, 0}));
  EXPECT_TRUE(empty.snap_points().empty());
  EXPECT_FALSE(empty.hit_test({0, 0}, 1));
}

}  // namespace
}  // namespace orvo::cad::entities
