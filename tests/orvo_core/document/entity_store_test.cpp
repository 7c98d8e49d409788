#include <orvo/cad/entities/viewport.hpp>
#include <orvo/cad/entities/dimension.hpp>
#include <orvo/core/document/document.hpp>

#include <kit/env.hpp>
#include <kit/par.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "test_entities.hpp"

namespace orvo::core::document {
namespace {

using test::segment;

// Sets an environment variable for one scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    ::setenv(name, value, 1);
    kit::env::reset_cache_for_tests();
  }
  ~ScopedEnv() {
    ::unsetenv(name_);
    kit::env::reset_cache_for_tests();
  }

 private:
  const char* name_;
};

std::size_t count_lines_with(const std::string& text, const std::string& needle) {
  std::size_t n = 0;
  for (std::size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
  return n;
}

TEST(DocumentStore, NextIdStartsAtOneAndFollowsInsertedIds) {
  Document doc("d");
  EXPECT_EQ(doc.next_entity_id(), EntityId{1});
  EXPECT_EQ(doc.next_entity_id(), EntityId{2});
  doc.add_entity(segment(100, {0, 0}, {1, 0}));
  EXPECT_EQ(doc.next_entity_id(), EntityId{101});
  // Removing the largest id lowers the floor again, but never below ids already handed out.
  doc.insert_loaded(segment(500, {0, 0}, {1, 0}));
  doc.remove_entity(EntityId{500});
  EXPECT_EQ(doc.next_entity_id(), EntityId{102});
  doc.insert_loaded(segment(300, {0, 0}, {1, 0}));
  EXPECT_EQ(doc.next_entity_id(), EntityId{301});
}

TEST(DocumentStore, NextIdIsDistinctAcrossPoolWorkers) {
  Document doc("d");
  doc.add_entity(segment(50, {0, 0}, {1, 0}));
  const auto ids = kit::par::map_indexed<std::uint64_t>(2000, [&](std::size_t) { return doc.next_entity_id().value; });
  const std::set<std::uint64_t> distinct(ids.begin(), ids.end());
  EXPECT_EQ(distinct.size(), ids.size());
  EXPECT_EQ(*distinct.begin(), 51u);
  EXPECT_EQ(*distinct.rbegin(), 2050u);
}

TEST(DocumentStore, AddFindChangeRemoveWithEpochAndDrawOrder) {
  Document doc("d");
  const EntityId a = doc.next_entity_id();
  doc.add_entity(segment(a.value, {0, 0}, {10, 0}));
  // Added while the cache is not valid: one bump for the insertion, one to invalidate.
  EXPECT_EQ(doc.epoch(), 2u);
  EXPECT_TRUE(doc.modified());
  EXPECT_EQ(doc.last_added(), a);
  ASSERT_NE(doc.entity(a), nullptr);
  EXPECT_EQ(doc.entity(a)->type_name(), "Line");
  EXPECT_EQ(doc.draw_order_of(a), 0u);

  const EntityId b = doc.next_entity_id();
  doc.add_entity(segment(b.value, {0, 0}, {0, 10}));
  EXPECT_EQ(doc.draw_order_of(b), 1u);
  EXPECT_EQ(doc.next_draw_order(), 2u);

  const std::uint64_t before = doc.epoch();
  cad::entities::Entity* e = doc.entity_mut(a);
  ASSERT_NE(e, nullptr);
  e->translate(5, 0);
  EXPECT_EQ(doc.epoch(), before + 1);
  EXPECT_EQ(doc.entity_mut(EntityId{999}), nullptr);
  EXPECT_EQ(doc.epoch(), before + 2);

  doc.selection.insert(a);
  doc.selection.insert(b);
  auto removed = doc.remove_entity(a);
  ASSERT_NE(removed, nullptr);
  EXPECT_EQ(removed->id(), a);
  EXPECT_EQ(doc.entity(a), nullptr);
  EXPECT_FALSE(doc.selection.contains(a));
  EXPECT_TRUE(doc.selection.contains(b));
  // The draw-order entry outlives the entity, so undo puts it back in place.
  EXPECT_EQ(doc.draw_order_of(a), 0u);
  doc.add_entity(std::move(removed));
  EXPECT_EQ(doc.draw_order_of(a), 0u);
}

TEST(DocumentStore, RemovingAnAbsentIdStillBumpsAndMarks) {
  Document doc("d");
  EXPECT_EQ(doc.remove_entity(EntityId{5}), nullptr);
  EXPECT_EQ(doc.epoch(), 1u);
  EXPECT_TRUE(doc.modified());
}

TEST(DocumentStore, ReplacementKeepsOneEntryAndItsDrawOrder) {
  Document doc("d");
  doc.add_entity(segment(1, {0, 0}, {1, 0}));
  doc.add_entity(segment(2, {0, 0}, {1, 0}));
  doc.add_entity(segment(1, {5, 5}, {6, 5}));
  EXPECT_EQ(doc.entities().size(), 2u);
  EXPECT_EQ(doc.draw_order_of(EntityId{1}), 0u);
  EXPECT_EQ(doc.entity(EntityId{1})->bounds().min, (cad::entities::Point2{5, 5}));
}

TEST(DocumentStore, ReplacementWhileCacheIsValidNeverLeavesTwoRecords) {
  Document doc("d");
  doc.add_entity(segment(1, {0, 0}, {1, 0}));
  doc.add_entity(segment(2, {0, 0}, {100, 100}));
  doc.update_render_cache(BuildMode::Sequential);
  ASSERT_TRUE(doc.render_cache_valid());
  doc.add_entity(segment(1, {50, 50}, {51, 50}));
  // The replacement invalidates instead of appending a stale twin.
  EXPECT_FALSE(doc.render_cache_valid());
  doc.update_render_cache(BuildMode::Sequential);
  std::size_t records_for_1 = 0;
  for (const RenderCacheEntry& r : doc.render_cache()) records_for_1 += r.entity_id == EntityId{1} ? 1 : 0;
  EXPECT_EQ(records_for_1, 1u);
  EXPECT_EQ(doc.pick_entities({50.5, 50}, 0.01, false), (std::vector<EntityId>{EntityId{1}}));
  EXPECT_EQ(doc.pick_entities({50, 50}, 0.01, false), (std::vector<EntityId>{EntityId{2}, EntityId{1}}));
  EXPECT_TRUE(doc.pick_entities({0.5, 0}, 0.01, false).empty());
}

TEST(DocumentStore, AddWhileCacheIsValidAppendsOneRecord) {
  Document doc("d");
  doc.add_entity(segment(1, {0, 0}, {10, 10}));
  doc.update_render_cache(BuildMode::Sequential);
  const std::uint64_t epoch = doc.epoch();
  doc.add_entity(segment(2, {2, 2}, {3, 3}));
  EXPECT_TRUE(doc.render_cache_valid());
  EXPECT_EQ(doc.epoch(), epoch + 2);
  ASSERT_EQ(doc.render_cache().size(), 2u);
  EXPECT_EQ(doc.render_cache()[1].entity_id, EntityId{2});
  EXPECT_EQ(doc.added_since_mesh(), (std::vector<EntityId>{EntityId{2}}));
  EXPECT_EQ(doc.pick_entities({2.5, 2.5}, 0.01, false), (std::vector<EntityId>{EntityId{2}, EntityId{1}}));
}

TEST(DocumentStore, AddingADimensionLaysOutItsText) {
  Document doc("d");
  auto dim = std::make_unique<cad::entities::Dimension>(EntityId{1});
  dim->ext2 = {10, 0};
  doc.add_entity(std::move(dim));
  const auto* stored = cad::entities::entity_cast<cad::entities::Dimension>(*doc.entity(EntityId{1}));
  ASSERT_NE(stored, nullptr);
  EXPECT_TRUE(stored->text_box_valid);
  EXPECT_GT(stored->text_half_width, 0.0);
}

TEST(DocumentStore, RemovingAViewportClearsItFromEveryLayout) {
  Document doc("d");
  doc.add_layout("A");
  doc.add_layout("B");
  doc.layouts[1].viewport_ids = {EntityId{4}, EntityId{9}, EntityId{4}};
  doc.layouts[2].viewport_ids = {EntityId{4}};
  doc.add_entity(std::make_unique<cad::entities::ViewportEntity>(EntityId{4}, cad::entities::Point2{0, 0}, 1, 1));
  doc.add_entity(segment(9, {0, 0}, {1, 1}, "Line"));
  doc.remove_entity(EntityId{9});
  EXPECT_EQ(doc.layouts[1].viewport_ids.size(), 3u);
  doc.remove_entity(EntityId{4});
  EXPECT_EQ(doc.layouts[1].viewport_ids, (std::vector<EntityId>{EntityId{9}}));
  EXPECT_TRUE(doc.layouts[2].viewport_ids.empty());
}

TEST(DocumentStore, ClearSelectionRemembersAndCounts) {
  Document doc("d");
  doc.selection = {EntityId{1}, EntityId{2}};
  doc.clear_selection();
  EXPECT_TRUE(doc.selection.empty());
  EXPECT_EQ(doc.previous_selection.size(), 2u);
  EXPECT_EQ(doc.selection_generation, 1u);
  doc.clear_selection();
  EXPECT_EQ(doc.previous_selection.size(), 2u);
  EXPECT_EQ(doc.selection_generation, 2u);
}

TEST(DocumentTrace, EpochTracePrintsTwoLinesForAnAddToAnInvalidCache) {
  ScopedEnv env("ORVO_EPOCH_TRACE", "");
  Document doc("d");
  testing::internal::CaptureStderr();
  doc.add_entity(segment(1, {0, 0}, {1, 0}));
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(count_lines_with(err, "[EPOCH] "), 2u);
  EXPECT_NE(err.find("[EPOCH] 1 <- "), std::string::npos);
  EXPECT_NE(err.find("entity_store_test.cpp:"), std::string::npos);
}

TEST(DocumentTrace, DirtyTraceOnlyForExactlyOneAndOnlyFirstChange) {
  {
    ScopedEnv env("ORVO_DIRTY_TRACE", "1");
    Document doc("Drawing1.dxf");
    testing::internal::CaptureStderr();
    doc.mark_dirty();
    doc.mark_dirty();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(count_lines_with(err, "[DIRTY] 'Drawing1.dxf' kirlendi:"), 1u);
    doc.mark_saved();
    EXPECT_FALSE(doc.modified());
  }
  {
    ScopedEnv env("ORVO_DIRTY_TRACE", "true");
    Document doc("d");
    testing::internal::CaptureStderr();
    doc.mark_dirty();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(doc.modified());
  }
}

}  // namespace
}  // namespace orvo::core::document
