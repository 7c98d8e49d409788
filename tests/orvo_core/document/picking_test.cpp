#include <orvo/cad/entities/dimension.hpp>
#include <orvo/cad/entities/text.hpp>
#include <orvo/core/document/document.hpp>
#include <orvo/core/document/picking.hpp>

#include <orvo/cad/font_index.hpp>
#include <orvo/cad/text_metrics.hpp>
#include <orvo/cad/vector_fill.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "test_entities.hpp"

namespace orvo::core::document {
namespace {

using cad::entities::Dimension;
using cad::entities::Text;
using test::segment;

using Ids = std::vector<EntityId>;

TEST(Picking, ToleranceIsInclusive) {
  Document doc("d");
  doc.add_entity(segment(1, {0, 0}, {10, 0}));
  for (BuildMode mode : {BuildMode::Sequential, BuildMode::Parallel}) {
    doc.update_render_cache(mode);
    EXPECT_EQ(doc.pick_entities({5, 0.5}, 0.5, false), (Ids{EntityId{1}}));
    EXPECT_TRUE(doc.pick_entities({5, 0.5 + 1e-9}, 0.5, false).empty());
    EXPECT_TRUE(doc.pick_entities({5, 0}, 0.5, true).empty());  // other space
  }
}

TEST(Picking, TopmostFirst) {
  Document doc("d");
  doc.add_entity(segment(1, {0, 0}, {10, 10}));
  doc.add_entity(segment(2, {0, 10}, {10, 0}));
  doc.add_entity(segment(3, {5, 0}, {5, 10}));
  const Ids expected{EntityId{3}, EntityId{2}, EntityId{1}};
  EXPECT_EQ(doc.pick_entities({5, 5}, 0.1, false), expected);  // store path
  doc.update_render_cache();
  EXPECT_EQ(doc.pick_entities({5, 5}, 0.1, false), expected);  // grid path
  const std::vector<std::pair<std::uint64_t, std::uint64_t>> to_top{{0x1, 1}};
  doc.entity_mut(EntityId{1})->properties_mut().handle = "1";
  doc.apply_sortents_table(to_top);
  EXPECT_EQ(doc.pick_entities({5, 5}, 0.1, false), (Ids{EntityId{1}, EntityId{3}, EntityId{2}}));
}

TEST(Picking, DefpointsOnlyWithoutAValidCache) {
  Document doc("d");
  auto e = segment(1, {0, 0}, {10, 0});
  e->properties_mut().layer = "Defpoints";
  doc.add_entity(std::move(e));
  EXPECT_EQ(doc.pick_entities({5, 0}, 0.1, false).size(), 1u);
  doc.update_render_cache();
  EXPECT_TRUE(doc.pick_entities({5, 0}, 0.1, false).empty());
}

TEST(Picking, PaperSpaceKeepsOnlyTheCurrentLayoutsEntities) {
  Document doc("d");
  doc.add_layout("Layout1");
  doc.switch_layout(1);
  for (std::uint64_t id : {1, 2, 3}) {
    auto e = segment(id, {0, 0}, {10, 0});
    e->properties_mut().paper_space = true;
    if (id == 2) e->properties_mut().aux_text = "Layout2";
    if (id == 3) e->properties_mut().aux_text = "Layout1";
    doc.add_entity(std::move(e));
  }
  doc.update_render_cache();
  EXPECT_EQ(doc.pick_entities({5, 0}, 0.1, true), (Ids{EntityId{3}, EntityId{1}}));
}

// A dimension whose block holds its line, an arrowhead and its text, placed far from its stored box.
Document dimension_drawing() {
  Document doc("d");
  BlockDefinition b;
  b.name = "*D1";
  b.base_point = {0, 0};
  block::Line line;
  line.start = {100, 100};
  line.end = {110, 100};
  b.entities.push_back(line);
  block::Solid arrow;
  arrow.corner1 = {100, 100};
  arrow.corner2 = {102, 99};
  arrow.corner3 = {102, 101};
  arrow.corner4 = {102, 101};
  b.entities.push_back(arrow);
  block::Text text;
  text.position = {104, 102};
  text.height = 2;
  text.text = "10";
  b.entities.push_back(text);
  block::Line hidden;
  hidden.start = {0, 200};
  hidden.end = {10, 200};
  b.entities.push_back(hidden);
  b.entity_shown = {true, true, true, false};
  doc.blocks.emplace("*D1", b);

  auto dim = std::make_unique<Dimension>(EntityId{1});
  dim->ext1 = {0, 0};
  dim->ext2 = {1, 0};
  dim->dim_line_point = {0, 1};
  dim->block_name = "*D1";
  doc.add_entity(std::move(dim));
  return doc;
}

TEST(PickDimension, ThroughItsBlockEvenOutsideItsBox) {
  Document doc = dimension_drawing();
  doc.update_render_cache();
  EXPECT_EQ(doc.pick_entities({105, 100.05}, 0.1, false), (Ids{EntityId{1}}));  // the line (square test)
  EXPECT_EQ(doc.pick_entities({101.5, 100}, 0.01, false), (Ids{EntityId{1}}));  // inside the arrowhead
  EXPECT_EQ(doc.pick_entities({105, 103}, 0.01, false), (Ids{EntityId{1}}));    // the text box
  EXPECT_TRUE(doc.pick_entities({5, 200}, 0.5, false).empty());                 // hidden block entity
  EXPECT_TRUE(doc.pick_entities({150, 150}, 0.5, false).empty());
  EXPECT_TRUE(doc.pick_entities({0.5, 1}, 0.1, false).empty());  // own geometry is not used with a block
}

TEST(PickDimension, WithoutTextBoxesTheTextPositionGatesItsOwnTest) {
  Document doc("d");
  BlockDefinition b;
  b.name = "*D2";
  doc.blocks.emplace("*D2", b);
  Dimension d(EntityId{1});
  d.block_name = "*D2";
  d.text_half_width = d.text_half_height = 1;
  EXPECT_FALSE(pick_dimension(doc, d, {0, 0}, 0.1));
  d.text_position_x = 5;
  EXPECT_TRUE(pick_dimension(doc, d, {5.5, 0.5}, 0.1));
  EXPECT_FALSE(pick_dimension(doc, d, {7, 0}, 0.1));
  d.block_name = "*MISSING";  // falls back to the geometric test
  d.ext2 = {10, 0};
  EXPECT_TRUE(pick_dimension(doc, d, {5, 0}, 0.1));
}

TEST(TextPickBox, OffsetsByAttachment) {
  std::vector<TextPickBox> boxes;
  push_text_pick_box({10, 10}, 2, "ab", 0, {}, 1.0, 7, {0, 0}, boxes);
  push_text_pick_box({10, 10}, 2, "ab", 0, {}, 1.0, 5, {0, 0}, boxes);
  push_text_pick_box({10, 10}, 2, "ab", 0, {}, 1.0, 3, {1, 1}, boxes);
  push_text_pick_box({10, 10}, 0, "ab", 0, {}, 1.0, 1, {0, 0}, boxes);   // no height
  push_text_pick_box({10, 10}, 2, "{}", 0, {}, 1.0, 1, {0, 0}, boxes);   // empty once displayed
  ASSERT_EQ(boxes.size(), 3u);
  const double w = 1.0 * 0.55 * 2 * 2;
  EXPECT_DOUBLE_EQ(boxes[0].center.x, 10 + w / 2);
  EXPECT_DOUBLE_EQ(boxes[0].center.y, 10 + 1.2);
  EXPECT_DOUBLE_EQ(boxes[1].center.x, 10);
  EXPECT_DOUBLE_EQ(boxes[1].center.y, 10);
  EXPECT_DOUBLE_EQ(boxes[2].center.x, 10 - w / 2 - 1);
  EXPECT_DOUBLE_EQ(boxes[2].center.y, 10 - 1.2 - 1);
  EXPECT_DOUBLE_EQ(boxes[0].half_height, 1.2);

  // With metrics loaded, the proportional font's advances give the width.
  cad::text_metrics::reset_for_tests();
  cad::text_metrics::FontMetrics metrics;
  metrics.advances = {{U'a', 0.5f}, {U'b', 0.75f}};
  cad::text_metrics::store_metrics(std::string(cad::text_metrics::kProportionalFont), metrics);
  boxes.clear();
  push_text_pick_box({10, 10}, 2, "ab", 0, {}, 1.0, 7, {0, 0}, boxes);
  cad::text_metrics::reset_for_tests();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_DOUBLE_EQ(boxes[0].half_width, 1.25 * 2 / 2);
}

TEST(BlockWireframe, ChordsPerRecordKind) {
  BlockDefinition b;
  b.base_point = {1, 0};
  block::Circle c;
  c.radius = 1;
  b.entities.push_back(c);
  block::Arc small;
  small.radius = 1;
  small.end_angle = 1;  // sweep x radius x 2 = 2: raised to 8
  b.entities.push_back(small);
  block::Arc big;
  big.radius = 100;
  big.end_angle = 3;  // capped at 64
  b.entities.push_back(big);
  block::Polyline tri;
  tri.vertices = {{0, 0, 1, 0, 0}, {1, 0, 0, 0, 0}, {0, 1, 0, 0, 0}};
  tri.closed = true;
  b.entities.push_back(tri);
  b.entities.push_back(block::Trace{});
  b.entities.push_back(block::Point{});
  const auto segs = block_wireframe_segments(b);
  EXPECT_EQ(segs.size(), 32u + 8u + 64u + 3u + 4u);
  EXPECT_EQ(segs[0].a, (kit::Vec2{0, 0}));  // (centre + radius) minus the base point
}

Document text_drawing(double rotation) {
  Document doc("d");
  auto t = std::make_unique<Text>(EntityId{1}, "HELLO", kit::Vec2{0, 0}, 1.0);
  t->rotation = rotation;
  doc.add_entity(std::move(t));
  doc.update_render_cache();
  return doc;
}

TEST(PickText, WithoutGlyphsTheBoxDecides) {
  Document doc = text_drawing(0);
  EXPECT_EQ(doc.pick_entities({1, 0.5}, 0.01, false), (Ids{EntityId{1}}));
  EXPECT_TRUE(doc.pick_entities({10, 0.5}, 0.01, false).empty());

  Document turned = text_drawing(45);
  const Text& t = static_cast<const Text&>(*turned.entity(EntityId{1}));
  const auto box = t.bounds();
  // A corner of the turned text's box lies outside its frame.
  EXPECT_TRUE(turned.pick_entities({box.max.x - 0.05, box.min.y + 0.05}, 0.01, false).empty());
  EXPECT_EQ(turned.pick_entities({1, 1}, 0.01, false), (Ids{EntityId{1}}));
}

TEST(PickText, HitTraceLinePerGlyphTest) {
  Document doc = text_drawing(0);
  ::setenv("ORVO_HIT_TRACE", "1", 1);
  testing::internal::CaptureStderr();
  const auto hits = doc.pick_entities({1, 0.5}, 0.01, false);
  const std::string err = testing::internal::GetCapturedStderr();
  ::unsetenv("ORVO_HIT_TRACE");
  EXPECT_EQ(hits.size(), 1u);
  EXPECT_EQ(err, "[HIT] stil=Some(\"STANDARD\") font=Some(\"txt\") aile=None\n");
  EXPECT_EQ(hit_test_text(doc, static_cast<const Text&>(*doc.entity(EntityId{1})), {1, 0.5}, 0.01), 2);
}

// The glyph test on a real TrueType font (Debian's DejaVu Sans, registered as an indexed system
// font): the stems of an "H" hit, the hole between them above the bar misses.
TEST(PickText, GlyphOutlinesDecideInsideTheFrame) {
  constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  if (!std::filesystem::exists(kDejaVu)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
  cad::text_metrics::reset_for_tests();
  cad::font_index::reset_for_tests();
  cad::vector_fill::reset_for_tests();
  const std::string key = cad::font_index::font_key_for_query({"dejavusans", false, false});
  cad::font_index::with_state([&](cad::font_index::FontIndexState& s) {
    s.registered_keys.insert(key);
    s.key_paths[key] = kDejaVu;
  });
  Document doc("d");
  TextStyle style;
  style.name = "DEJAVU";
  style.font = "DejaVuSans.ttf";
  doc.text_styles.styles[style.name] = style;
  // Height 20.48: one font unit is 0.01 drawing units (2048 units per em).
  auto text = std::make_unique<Text>(EntityId{1}, "HH", kit::Vec2{0, 0}, 20.48);
  text->style = "DEJAVU";
  doc.add_entity(std::move(text));
  const Text& t = static_cast<const Text&>(*doc.entity(EntityId{1}));
  ASSERT_EQ(cad::text_metrics::resolve_ttf_font("DejaVuSans.ttf"), key);
  ASSERT_TRUE(doc.text_styles.get("DEJAVU"));
  ASSERT_TRUE(cad::vector_fill::glyph_cache_for_font(key));
  struct Case {
    kit::Vec2 p;
    int code;
  };
  // DejaVu Sans "H": stems at x 201..403 and 1137..1339, bar at y 676..842, cap height 1493,
  // advance 1540.
  for (const Case& c : {Case{{3.0, 10.0}, 1}, Case{{12.4, 3.0}, 1}, Case{{7.7, 7.6}, 1}, Case{{7.7, 12.0}, 0},
                        Case{{7.7, 3.0}, 0}, Case{{3.0 + 15.4, 10.0}, 1}, Case{{1.0, 10.0}, 0}}) {
    SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y);
    EXPECT_EQ(hit_test_text(doc, t, c.p, 0.01), c.code);
  }
  // The tolerance reaches the stem from just outside it.
  EXPECT_EQ(hit_test_text(doc, t, {1.95, 10.0}, 0.1), 1);
  cad::font_index::reset_for_tests();
  cad::vector_fill::reset_for_tests();
}

}  // namespace
}  // namespace orvo::core::document
