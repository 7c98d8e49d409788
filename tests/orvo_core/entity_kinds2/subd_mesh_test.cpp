#include <orvo/cad/entities/subd_mesh.hpp>
#include <orvo/core/paint/recording_painter.hpp>

#include <gtest/gtest.h>

#include <variant>

namespace orvo::cad::entities {
namespace {

using core::paint::RecordingPainter;
using core::paint::Rgba8;
using core::paint::ScreenMap;
namespace op = core::paint::op;

tarsk::Mesh quad_record(std::vector<std::int32_t> face, std::int32_t level = 0) {
  tarsk::Mesh m({{0, 0, 0}, {10, 0, 1}, {10, 10, 2}, {0, 10, 3}, {20, 20, 4}}, {tarsk::MeshFace{std::move(face)}});
  m.subdivision_level = level;
  m.edges.push_back({0, 1, 2.5});
  return m;
}

std::vector<op::Line> lines(const Mesh& m) {
  RecordingPainter rec;
  m.draw(rec, ScreenMap{}, Rgba8{1, 1, 1, 255}, false);
  std::vector<op::Line> out;
  for (const auto& o : rec.ops()) out.push_back(std::get<op::Line>(o));
  return out;
}

TEST(SubdMesh, WireframeOfTheControlMeshAtEveryLevel) {
  // The subdivision level is carried for export; plan drawing shows the control cage at any level.
  for (const std::int32_t level : {0, 1, 3}) {
    const Mesh m(EntityId{1}, quad_record({0, 1, 2, 3}, level));
    const auto l = lines(m);
    ASSERT_EQ(l.size(), 4u) << level;
    EXPECT_EQ(l[3].a, (kit::Vec2f{0, 10}));
    EXPECT_EQ(l[3].b, (kit::Vec2f{0, 0}));
    const auto copy = m.clone_box();
    EXPECT_EQ(entity_cast<Mesh>(*copy)->mesh, m.mesh);  // level, creases and z kept
  }
  // Out-of-range and negative indices drop the edges that touch them.
  EXPECT_EQ(lines(Mesh(EntityId{1}, quad_record({0, 1, 7, 3}))).size(), 2u);
  EXPECT_EQ(lines(Mesh(EntityId{1}, quad_record({0, -1, 2, 3}))).size(), 2u);
}

TEST(SubdMesh, PickSnapAndTransforms) {
  Mesh m(EntityId{1}, quad_record({0, 1, 2, 3}, 2));
  EXPECT_TRUE(m.hit_test({5 + 0.09, -0.09}, 0.1));  // 0.9 x tolerance on both axes
  EXPECT_FALSE(m.hit_test({5, 5}, 0.1));
  EXPECT_EQ(m.snap_points().size(), 5u);  // the unused vertex too
  EXPECT_FALSE(m.move_grip(0, {0, 0}));
  m.rotate({0, 0}, 3.141592653589793 / 2);
  EXPECT_NEAR(m.mesh.vertices[1].y, 10, 1e-12);
  EXPECT_EQ(m.mesh.vertices[1].z, 1);
  m.mirror({0, 0}, {0, 1e-7});
  EXPECT_NEAR(m.mesh.vertices[1].y, 10, 1e-12);
  const Mesh none(EntityId{2}, tarsk::Mesh{});
  EXPECT_EQ(none.bounds().max, (Point2{0, 0}));
  EXPECT_FALSE(none.hit_test({0, 0}, 1));
  EXPECT_EQ(none.type_name(), "Mesh");
}

}  // namespace
}  // namespace orvo::cad::entities
