// Block references take the box of their block's contents: nested, scaled, turned, arrayed and
// in a plane of their own; the box follows a changed block; a real drawing's references get the
// same boxes as an independent reader computes.

#include <orvo/cad/dxf/import/import.hpp>
#include <orvo/cad/entities/insert.hpp>
#include <orvo/core/document/document.hpp>

#include "support/testdata.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace orvo::core::document {
namespace {

namespace ent = cad::entities;
using ent::Bounds2D;
using ent::Point2;

block::Line line(Point2 a, Point2 b) {
  block::Line l;
  l.start = a;
  l.end = b;
  return l;
}

// INNER: a segment (0, 0)-(10, 0). OUTER: INNER placed at (5, 0), turned 90 degrees and doubled,
// so (5, 0)-(5, 20), beside a unit circle at the origin: box (-1, -1)-(5, 20).
Document nested_drawing() {
  Document doc{"boxes"};
  BlockDefinition inner;
  inner.name = "INNER";
  inner.entities = {line({0, 0}, {10, 0})};
  doc.blocks["INNER"] = inner;
  BlockDefinition outer;
  outer.name = "OUTER";
  block::Insert ref;
  ref.block_name = "INNER";
  ref.position = {5, 0};
  ref.x_scale = ref.y_scale = 2;
  ref.rotation = 90;
  block::Circle circle;
  circle.center = {0, 0};
  circle.radius = 1;
  outer.entities = {ref, circle};
  doc.blocks["OUTER"] = outer;
  return doc;
}

const RenderCacheEntry& record_of(const Document& doc, ent::EntityId id) {
  const auto& cache = doc.render_cache();
  const auto it = std::find_if(cache.begin(), cache.end(), [&](const RenderCacheEntry& r) { return r.entity_id == id; });
  EXPECT_NE(it, cache.end());
  return *it;
}

void expect_box(Point2 min, Point2 max, const Bounds2D& want) {
  EXPECT_NEAR(min.x, want.min.x, 1e-9);
  EXPECT_NEAR(min.y, want.min.y, 1e-9);
  EXPECT_NEAR(max.x, want.max.x, 1e-9);
  EXPECT_NEAR(max.y, want.max.y, 1e-9);
}

TEST(InsertBox, NestedTurnedScaledArrayedAndPlanarReferences) {
  struct Case {
    const char* what;
    void (*shape)(ent::Insert&);
    Bounds2D want;
  };
  // OUTER's box (-1, -1)-(5, 20) placed at (100, 50).
  const Case cases[] = {
      {"plain", [](ent::Insert&) {}, {{99, 49}, {105, 70}}},
      // (x, y) -> (100 - 3y, 50 + 2x)
      {"scaled 2 x 3 and turned 90",
       [](ent::Insert& i) {
         i.x_scale = 2;
         i.y_scale = 3;
         i.rotation = 90;
       },
       {{40, 48}, {103, 60}}},
      {"mirrored in x", [](ent::Insert& i) { i.x_scale = -1; }, {{95, 49}, {101, 70}}},
      {"three columns 50 apart, two rows 100 apart",
       [](ent::Insert& i) {
         i.column_count = 3;
         i.row_count = 2;
         i.column_spacing = 50;
         i.row_spacing = 100;
       },
       {{99, 49}, {205, 170}}},
      // A plane seen from below: x turns over, so (99, 49)-(105, 70) becomes (-105, 49)-(-99, 70).
      {"extrusion (0, 0, -1)", [](ent::Insert& i) { i.properties_mut().extrusion = kit::Vec3{0, 0, -1}; },
       {{-105, 49}, {-99, 70}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Document doc = nested_drawing();
    auto ins = std::make_unique<ent::Insert>(doc.next_entity_id(), "OUTER", 100, 50);
    c.shape(*ins);
    const ent::EntityId id = ins->id();
    doc.add_entity(std::move(ins));
    doc.update_render_cache(BuildMode::Sequential);
    const RenderCacheEntry& r = record_of(doc, id);
    expect_box(r.bounds_min, r.bounds_max, c.want);
    const auto extents = doc.compute_extents();
    ASSERT_TRUE(extents);
    expect_box(extents->min, extents->max, c.want);
    // A window round the contents takes the reference; one round its insertion point alone does not.
    const ent::Entity& e = *doc.entity(id);
    EXPECT_TRUE(e.inside_window(c.want.min - Point2{1, 1}, c.want.max + Point2{1, 1}));
    EXPECT_FALSE(e.inside_window({99.5, 49.5}, {100.5, 50.5}));
  }
}

TEST(InsertBox, AddedMovedAndRedefinedReferencesKeepTrueBoxes) {
  Document doc = nested_drawing();
  doc.update_render_cache(BuildMode::Sequential);
  // Added to a valid cache: the appended record already holds the contents box.
  auto ins = std::make_unique<ent::Insert>(doc.next_entity_id(), "OUTER", 0, 0);
  const ent::EntityId id = ins->id();
  doc.add_entity(std::move(ins));
  ASSERT_TRUE(doc.render_cache_valid());
  expect_box(record_of(doc, id).bounds_min, record_of(doc, id).bounds_max, {{-1, -1}, {5, 20}});
  // Moving clears the entity's caches; the next rebuild measures again.
  doc.entity_mut(id)->translate(10, 0);
  doc.update_render_cache(BuildMode::Sequential);
  expect_box(record_of(doc, id).bounds_min, record_of(doc, id).bounds_max, {{9, -1}, {15, 20}});
  // Editing the nested block reaches the outer reference's box.
  std::get<block::Line>(doc.block_mut("INNER")->entities[0]).end = {30, 0};
  doc.update_render_cache(BuildMode::Sequential);
  expect_box(record_of(doc, id).bounds_min, record_of(doc, id).bounds_max, {{9, -1}, {15, 60}});
  // A definition replaced through the table, then announced.
  BlockDefinition small;
  small.name = "OUTER";
  small.entities = {line({0, 0}, {1, 1})};
  doc.blocks["OUTER"] = small;
  doc.blocks_changed();
  doc.update_render_cache(BuildMode::Sequential);
  expect_box(record_of(doc, id).bounds_min, record_of(doc, id).bounds_max, {{10, 0}, {11, 1}});
  // A removed block leaves the insertion point.
  doc.remove_block("OUTER");
  doc.update_render_cache(BuildMode::Sequential);
  expect_box(record_of(doc, id).bounds_min, record_of(doc, id).bounds_max, {{10, 0}, {10, 0}});
}

TEST(InsertBox, ASelfReferenceStopsWithoutACrash) {
  Document doc{"boxes"};
  BlockDefinition loop;
  loop.name = "LOOP";
  block::Insert self;
  self.block_name = "LOOP";
  self.position = {100, 100};
  loop.entities = {line({0, 0}, {2, 2}), self};
  doc.blocks["LOOP"] = loop;
  auto ins = std::make_unique<ent::Insert>(doc.next_entity_id(), "LOOP", 0, 0);
  const ent::EntityId id = ins->id();
  doc.add_entity(std::move(ins));
  doc.update_render_cache(BuildMode::Sequential);
  const RenderCacheEntry& r = record_of(doc, id);
  EXPECT_LE(r.bounds_max.x, 1e6);
  EXPECT_GE(r.bounds_max.x, 2);
}

// The circle blocks of example_2000.dxf (radius about 130, references unturned at scale 1): their
// boxes as ezdxf's bbox module gives them.
TEST(InsertBox, RealDrawingReferencesGetTheirContentsBoxes) {
  TALVERN_REQUIRE_TESTDATA(path, "dxf/example_2000.dxf");
  auto imported = cad::dxf::import::import_dxf(path.string(), {});
  ASSERT_TRUE(imported.has_value());
  const Document& doc = imported->document;
  ASSERT_TRUE(doc.render_cache_valid());
  struct Want {
    Point2 at;
    Bounds2D box;
  };
  const Want wants[] = {
      {{8482.03056736465, -1381.341268226861}, {{8351.981562756775, -1511.3902728347368}, {8612.079571972527, -1251.2922636189853}}},
      {{9101.460565181957, -1582.968414015893}, {{8971.41156057408, -1713.0174186237687}, {9231.509569789832, -1452.9194094080171}}},
  };
  for (const Want& w : wants) {
    const auto hit = std::find_if(doc.render_cache().begin(), doc.render_cache().end(), [&](const RenderCacheEntry& r) {
      const auto* ins = ent::entity_cast<ent::Insert>(*doc.entity(r.entity_id));
      return ins && std::abs(ins->insertion_point.x - w.at.x) < 1e-6 && std::abs(ins->insertion_point.y - w.at.y) < 1e-6;
    });
    ASSERT_NE(hit, doc.render_cache().end());
    EXPECT_NEAR(hit->bounds_min.x, w.box.min.x, 1e-6);
    EXPECT_NEAR(hit->bounds_min.y, w.box.min.y, 1e-6);
    EXPECT_NEAR(hit->bounds_max.x, w.box.max.x, 1e-6);
    EXPECT_NEAR(hit->bounds_max.y, w.box.max.y, 1e-6);
  }
  // Extents reach over the contents of every reference, not just their insertion points: ezdxf
  // puts the lines of the large turned reference (scales 3256.5 and -1843.5, 311.3 degrees)
  // between (-2680430, -1672547) and (731427, 876719).
  const auto extents = doc.compute_extents();
  ASSERT_TRUE(extents);
  EXPECT_LE(extents->min.x, -2680430.0);
  EXPECT_LE(extents->min.y, -1672547.0);
  EXPECT_GE(extents->max.x, 731426.0);
  EXPECT_GE(extents->max.y, 876718.0);
}

}  // namespace
}  // namespace orvo::core::document
