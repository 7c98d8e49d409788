#include <orvo/cad/entities/insert.hpp>
#include <orvo/cad/entities/line.hpp>
#include <orvo/core/document/block_bounds.hpp>
#include <orvo/core/document/block_primitives.hpp>
#include <orvo/core/document/document.hpp>
#include <orvo/core/document/geometry.hpp>
#include <orvo/core/document/insert_cache.hpp>
#include <orvo/core/document/nested_pick.hpp>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <numbers>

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

TEST(NestedPick, FilledRecordsPickInside) {
  Document doc("t");
  block::Hatch fill;
  fill.solid_fill = true;
  fill.loops = {{{{0, 0}, {4, 0}, {4, 4}, {0, 4}}, 1}};
  block::Wipeout mask;
  mask.vertices = {{10, 10}, {12, 10}, {12, 12}};
  add_block(doc, "F", {fill, mask});
  const auto hit = pick_nested_in_block(doc, "F", BlockFrame{}, {2, 2}, 0.01, 0);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->leaf, sub_entity_id("F", 0));
  EXPECT_EQ(doc.block_sub_entity("F", 0)->type_name(), "Hatch");
  EXPECT_EQ(doc.block_sub_entity("F", 1)->type_name(), "Wipeout");
  ASSERT_TRUE(pick_nested_in_block(doc, "F", BlockFrame{}, {11.5, 10.5}, 0.01, 0));
}

TEST(NestedPick, FanOutOfReferencesStaysBounded) {
  Document doc("t");
  for (int level = 0; level < 30; ++level) {
    std::vector<BlockEntity> es;
    for (int k = 0; k < 10; ++k) es.emplace_back(ref(fmt::format("N{}", level + 1), {static_cast<double>(k), 0}));
    add_block(doc, fmt::format("N{}", level), std::move(es));
  }
  EXPECT_FALSE(pick_nested_in_block(doc, "N0", BlockFrame{}, {500, 500}, 0.01, 0));  // a miss, in bounded time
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

TEST(InsertWorldBounds, WithoutCachesTheOwnBoxIsCarriedThroughThePlane) {
  cad::entities::Insert ins(EntityId{1}, "B", 10, 0);
  ins.attributes.push_back({});
  ins.attributes[0].value = "AB";
  ins.attributes[0].insertion = {10, 0};
  ins.attributes[0].height = 1;
  EXPECT_FALSE(entity_world_bounds(ins).has_value());  // no extrusion: the plain box stands
  ins.properties_mut().extrusion = kit::Vec3{0, 0, -1};  // mirrored plane: x turns over
  const auto b = entity_world_bounds(ins);
  ASSERT_TRUE(b.has_value());
  EXPECT_NEAR(b->min.x, -11.2, 1e-9);
  EXPECT_NEAR(b->max.x, -10, 1e-9);
  ins.cached_bounds = cad::entities::Bounds2D{{-12, 0}, {-10, 3}};  // cached boxes are world boxes
  EXPECT_FALSE(entity_world_bounds(ins).has_value());
}

TEST(InsertWorldGeometry, ThreeLevelsInAMirroredPlane) {
  // LEAF: a unit square outline and an arc; MID places it scaled (1, 3) at (10, 0); TOP places MID
  // turned by 90 degrees and scaled (2, 1). The reference sits in the plane seen from below.
  BlockTable t;
  block::Arc arc;
  arc.center = {0, 0};
  arc.radius = 1;
  arc.start_angle = 0;
  arc.end_angle = std::numbers::pi / 2;
  t["LEAF"].entities = {line({0, 0}, {1, 0}), line({1, 0}, {1, 1}), line({1, 1}, {0, 1}), line({0, 1}, {0, 0}), arc};
  t["MID"].entities = {ref("LEAF", {10, 0}, 1, 3)};
  t["TOP"].entities = {ref("MID", {0, 0}, 2, 1, 90)};
  cad::entities::Insert ins(EntityId{1}, "TOP", 100, 0);
  refresh_insert_caches(ins, t);
  ASSERT_TRUE(ins.cached_bounds);
  // In the plane: MID box (10..11, 0..3) scaled (2, 1) then turned: x -3..0, y 20..22, then moved.
  EXPECT_NEAR(ins.cached_bounds->min.x, 97, 1e-9);
  EXPECT_NEAR(ins.cached_bounds->max.y, 22, 1e-9);
  EXPECT_TRUE(ins.hit_test({100, 21}, 0.01));  // LEAF's left edge lands on x = 100
  ins.properties_mut().extrusion = kit::Vec3{0, 0, -1};
  refresh_insert_caches(ins, t);
  EXPECT_NEAR(ins.cached_bounds->min.x, -100, 1e-9);  // seen from below, x turns over
  EXPECT_NEAR(ins.cached_bounds->max.x, -97, 1e-9);
  EXPECT_NEAR(ins.cached_bounds->min.y, 20, 1e-9);
  EXPECT_NEAR(ins.cached_bounds->max.y, 22, 1e-9);
  EXPECT_TRUE(ins.hit_test({-100, 21}, 0.01));
  EXPECT_FALSE(ins.hit_test({100, 21}, 0.01));
  // The arc keeps its shape: its mirrored sweep still passes its mirrored midpoint.
  const auto& prims = *ins.cached_primitives;
  const auto& a = std::get<cad::entities::prim::Arc>(prims.back());
  const double mid = (a.start_angle + a.end_angle) / 2;
  const Point2 on = a.center + Point2{std::cos(mid), std::sin(mid)} * a.radius;
  EXPECT_TRUE(ins.hit_test(on, 1e-6));
  // A tilted plane: circles and arcs become sampled outlines.
  ins.properties_mut().extrusion = kit::Vec3{1, 0, 1};
  refresh_insert_caches(ins, t);
  EXPECT_TRUE(std::holds_alternative<cad::entities::prim::Polyline>(ins.cached_primitives->back()));
}

}  // namespace
}  // namespace orvo::core::document
