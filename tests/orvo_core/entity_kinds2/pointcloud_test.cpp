#include <orvo/cad/entities/pointcloud.hpp>
#include <orvo/core/paint/recording_painter.hpp>

#include <gtest/gtest.h>

#include <numbers>
#include <variant>

namespace orvo::cad::entities {
namespace {

using core::paint::RecordingPainter;
using core::paint::Rgba8;
using core::paint::ScreenMap;
namespace op = core::paint::op;

std::shared_ptr<const LasPointData> grid_data(std::size_t n, kit::Vec3 max = {10, 5, 0}) {
  auto d = std::make_shared<LasPointData>();
  d->points.resize(n, kit::Vec3{1, 1, 0});
  d->point_count = n;
  d->max = max;
  return d;
}

PointCloud cloud(std::size_t n) {
  PointCloud c(EntityId{1});
  c.data = grid_data(n);
  c.cached_box = c.world_box();
  return c;
}

class PointClouds : public ::testing::Test {
 protected:
  void TearDown() override {
    set_point_cloud_realtime(false);
    set_point_cloud_realtime_density(300);
  }
};

TEST_F(PointClouds, DrawBudgetAndDensity) {
  PointCloud big = cloud(1'000'000);
  EXPECT_EQ(big.draw_step(), 84u);
  big.density = 0.005;
  EXPECT_EQ(big.draw_step(), 200u);
  PointCloud small = cloud(500);
  EXPECT_EQ(small.draw_step(), 1u);
  set_point_cloud_realtime(true);
  set_point_cloud_realtime_density(10);
  EXPECT_EQ(small.draw_step(), 5u);

  RecordingPainter rec;
  small.draw(rec, ScreenMap{}, Rgba8{}, false);
  ASSERT_EQ(rec.ops().size(), 1u);  // one mesh for all dots
  const auto& mesh = std::get<op::Triangles>(rec.ops()[0]);
  EXPECT_EQ(mesh.verts.size(), 100u * 9u);
  EXPECT_EQ(mesh.verts[0].color, (Rgba8{154, 196, 232, 255}));
}

TEST_F(PointClouds, WorldBoxCropAndTransforms) {
  PointCloud c = cloud(1);
  c.insertion = {100, 0, 0};
  c.rotation = std::numbers::pi / 2;
  Bounds2D b = c.world_box();
  EXPECT_NEAR(b.min.x, 95, 1e-9);
  EXPECT_NEAR(b.max.x, 100, 1e-9);
  EXPECT_NEAR(b.max.y, 10, 1e-9);
  c.crop = CropRect{20, 20, 30, 30};  // wholly outside the 10 x 5 extent
  b = c.world_box();
  EXPECT_EQ(b.min, (Point2{100, 0}));
  EXPECT_EQ(b.max, (Point2{100, 0}));
  c.crop = CropRect{-5, -5, 4, 4};  // negative minimum starts at 0
  c.rotation = 0;
  b = c.world_box();
  EXPECT_EQ(b.min, (Point2{100, 0}));
  EXPECT_EQ(b.max, (Point2{104, 4}));

  PointCloud m = cloud(1);
  m.rotation = 0.3;
  m.mirror({0, 0}, {1, 2});
  m.mirror({0, 0}, {1, 2});
  EXPECT_NEAR(m.rotation, 0.3, 1e-12);
  EXPECT_FALSE(m.mirrored);

  PointCloud t = cloud(1);
  t.translate(5, 5);
  EXPECT_EQ(t.bounds().min, (Point2{5, 5}));
  ASSERT_TRUE(t.move_grip(0, {0, 0}));
  EXPECT_EQ(t.bounds().max, (Point2{10, 5}));
  EXPECT_FALSE(t.move_grip(1, {0, 0}));
  EXPECT_TRUE(t.hit_test({11.5, 2}, 0.5));  // the tolerance is at least 2
  EXPECT_FALSE(t.hit_test({12.5, 2}, 0.5));
  const auto copy = t.clone_box();
  EXPECT_EQ(entity_cast<PointCloud>(*copy)->data.get(), t.data.get());  // points shared, not copied
}

TEST_F(PointClouds, MissingFileDrawsAPlaceholder) {
  EXPECT_FALSE(load_las_point_cloud(EntityId{1}, "/nonexistent/x.las", {}, 1.0, 0.0));
  PointCloud c(EntityId{1});
  c.path = "scan.las";
  c.insertion = {10, 20, 0};
  RecordingPainter rec;
  c.draw(rec, ScreenMap{}, Rgba8{}, false);
  ASSERT_EQ(rec.ops().size(), 6u);
  EXPECT_EQ(std::get<op::Text>(rec.ops()[5]).text, "cloud not found: scan.las");
  EXPECT_EQ(c.bounds().min, (Point2{10, 20}));
}

}  // namespace
}  // namespace orvo::cad::entities
