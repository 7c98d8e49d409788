#include <orvo/cad/entities/leader.hpp>
#include <orvo/cad/entities/line.hpp>
#include <orvo/cad/entities/polyline.hpp>
#include <orvo/core/document/annotative.hpp>
#include <orvo/cad/entities/hatch.hpp>
#include <orvo/cad/entities/dimension.hpp>
#include <orvo/cad/entities/text.hpp>
#include <orvo/core/document/document.hpp>

#include <kit/log.hpp>
#include <kit/par.hpp>

#include <gtest/gtest.h>

#include <random>

#include "test_entities.hpp"

namespace orvo::core::document {
namespace {

using test::segment;

TEST(RenderRecord, ColourWidthLayerFlagsAndKind) {
  LayerTable layers = LayerTable::with_default_layer();
  Layer red;
  red.name = "Red";
  red.color = {200, 10, 10};
  red.lineweight = 0.5f;
  red.transparency = 128;
  layers.add(red);
  Layer off;
  off.name = "Defpoints";
  off.on = false;
  layers.add(off);

  auto e = segment(4, {0, 0}, {2, 3});
  e->properties_mut().layer = "red";
  e->properties_mut().lineweight = -1.0f;
  RenderCacheEntry r = build_render_cache_entry(*e, layers, 17);
  EXPECT_EQ(r.entity_id, EntityId{4});
  EXPECT_EQ(r.sequence, 17);
  EXPECT_EQ(r.layer_name, "red");
  EXPECT_EQ(r.layer_key, "RED");
  EXPECT_EQ(r.color, 200u | (10u << 8) | (10u << 16) | (128u << 24));
  EXPECT_EQ(r.pixel_width, 5.0f);
  EXPECT_EQ(r.layer_color, (std::array<std::uint8_t, 3>{200, 10, 10}));
  EXPECT_EQ(r.kind, RenderKind::Other);  // kinds are told by type, not by name
  EXPECT_EQ(build_render_cache_entry(cad::entities::Line(EntityId{5}, 0, 0, 1, 1), layers, 0).kind, RenderKind::Line);
  EXPECT_EQ(r.bounds_max, (kit::Vec2{2, 3}));
  EXPECT_FALSE(r.hidden);

  e->properties_mut().layer = "defpoints";
  e->properties_mut().color = cad::entities::ColorIndex{1};
  e->properties_mut().transparency = 9;
  r = build_render_cache_entry(*e, layers, 0);
  EXPECT_TRUE(r.on_defpoints);
  EXPECT_TRUE(r.hidden);
  EXPECT_EQ(r.color, 255u | (9u << 24));

  e->properties_mut().layer = "missing";
  e->properties_mut().color = cad::entities::ColorByLayer{};
  e->properties_mut().transparency.reset();
  r = build_render_cache_entry(*e, layers, 0);
  EXPECT_EQ(r.color, 0xFFFFFFFFu);
  EXPECT_EQ(r.pixel_width, 1.0f);

  cad::entities::Line xline(EntityId{1}, 0, 0, 1, 1);
  xline.kind = cad::entities::LineKind::XLine;
  EXPECT_EQ(build_render_cache_entry(xline, layers, 0).infinite, true);
  EXPECT_EQ(build_render_cache_entry(*segment(1, {0, 0}, {1, 1}, "XLine"), layers, 0).infinite, false);
  EXPECT_EQ(build_render_cache_entry(cad::entities::Leader(EntityId{1}, {{0, 0}, {1, 1}}), layers, 0).kind,
            RenderKind::Leader);
  EXPECT_EQ(build_render_cache_entry(cad::entities::Text(EntityId{2}, "t", {0, 0}, 1), layers, 0).kind, RenderKind::Text);
  EXPECT_EQ(build_render_cache_entry(cad::entities::Dimension(EntityId{3}), layers, 0).kind, RenderKind::Dimension);
}

// Own transparency moves curves and fills out of the per-kind class (the mesh still draws them by
// their shape); the annotative gate hides an admitted annotative entity off any layer unless focused.
TEST(RenderRecord, KindClassFlagsAndAnnotativeGate) {
  LayerTable layers = LayerTable::with_default_layer();
  Layer thick;
  thick.name = "Thick";
  thick.lineweight = 0.7f;
  layers.add(thick);

  cad::entities::Polyline poly(EntityId{7}, {{0, 0}, {1, 0}, {1, 1}}, false);
  poly.properties_mut().layer = "Thick";
  RenderCacheEntry r = build_render_cache_entry(poly, layers, 0);
  EXPECT_EQ(r.kind, RenderKind::Polyline);
  EXPECT_EQ(r.shape_kind, RenderKind::Polyline);
  EXPECT_EQ(r.kind_flag, 1);
  EXPECT_EQ(r.layer_lineweight, 0.7f);
  EXPECT_EQ(r.gate_flag, 1);
  EXPECT_EQ(r.entity_flag, 1);

  poly.properties_mut().transparency = 40;
  r = build_render_cache_entry(poly, layers, 0);
  EXPECT_EQ(r.kind, RenderKind::Other);
  EXPECT_EQ(r.shape_kind, RenderKind::Polyline);
  EXPECT_EQ(r.kind_flag, 0);

  cad::entities::Text text(EntityId{8}, "t", {0, 0}, 1);
  text.properties_mut().transparency = 40;  // not a batched fill: keeps its class
  EXPECT_EQ(build_render_cache_entry(text, layers, 0).kind, RenderKind::Text);
  EXPECT_EQ(build_render_cache_entry(*segment(9, {0, 0}, {1, 1}), layers, 0).kind_flag, 0);

  annotative::reset_for_tests();
  auto note = segment(10, {0, 0}, {1, 1});
  note->properties_mut().layer = "gone";
  note->properties_mut().aux_flag = true;
  note->properties_mut().aux_names = {"1:50"};
  EXPECT_EQ(build_render_cache_entry(*note, layers, 0).gate_flag, 0);  // ANNOALLVISIBLE admits every scale
  EXPECT_EQ(build_render_cache_entry(*note, layers, 0, EntityId{10}).gate_flag, 1);
  EXPECT_EQ(build_render_cache_entry(*note, layers, 0).layer_lineweight, 0.0f);
  annotative::set_all_visible(false);
  EXPECT_EQ(build_render_cache_entry(*note, layers, 0).gate_flag, 1);  // 1:50 is not the current 1:1
  note->properties_mut().aux_names = {"1:1"};
  EXPECT_EQ(build_render_cache_entry(*note, layers, 0).gate_flag, 0);
  note->properties_mut().layer = "0";
  EXPECT_EQ(build_render_cache_entry(*note, layers, 0).gate_flag, 1);
  annotative::reset_for_tests();
}

TEST(RenderRecord, PixelWidthSteps) {
  const std::vector<std::pair<double, float>> steps{{0.0, 1},  {0.27, 1},  {0.28, 2},  {0.32, 2},  {0.37, 3},
                                                    {0.45, 4}, {0.56, 5},  {0.65, 6},  {0.75, 7},  {0.85, 8},
                                                    {0.95, 9}, {1.13, 10}, {1.3, 11},  {1.5, 12},  {1.7, 13},
                                                    {2.05, 14}, {2.11, 15}, {3.0, 21}, {-5.0, 1}};
  for (const auto& [mm, px] : steps) EXPECT_EQ(pixel_width_for_lineweight(mm), px) << mm;
}

TEST(AciPalette, KnownEntries) {
  const auto& p = aci_palette();
  EXPECT_EQ(p[1], (std::array<std::uint8_t, 3>{255, 0, 0}));
  EXPECT_EQ(p[3], (std::array<std::uint8_t, 3>{0, 255, 0}));
  EXPECT_EQ(p[7], (std::array<std::uint8_t, 3>{255, 255, 255}));
  EXPECT_EQ(p[10], (std::array<std::uint8_t, 3>{255, 0, 0}));
  EXPECT_EQ(p[11], (std::array<std::uint8_t, 3>{255, 127, 127}));
  EXPECT_EQ(p[13], (std::array<std::uint8_t, 3>{165, 82, 82}));
  EXPECT_EQ(p[20], (std::array<std::uint8_t, 3>{255, 63, 0}));
  EXPECT_EQ(p[90], (std::array<std::uint8_t, 3>{0, 255, 0}));
  EXPECT_EQ(p[170], (std::array<std::uint8_t, 3>{0, 0, 255}));
  EXPECT_EQ(p[250], (std::array<std::uint8_t, 3>{51, 51, 51}));
}

SpatialGrid grid_100() { return SpatialGrid::with_geometry({0, 0}, 1.0, 100, 100); }

TEST(SpatialGrid, InsertAndQueryRules) {
  SpatialGrid g = grid_100();
  const double inf = std::numeric_limits<double>::infinity();
  g.insert(0, {1.5, 1.5}, {2.5, 1.5}, false);          // two cells
  g.insert(1, {-inf, 0}, {inf, 0}, false);             // infinite: unbinned
  g.insert(2, {5, 5}, {6, 6}, true);                   // forced (dimension and friends)
  g.insert(3, {0, 0}, {99, 99}, false);                // over a quarter of the cells
  g.insert(4, {200, 200}, {300, 300}, false);          // outside the area
  g.insert(5, {-10, -10}, {0.5, 0.5}, false);          // clamped into the first cell
  EXPECT_EQ(g.unbinned, (std::vector<std::uint32_t>{1, 2, 3, 4}));
  EXPECT_EQ(g.cell(1 * 100 + 1), (std::vector<std::uint32_t>{0}));
  EXPECT_EQ(g.cell(1 * 100 + 2), (std::vector<std::uint32_t>{0}));
  EXPECT_EQ(g.cell(0), (std::vector<std::uint32_t>{5}));
  EXPECT_EQ(g.query({2.1, 1.1}, {2.2, 1.2}), (std::vector<std::uint32_t>{0, 1, 2, 3, 4}));
  EXPECT_EQ(g.query({500, 500}, {501, 501}), g.unbinned);
  EXPECT_EQ(g.query({0, 0}, {0.1, 0.1}), (std::vector<std::uint32_t>{1, 2, 3, 4, 5}));

  SpatialGrid small = SpatialGrid::with_geometry({0, 0}, 1.0, 10, 10);
  small.insert(0, {0, 0}, {7.5, 7.5}, false);  // 64 cells: still filed
  small.insert(1, {0, 0}, {8.5, 7.5}, false);  // 72 cells > 64: unbinned
  EXPECT_EQ(small.unbinned, (std::vector<std::uint32_t>{1}));
  EXPECT_EQ(small.cell(77), (std::vector<std::uint32_t>{0}));
}

TEST(SpatialGrid, GeometryFollowsTheSquareRootRule) {
  std::vector<RenderCacheEntry> records(4);
  for (std::size_t i = 0; i < records.size(); ++i) {
    records[i].kind = RenderKind::Line;
    records[i].bounds_min = {static_cast<double>(i) * 10, 0};
    records[i].bounds_max = {static_cast<double>(i) * 10 + 1, 1};
  }
  records[3].kind = RenderKind::Dimension;  // not part of the area
  const auto g = build_spatial_grid(records, BuildMode::Sequential);
  ASSERT_TRUE(g);
  EXPECT_DOUBLE_EQ(g->cell_size, 21.0 / 16.0);
  EXPECT_EQ(g->columns, 17u);
  EXPECT_EQ(g->rows, 1u);
  EXPECT_EQ(g->unbinned, (std::vector<std::uint32_t>{3}));
  EXPECT_EQ(g->cell(0), (std::vector<std::uint32_t>{0}));
  EXPECT_EQ(g->cell(16), (std::vector<std::uint32_t>{2}));
  EXPECT_FALSE(build_spatial_grid({}, BuildMode::Sequential));
  std::vector<RenderCacheEntry> point(1);
  point[0].kind = RenderKind::Point;
  EXPECT_FALSE(build_spatial_grid(point, BuildMode::Sequential));  // no extent
}

// A drawing of many random segments on a few layers, some of them infinite or unbinned kinds.
Document random_drawing(std::size_t n) {
  Document doc("random");
  Layer hidden;
  hidden.name = "Hidden";
  hidden.frozen = true;
  doc.layers.add(hidden);
  std::mt19937_64 rng(42);
  std::uniform_real_distribution<double> pos(-1000, 1000), len(0.1, 40);
  const char* kinds[] = {"Line", "Line", "Line", "Circle", "Leader", "Ray", "Table"};
  for (std::size_t i = 0; i < n; ++i) {
    const kit::Vec2 a{pos(rng), pos(rng)};
    const kit::Vec2 b = a + kit::Vec2{len(rng), len(rng)};
    auto e = test::segment(doc.next_entity_id().value, a, b, kinds[i % 7]);
    if (i % 11 == 0) e->properties_mut().layer = "hidden";
    if (i % 13 == 0) e->properties_mut().color = cad::entities::ColorIndex{static_cast<std::uint8_t>(i % 255 + 1)};
    doc.add_entity(std::move(e));
  }
  return doc;
}

TEST(RenderCacheRebuild, ParallelEqualsSequential) {
  Document seq = random_drawing(20000);
  Document par = random_drawing(20000);
  seq.update_render_cache(BuildMode::Sequential);
  par.update_render_cache(BuildMode::Parallel);
  ASSERT_TRUE(seq.render_cache_valid() && par.render_cache_valid());
  EXPECT_EQ(seq.render_cache(), par.render_cache());
  ASSERT_TRUE(seq.spatial_grid() && par.spatial_grid());
  EXPECT_EQ(*seq.spatial_grid(), *par.spatial_grid());
  EXPECT_EQ(seq.text_entries(), par.text_entries());
  EXPECT_EQ(seq.block_entries(), par.block_entries());
  EXPECT_EQ(seq.leader_entries(), par.leader_entries());
  // One worker against many gives the same result too.
  Document one = random_drawing(20000);
  kit::par::with_thread_count(1, [&] { one.update_render_cache(BuildMode::Parallel); });
  EXPECT_EQ(one.render_cache(), par.render_cache());
  EXPECT_EQ(*one.spatial_grid(), *par.spatial_grid());

  // Records come in draw order.
  for (std::size_t i = 1; i < par.render_cache().size(); ++i) {
    EXPECT_LT(par.render_cache()[i - 1].sequence, par.render_cache()[i].sequence);
  }
}

TEST(RenderCacheRebuild, GridPickMatchesStorePathApartFromHiddenRecords) {
  Document doc = random_drawing(5000);
  std::mt19937_64 rng(9);
  std::uniform_real_distribution<double> pos(-1000, 1000);
  std::vector<std::pair<kit::Vec2, std::vector<EntityId>>> slow;
  for (int i = 0; i < 100; ++i) {
    const kit::Vec2 p{pos(rng), pos(rng)};
    auto hits = doc.pick_entities(p, 8.0, false);  // cache not valid: every entity tested
    std::erase_if(hits, [&](EntityId id) { return doc.entity(id)->properties().layer == "hidden"; });
    slow.emplace_back(p, hits);
  }
  doc.update_render_cache(BuildMode::Parallel);
  for (const auto& [p, expected] : slow) EXPECT_EQ(doc.pick_entities(p, 8.0, false), expected);
}

TEST(Sortents, ReordersMatchedEntitiesAboveAllOthers) {
  Document doc("d");
  const std::vector<std::pair<std::uint64_t, const char*>> handles{{1, "A"}, {2, "B"}, {3, "C"}, {4, "0"}, {5, "+"},
                                                                  {6, "1G"}, {7, "+d"}};
  for (const auto& [id, handle] : handles) {
    auto e = segment(id, {0, 0}, {1, 1});
    e->properties_mut().handle = handle;
    doc.add_entity(std::move(e));
  }
  doc.update_render_cache(BuildMode::Sequential);
  // Advance the counter to 100 as in a larger drawing.
  for (std::uint64_t id = 8; doc.next_draw_order() < 100; ++id) doc.add_entity(segment(id, {0, 0}, {1, 1}));
  ASSERT_EQ(doc.next_draw_order(), 100u);
  doc.update_render_cache(BuildMode::Sequential);

  kit::log::ScopedCapture capture("info");
  const std::vector<std::pair<std::uint64_t, std::uint64_t>> none{{0x99, 1}};
  doc.apply_sortents_table(none);
  EXPECT_TRUE(capture.messages().empty());
  EXPECT_TRUE(doc.render_cache_valid());

  const std::vector<std::pair<std::uint64_t, std::uint64_t>> pairs{{0xA, 30}, {0xB, 10}, {0xC, 20}, {0xD, 20}, {0x1, 5}};
  doc.apply_sortents_table(pairs);
  EXPECT_EQ(doc.draw_order_of(EntityId{2}), 100u);  // B
  EXPECT_EQ(doc.draw_order_of(EntityId{3}), 101u);  // C
  EXPECT_EQ(doc.draw_order_of(EntityId{7}), 102u);  // "+d": equal sort handle keeps input order
  EXPECT_EQ(doc.draw_order_of(EntityId{1}), 103u);  // A
  EXPECT_EQ(doc.next_draw_order(), 104u);
  EXPECT_FALSE(doc.render_cache_valid());
  EXPECT_EQ(capture.messages(), (std::vector<std::string>{"Applied DXF SORTENTSTABLE: 4 entities reordered"}));
}

TEST(DrawOrder, LoadedEntitiesAreNumberedInIdOrder) {
  Document doc("d");
  for (std::uint64_t id : {5, 3, 9, 1}) doc.insert_loaded(segment(id, {0, 0}, {1, 1}));
  doc.add_entity(segment(7, {0, 0}, {1, 1}));  // numbered at once: 0
  doc.update_render_cache();
  EXPECT_EQ(doc.draw_order_of(EntityId{7}), 0u);
  EXPECT_EQ(doc.draw_order_of(EntityId{1}), 1u);
  EXPECT_EQ(doc.draw_order_of(EntityId{3}), 2u);
  EXPECT_EQ(doc.draw_order_of(EntityId{5}), 3u);
  EXPECT_EQ(doc.draw_order_of(EntityId{9}), 4u);
  EXPECT_EQ(doc.next_draw_order(), 5u);
  std::vector<EntityId> order;
  for (const RenderCacheEntry& r : doc.render_cache()) order.push_back(r.entity_id);
  EXPECT_EQ(order, (std::vector<EntityId>{EntityId{7}, EntityId{1}, EntityId{3}, EntityId{5}, EntityId{9}}));
}

TEST(DrawOrder, HatchDrawOrders) {
  Document doc("d");
  doc.add_entity(std::make_unique<cad::entities::Hatch>(EntityId{1}, "SOLID"));
  doc.add_entity(segment(2, {0, 0}, {1, 1}, "Hatch"));  // named so, but not a hatch
  doc.insert_loaded(std::make_unique<cad::entities::Hatch>(EntityId{3}, "SOLID"));  // no draw-order number yet
  auto hatches = doc.hatch_draw_orders();
  std::sort(hatches.begin(), hatches.end());
  EXPECT_EQ(hatches, (std::vector<std::pair<EntityId, std::uint64_t>>{{EntityId{1}, 0}, {EntityId{3}, 0}}));
}

TEST(RenderCacheEntity, RewritesOneRecordInPlace) {
  Document doc("d");
  doc.add_entity(segment(1, {0, 0}, {1, 1}));
  doc.add_entity(segment(2, {0, 0}, {100, 100}));
  doc.update_render_cache(BuildMode::Sequential);
  const std::uint64_t epoch = doc.epoch();
  static_cast<test::TestSegment&>(*doc.entity_mut(EntityId{1})).translate(50, 50);
  doc.update_render_cache_entity(EntityId{1});
  EXPECT_TRUE(doc.render_cache_valid());
  EXPECT_EQ(doc.epoch(), epoch + 2);
  EXPECT_EQ(doc.render_cache().size(), 2u);
  EXPECT_EQ(doc.render_cache()[0].bounds_min, (kit::Vec2{50, 50}));
}

}  // namespace
}  // namespace orvo::core::document
