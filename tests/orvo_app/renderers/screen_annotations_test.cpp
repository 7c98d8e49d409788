// The block text size test (memoised, scaled through nested references, self-references and deep
// nesting bounded) and the multileader's screen entry.
#include <orvo/ui/app/renderers/screen_annotations.hpp>

#include <orvo/ui/viewport/paint/screen_entities.hpp>

#include <orvo/cad/entities/table.hpp>
#include <orvo/core/document/document.hpp>
#include <orvo/core/document/render_cache.hpp>
#include <orvo/core/paint/recording_painter.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace orvo::ui::app::renderers {
namespace {

namespace blk = core::document::block;
namespace op = core::paint::op;
using core::paint::RecordingPainter;

blk::Text text_of(double height) {
  blk::Text t;
  t.text = "T";
  t.height = height;
  return t;
}

blk::Insert reference_to(const std::string& name, double sx = 1, double sy = 1) {
  blk::Insert i;
  i.block_name = name;
  i.x_scale = sx;
  i.y_scale = sy;
  return i;
}

TEST(BlockTextHeight, KindsScalesSelfReferenceAndDepth) {
  core::document::Document doc("blocks");
  const auto add = [&](const std::string& name, std::vector<core::document::BlockEntity> ents) {
    core::document::BlockDefinition def;
    def.name = name;
    def.entities = std::move(ents);
    doc.blocks[name] = std::move(def);
  };
  blk::Line line;
  line.end = {10, 0};
  add("LINES", {line});
  add("DIM", {line, blk::Dimension{}});
  add("TALL", {text_of(1.0), text_of(2.5)});
  add("SCALED", {reference_to("TALL", 2, -3)});
  add("SELF", {text_of(4.0), reference_to("SELF", 10, 10)});
  add("NAN", {reference_to("TALL", std::nan(""), 2)});  // the larger scale is NaN: |x scale| is used
  add("L0", {text_of(1.0)});
  for (int i = 1; i <= 10; ++i) add("L" + std::to_string(i), {reference_to("L" + std::to_string(i - 1))});
  struct Case {
    std::string name;
    double expected;
  };
  for (const Case& c : {Case{"LINES", 0.0}, Case{"DIM", 1e9}, Case{"TALL", 2.5}, Case{"SCALED", 7.5},
                        Case{"SELF", 4.0}, Case{"MISSING", 0.0}, Case{"NAN", 0.0}, Case{"L8", 1.0}, Case{"L10", 0.0}}) {
    BlockTextMemo memo;
    const double h = block_text_height(c.name, doc, memo);
    EXPECT_EQ(h, c.expected) << c.name;
    EXPECT_EQ(memo.at(c.name), c.expected) << c.name;
  }
  BlockTextMemo memo;
  // A memoised value is returned without a scan.
  memo["LINES"] = 3.0;
  EXPECT_EQ(block_text_height("LINES", doc, memo), 3.0);
  // The pass's test: 0.15 pixels at least, on the larger scale.
  EXPECT_FALSE(block_texts_visible(0.0, 100, 1, 1));
  EXPECT_FALSE(block_texts_visible(0.1, 1, 1, 1.4));
  EXPECT_TRUE(block_texts_visible(0.1, 1, 1, -1.5));
}

TEST(MLeaderScreen, HoverColourAndWorldPlane) {
  cad::entities::MLeader leader(cad::entities::EntityId{1});
  leader.leaders = {{std::nullopt, {{0, 0}, {10, 0}}}};
  core::document::ViewState view;
  view.azimuth = -std::numbers::pi / 2;
  view.elevation = std::numbers::pi / 2;
  view.zoom = 1.0f;
  const Rgba8 given{10, 20, 30, 255}, hover{0, 150, 255, 255};
  const auto colours = [&](bool selected, bool hovered) {
    RecordingPainter p;
    draw_mleader_screen(p, view, {0, 0}, leader, given, selected, hovered);
    std::vector<Rgba8> out;
    for (const op::Line& l : p.ops_of<op::Line>()) out.push_back(l.stroke.color);
    return out;
  };
  ASSERT_FALSE(colours(false, false).empty());
  for (const Rgba8& c : colours(false, true)) EXPECT_EQ(c, hover);
  EXPECT_EQ(colours(true, true), colours(true, false));  // selected wins over hovered
  EXPECT_NE(colours(false, true), colours(false, false));
  // A 3D view draws through one world-plane layer.
  view.azimuth = -std::numbers::pi / 4;
  view.elevation = std::numbers::pi / 6;
  const std::uint64_t layers = world_plane_layer_count();
  RecordingPainter p;
  draw_mleader_screen(p, view, {0, 0}, leader, given, false, false);
  EXPECT_EQ(world_plane_layer_count(), layers + 1);
  EXPECT_FALSE(p.ops().empty());
}

// In a 3D view the pass lays multileaders and tables flat in the drawing plane.
TEST(MLeaderScreen, PanePassUsesTheWorldPlaneInThreeDViews) {
  core::document::Document doc("pass");
  auto leader = std::make_unique<cad::entities::MLeader>(doc.next_entity_id());
  leader->leaders = {{std::nullopt, {{0, 0}, {10, 0}}}};  // flat, without text: still drawn
  doc.add_entity(std::move(leader));
  doc.add_entity(std::make_unique<cad::entities::Table>(
      cad::entities::Table::with_size(doc.next_entity_id(), {0, 0}, 2, 2, 20, 5)));
  doc.update_render_cache(core::document::BuildMode::Sequential);
  core::document::ViewState view;
  view.azimuth = -std::numbers::pi / 2;
  view.elevation = std::numbers::pi / 2;
  view.zoom = 1.0f;
  viewport::paint::ScreenPassInput in;
  in.view = &view;
  in.pane = {{0, 0}, {800, 600}};
  const auto layers_used = [&] {
    const std::uint64_t before = world_plane_layer_count();
    RecordingPainter p;
    viewport::paint::draw_screen_entities(p, doc, in);
    EXPECT_FALSE(p.ops().empty());
    return world_plane_layer_count() - before;
  };
  EXPECT_EQ(layers_used(), 0u);
  view.azimuth = -std::numbers::pi / 4;
  view.elevation = std::numbers::pi / 6;
  EXPECT_EQ(layers_used(), 2u);
}

}  // namespace
}  // namespace orvo::ui::app::renderers
