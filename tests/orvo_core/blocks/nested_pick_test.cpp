#include <orvo/cad/entities/insert.hpp>
#include <orvo/cad/entities/line.hpp>
#include <orvo/core/document/block_bounds.hpp>
#include <orvo/core/document/block_primitives.hpp>
#include <orvo/core/document/document.hpp>
#include <orvo/core/document/geometry.hpp>
#include <orvo/core/document/nested_pick.hpp>

#include <gtest/gtest.h>

namespace orvo::core::document {
namespace {

using cad::entities::EntityId;
using cad::entities::Point2;

block::Line line(Point2 a, Point2 b) {
  block::Line l;
  l.start = a;
  l.end = b;
  return l;
}
block::Insert ref(std::string name, Point2 at, double sx = 1, double sy = 1, double rot = 0) {
  block::Insert i;
  i.block_name = std::move(name);
  i.position = at;
  i.x_scale = sx;
  i.y_scale = sy;
  i.rotation = rot;
  return i;
}
void add_block(Document& doc, std::string name, std::vector<BlockEntity> entities) {
  BlockDefinition d;
  d.name = name;
  d.entities = std::move(entities);
  doc.blocks[name] = std::move(d);
}

TEST(SubEntityId, NameCaseAndSaturation) {
  EXPECT_EQ(sub_entity_id("Door", 3), sub_entity_id("DOOR", 3));
  EXPECT_NE(sub_entity_id("Door", 3), sub_entity_id("Window", 3));
  EXPECT_TRUE(sub_entity_id("Door", 3).is_sub_entity());
  EXPECT_EQ(sub_entity_id("Door", 2000000).value & 0xFFFFF, 0xFFFFFu);
  EXPECT_EQ(sub_entity_id("Door", 2000000), sub_entity_id("Door", 1048575));
  EXPECT_EQ(sub_entity_id("", 0).value, (std::uint64_t{1} << 63) | (0x39210888c9400000ULL & ~(std::uint64_t{1} << 63)));
}

TEST(NestedPick, ThreeLevelsReturnSubEntityPath) {
  Document doc("t");
  add_block(doc, "LEAF", {line({0, 0}, {1, 0}), line({0, 1}, {1, 1})});
  add_block(doc, "MID", {ref("LEAF", {10, 0}, 2, 2)});
  add_block(doc, "TOP", {line({-100, -100}, {-99, -99}), ref("MID", {0, 100}, 1, 1, 90)});
  // LEAF's second line (0,1)-(1,1): in MID (10,2)-(12,2); turned by 90 and moved: (-2,110)-(-2,112).
  const auto hit = pick_nested_in_block(doc, "TOP", BlockFrame{}, {-2, 111}, 0.01, 0);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->leaf, sub_entity_id("LEAF", 1));
  EXPECT_EQ(hit->path, (std::vector<EntityId>{sub_entity_id("MID", 0), sub_entity_id("TOP", 1)}));
  EXPECT_NEAR(hit->frame.origin.x, 0, 1e-9);
  EXPECT_NEAR(hit->frame.origin.y, 110, 1e-9);
  EXPECT_FALSE(pick_nested_in_block(doc, "TOP", BlockFrame{}, {50, 50}, 0.01, 0));
  const auto direct = pick_nested_in_block(doc, "TOP", BlockFrame{}, {-99.5, -99.5}, 0.01, 0);
  ASSERT_TRUE(direct.has_value());
  EXPECT_TRUE(direct->path.empty());

  const auto live = doc.block_sub_entity("leaf", 1);
  EXPECT_EQ(live, nullptr);  // block names are exact in the table
  doc.blocks["LEAF"].handle_index["2F"] = 1;
  const auto e = doc.block_sub_entity("LEAF", 1);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->id(), sub_entity_id("LEAF", 1));
  EXPECT_EQ(e->properties().handle, "2F");
  EXPECT_EQ(doc.block_sub_entity("LEAF", 2), nullptr);
}

TEST(NestedPick, LaterEntityWinsAndDegenerateOrCyclicGiveNothing) {
  Document doc("t");
  add_block(doc, "B", {line({0, 0}, {10, 0}), line({5, -5}, {5, 5})});
  const auto hit = pick_nested_in_block(doc, "B", BlockFrame{}, {5, 0}, 0.1, 0);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->leaf, sub_entity_id("B", 1));
  EXPECT_FALSE(pick_nested_in_block(doc, "B", BlockFrame{{0, 0}, {0, 1}, {0, 0}}, {5, 0}, 0.1, 0));
  add_block(doc, "SELF", {ref("SELF", {1, 0})});
  EXPECT_FALSE(pick_nested_in_block(doc, "SELF", BlockFrame{}, {0, 0}, 0.1, 0));
  add_block(doc, "FLAT", {ref("B", {0, 0}, 0, 1)});  // zero x scale
  EXPECT_FALSE(pick_nested_in_block(doc, "FLAT", BlockFrame{}, {5, 0}, 0.1, 0));
}

TEST(DocumentPick, BlockReferencesHitTheirContents) {
  Document doc("t");
  add_block(doc, "B", {line({0, 0}, {10, 0})});
  auto ins = std::make_unique<cad::entities::Insert>(EntityId{5}, "B", 100, 0);
  ins->cached_bounds = block_bounds_in_state(doc.blocks["B"], doc.blocks, std::nullopt);
  ins->cached_bounds->min += Point2{100, 0};
  ins->cached_bounds->max += Point2{100, 0};
  ins->cached_primitives = block_primitives(doc.blocks["B"], {100, 0}, 1, 1, 0, std::nullopt, doc.blocks, 0);
  doc.add_entity(std::move(ins));
  doc.update_render_cache(BuildMode::Sequential);
  EXPECT_EQ(doc.pick_entities({105, 0.05}, 0.1, false), (std::vector<EntityId>{EntityId{5}}));
  EXPECT_TRUE(doc.pick_entities({105, 0.5}, 0.1, false).empty());
  EXPECT_EQ(render_kind_of(*doc.entity(EntityId{5})), RenderKind::Insert);
}

TEST(InsertWorldBounds, ExtrusionCarriesTheBoxThroughItsPlane) {
  cad::entities::Insert ins(EntityId{1}, "B", 10, 0);
  ins.cached_bounds = cad::entities::Bounds2D{{10, 0}, {12, 3}};
  EXPECT_FALSE(entity_world_bounds(ins).has_value());  // no extrusion: the plain box stands
  ins.properties_mut().extrusion = kit::Vec3{0, 0, -1};  // mirrored plane: x turns over
  const auto b = entity_world_bounds(ins);
  ASSERT_TRUE(b.has_value());
  EXPECT_EQ(b->min, (Point2{-12, 0}));
  EXPECT_EQ(b->max, (Point2{-10, 3}));
}

}  // namespace
}  // namespace orvo::core::document
