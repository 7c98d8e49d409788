#include <orvo/core/document/insert_cache.hpp>

#include <gtest/gtest.h>

namespace orvo::core::document {
namespace {

using cad::entities::Bounds2D;
using cad::entities::EntityId;
using cad::entities::Insert;
using cad::entities::Point2;

block::Line line(Point2 a, Point2 b) {
  block::Line l;
  l.start = a;
  l.end = b;
  return l;
}

// A door block: an open leaf (0, 0)-(0, 10) and a closed leaf (0, 0)-(10, 0), one per state.
BlockTable door_blocks() {
  BlockTable t;
  BlockDefinition d;
  d.name = "DOOR";
  d.entities = {line({0, 0}, {0, 10}), line({0, 0}, {10, 0})};
  d.visibility_states = {{"Open", {0}}, {"Closed", {1}}};
  t["DOOR"] = d;
  return t;
}

TEST(InsertCaches, VisibilityStateChoosesTheContents) {
  const BlockTable blocks = door_blocks();
  Insert ins(EntityId{1}, "DOOR", 100, 0);
  refresh_insert_caches(ins, blocks);
  EXPECT_EQ(ins.cached_bounds, (Bounds2D{{100, 0}, {110, 10}}));  // no state: everything
  ins.visibility_state = "Closed";
  refresh_insert_caches(ins, blocks);
  EXPECT_EQ(ins.cached_bounds, (Bounds2D{{100, 0}, {110, 0}}));
  EXPECT_TRUE(ins.hit_test({105, 0}, 0.1));
  EXPECT_FALSE(ins.hit_test({100, 5}, 0.1));  // the open leaf is hidden in this state
  ins.visibility_state = "Open";
  refresh_insert_caches(ins, blocks);
  EXPECT_TRUE(ins.hit_test({100, 5}, 0.1));
  ins.visibility_state = "Unlisted";  // a state the block does not list shows everything
  refresh_insert_caches(ins, blocks);
  EXPECT_EQ(ins.cached_bounds, (Bounds2D{{100, 0}, {110, 10}}));
  ins.block_name = "MISSING";
  refresh_insert_caches(ins, blocks);
  EXPECT_FALSE(ins.cached_bounds);
  EXPECT_FALSE(ins.cached_primitives);
}

TEST(InsertCaches, ArraysCoverEveryItem) {
  const BlockTable blocks = door_blocks();
  Insert ins(EntityId{1}, "DOOR", 0, 0);
  ins.column_count = 3;
  ins.row_count = 2;
  ins.column_spacing = 20;
  ins.row_spacing = 30;
  ins.rotation = 90;
  refresh_insert_caches(ins, blocks);
  ASSERT_TRUE(ins.cached_bounds);
  EXPECT_NEAR(ins.cached_bounds->min.x, -40, 1e-9);  // rows run along -x once turned
  EXPECT_NEAR(ins.cached_bounds->max.y, 50, 1e-9);   // columns along +y
  ASSERT_TRUE(ins.cached_primitives);
  EXPECT_EQ(ins.cached_primitives->size(), 2u * 6u);
  EXPECT_TRUE(ins.hit_test({-30, 45}, 0.1));  // in the last item
  EXPECT_EQ(ins.type_name(), "Rectangular Array");
}

}  // namespace
}  // namespace orvo::core::document
