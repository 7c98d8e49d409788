#include <orvo/core/document/block_entity.hpp>
#include <orvo/core/document/geometry.hpp>

#include <orvo/cad/entities/arc.hpp>
#include <orvo/cad/entities/circle.hpp>
#include <orvo/cad/entities/line.hpp>
#include <orvo/cad/entities/polyline.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace orvo::core::document {
namespace {

TEST(Ocs, ArbitraryAxisCases) {
  EXPECT_EQ(Ocs::from_normal({0, 0, 1}), Ocs{});
  EXPECT_EQ(Ocs::from_normal({0, 0, 2}), Ocs{});
  const Ocs down = Ocs::from_normal({0, 0, -1});
  EXPECT_EQ(down.x, (kit::Vec3{-1, 0, 0}));
  EXPECT_EQ(down.z, (kit::Vec3{0, 0, -1}));
  const Ocs small = Ocs::from_normal({0.01, 0, 1});  // (0, 1, 0) x N branch
  EXPECT_NEAR(small.x.x, 1.0, 1e-3);
  EXPECT_NEAR(small.x.z, -0.01, 1e-3);
  const Ocs big = Ocs::from_normal({0.1, 0, 1});  // (0, 0, 1) x N branch
  EXPECT_NEAR(big.x.y, 1.0, 1e-12);
  const Ocs zero = Ocs::from_normal({0, 0, 0});
  EXPECT_EQ(zero.x, (kit::Vec3{0, 0, 0}));
  EXPECT_EQ(zero.z, (kit::Vec3{0, 0, 0}));
}

TEST(BulgeSegment, HalfCircleAndDegenerateCases) {
  const auto pts = bulge_segment_points({0, 0}, {2, 0}, 1.0, 16);
  ASSERT_EQ(pts.size(), 17u);
  EXPECT_NEAR(pts.front().x, 0, 1e-12);
  EXPECT_NEAR(pts.back().x, 2, 1e-12);
  EXPECT_NEAR(pts[8].x, 1, 1e-12);
  EXPECT_NEAR(pts[8].y, -1, 1e-12);
  EXPECT_EQ(bulge_segment_points({1, 1}, {1, 1}, 1.0, 16).size(), 1u);
  EXPECT_EQ(bulge_segment_points({0, 0}, {2, 0}, 1e-11, 16).size(), 2u);
}

TEST(Outlines, ArcSegmentCountsAndPolylineBulges) {
  const Ocs ocs;
  EXPECT_EQ(arc_outline(ocs, 0, {0, 0}, 1, 0, 0).size(), 65u);
  EXPECT_EQ(arc_outline(ocs, 0, {0, 0}, 1, 0, 10 * std::numbers::pi / 180).size(), 5u);
  EXPECT_EQ(circle_outline(ocs, 0, {0, 0}, 2).size(), 65u);
  const std::vector<PolylineVertex2> v{{0, 0, 1, 0, 0}, {2, 0, 0, 0, 0}};
  const auto open = polyline_outline(ocs, 0, v, false);
  ASSERT_TRUE(open);
  EXPECT_EQ(open->size(), 2u + 15u);
  const auto closed = polyline_outline(ocs, 0, v, true);
  EXPECT_EQ(closed->size(), 2u + 15u + 1u);
  EXPECT_FALSE(polyline_outline(ocs, 0, {}, true));
  const Ocs flipped = Ocs::from_normal({0, 0, -1});
  const auto quad = quad_outline(flipped, 0, {kit::Vec2{0, 0}, {1, 0}, {0, 1}, {1, 1}});
  EXPECT_EQ(quad[1], (kit::Vec2{-1, 0}));
  EXPECT_EQ(quad[2], (kit::Vec2{-1, 1}));
}

// Entities carrying an extrusion are outlined in their object coordinates; without one (or for
// kinds without an outline) there is none.
TEST(Outlines, EntitiesWithAnExtrusionAreOutlinedInWorldCoordinates) {
  using namespace cad::entities;
  Circle circle(EntityId{1}, 2, 0, 1);
  EXPECT_FALSE(entity_outline_points(circle));
  circle.properties_mut().extrusion = kit::Vec3{0, 0, -1};  // mirrored about the Y axis
  const auto ring = entity_outline_points(circle);
  ASSERT_TRUE(ring);
  ASSERT_EQ(ring->size(), 65u);
  EXPECT_NEAR(ring->front().x, -3.0, 1e-12);
  const auto box = entity_world_bounds(circle);
  ASSERT_TRUE(box);
  EXPECT_NEAR(box->min.x, -3.0, 1e-12);
  EXPECT_NEAR(box->max.x, -1.0, 1e-12);

  Arc arc(EntityId{2}, 0, 0, 1, 0, std::numbers::pi / 18);  // ten degrees: the floor of four segments
  arc.properties_mut().extrusion = kit::Vec3{0, 0, 1};
  EXPECT_EQ(entity_outline_points(arc)->size(), 5u);

  Polyline square(EntityId{3}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, true);
  square.properties_mut().extrusion = kit::Vec3{0, 0, 1};
  square.vertices[1].bulge = 1.0;  // a half circle bulging to the right of (1,0)-(1,1)
  const auto outline = entity_outline_points(square);
  ASSERT_TRUE(outline);
  EXPECT_EQ(outline->size(), 4u + 15u + 1u);
  EXPECT_NEAR(entity_world_bounds(square)->max.x, 1.5, 1e-12);

  Line line(EntityId{4}, 0, 0, 1, 1);
  line.properties_mut().extrusion = kit::Vec3{0, 0, 1};
  EXPECT_FALSE(entity_outline_points(line));
  EXPECT_FALSE(entity_world_bounds(line));
}

TEST(BlockRecords, SharedPropertyEncodings) {
  using namespace cad::entities;
  EXPECT_EQ(block_color_of(ColorRgb{10, 20, 30}), (BlockColor{7, 0x0A141E}));
  EXPECT_EQ(block_color_of(ColorIndex{5}), (BlockColor{5, std::nullopt}));
  EXPECT_EQ(block_color_of(ColorByLayer{}), (BlockColor{256, std::nullopt}));
  EXPECT_EQ(block_color_of(ColorByBlock{}), (BlockColor{0, std::nullopt}));
  EXPECT_EQ(block_lineweight_of(0.25f), 25);
  EXPECT_EQ(block_lineweight_of(0.005f), 1);
  EXPECT_EQ(block_lineweight_of(-1.0f), -1);
  EXPECT_EQ(block_lineweight_of(1e9f), 32767);
  EXPECT_EQ(sanitized_base_point("*D12", {5, 5}), (kit::Vec2{0, 0}));
  EXPECT_EQ(sanitized_base_point("Door", {2e12, 5}), (kit::Vec2{0, 5}));
  EXPECT_EQ(sanitized_base_point("Door", {std::nan(""), 5}), (kit::Vec2{0, 5}));
}

TEST(BlockRecords, VariantNumbersAndSerialisability) {
  EXPECT_EQ(BlockEntity(block::Dimension{}).index(), 22u);
  EXPECT_EQ(BlockEntity(kit::Box<block::Table>()).index(), 28u);
  EXPECT_EQ(serial_index(22), 22u);
  EXPECT_EQ(serial_index(28), 23u);
  EXPECT_EQ(serial_index(33), 28u);
  for (std::size_t v : {23u, 24u, 25u, 26u, 27u, 34u}) EXPECT_FALSE(serial_index(v)) << v;
  EXPECT_EQ(unserializable_message(23), "the enum variant BlockEntity::RText cannot be serialized");
  EXPECT_EQ(unserializable_message(26), "the enum variant BlockEntity::Ole2Frame cannot be serialized");
  EXPECT_EQ(unserializable_message(34), "the enum variant BlockEntity::Acis cannot be serialized");
  EXPECT_EQ(xref_status_text(XrefStatus::NotFound), "Not Found");
}

TEST(BlockRecords, CopiesAreDeepAndVisibilityDefaultsToShown) {
  BlockDefinition def;
  def.name = "B";
  block::Polyline poly;
  poly.vertices = {{0, 0, 0, 0, 0}, {1, 1, 0, 0, 0}};
  def.entities.push_back(poly);
  block::Table table;
  table.properties_mut().layer = "Tables";
  def.entities.push_back(kit::Box<block::Table>(table));
  def.entity_shown = {false};
  BlockDefinition copy = def;
  std::get<block::Polyline>(copy.entities[0]).vertices.clear();
  std::get<kit::Box<block::Table>>(copy.entities[1])->properties_mut().layer = "Changed";
  EXPECT_EQ(std::get<block::Polyline>(def.entities[0]).vertices.size(), 2u);
  EXPECT_EQ(std::get<kit::Box<block::Table>>(def.entities[1])->properties().layer, "Tables");
  EXPECT_FALSE(def.is_shown(0));
  EXPECT_TRUE(def.is_shown(1));
}

}  // namespace
}  // namespace orvo::core::document
