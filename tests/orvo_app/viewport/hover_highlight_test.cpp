// The hovered entity: its filters, the screenshot switches, and its outline recorded headless.
#include <orvo/ui/app/renderers/grip_rendering.hpp>
#include <orvo/ui/viewport/paint/hover_highlight.hpp>
#include <orvo/ui/viewport/paint/paint_pass.hpp>

#include <orvo/cad/entities/hatch.hpp>
#include <orvo/cad/entities/line.hpp>
#include <orvo/cad/entities/point.hpp>
#include <orvo/cad/entities/text.hpp>
#include <orvo/core/document/document.hpp>
#include <orvo/core/paint/recording_painter.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <numbers>

namespace orvo::ui::viewport::paint {
namespace {

namespace op = core::paint::op;
using cad::entities::EntityId;
using core::paint::PaintOp;
using core::paint::RecordingPainter;
using core::paint::RectF;

constexpr Rgba8 kHalo{105, 125, 158, 255};

core::document::ViewState plan_view() {
  core::document::ViewState v;
  v.azimuth = -std::numbers::pi / 2;
  v.elevation = std::numbers::pi / 2;
  v.zoom = 1.0f;
  return v;
}

struct HoverDrawing {
  core::document::Document doc{"hover"};
  EntityId line, locked_line, hatch, text, point;

  HoverDrawing() {
    core::document::Layer locked;
    locked.name = "Frozen parts";
    locked.locked = true;
    doc.layers.add(locked);
    line = add(std::make_unique<cad::entities::Line>(doc.next_entity_id(), -50, 0, 50, 0));
    auto on_locked = std::make_unique<cad::entities::Line>(doc.next_entity_id(), 0, -50, 0, 50);
    on_locked->properties_mut().layer = "frozen PARTS";
    locked_line = add(std::move(on_locked));
    hatch = add(std::make_unique<cad::entities::Hatch>(doc.next_entity_id(), "SOLID"));
    text = add(std::make_unique<cad::entities::Text>(doc.next_entity_id(), "Label", kit::Vec2{0, 100}, 10.0));
    point = add(std::make_unique<cad::entities::Point>(doc.next_entity_id(), 100, 0));
    doc.update_render_cache(core::document::BuildMode::Sequential);
  }
  EntityId add(std::unique_ptr<cad::entities::Entity> e) {
    const EntityId id = e->id();
    doc.add_entity(std::move(e));
    return id;
  }
};

TEST(HoverFilter, SwitchesAndExclusions) {
  const HoverDrawing d;
  struct Case {
    EntityId hovered;
    HoverFilter filter;
    bool kept;
  };
  const Case cases[] = {
      {d.line, {}, true},
      {d.line, {.suppress_highlights = true}, false},
      {d.line, {.hover_highlight = false}, false},
      {d.hatch, {.exclude_hatch = true}, false},
      {d.hatch, {.exclude_locked = true}, true},
      {d.locked_line, {.exclude_locked = true}, false},  // layer names match ignoring case
      {d.locked_line, {.exclude_hatch = true}, true},
      {EntityId{999}, {.exclude_locked = true, .exclude_hatch = true}, true},  // not in the drawing: stays
  };
  for (const Case& c : cases) {
    EXPECT_EQ(filter_hover(c.hovered, d.doc, c.filter).has_value(), c.kept) << c.hovered.value;
  }
}

TEST(HoverFilter, ScreenshotSwitches) {
  struct Case {
    const char* value;
    std::optional<std::uint64_t> result;
  };
  const Case cases[] = {{"42", 42},   {"+42", 42}, {"42a", 7}, {"-42", 7}, {"+", 7},
                        {"", 7},      {"18446744073709551615", 18446744073709551615ull},
                        {"18446744073709551616", 7}};
  for (const Case& c : cases) {
    ::setenv("ORVO_SHOT_HOVER", c.value, 1);
    const auto got = shot_hover_override(EntityId{7});
    ASSERT_TRUE(got) << c.value;
    EXPECT_EQ(got->value, *c.result) << c.value;
  }
  ::setenv("ORVO_SHOT_HOVER", "42", 1);
  ::setenv("ORVO_SHOT_NO_HOVER", "0", 1);
  EXPECT_FALSE(shot_hover_override(EntityId{7}));
  ::unsetenv("ORVO_SHOT_HOVER");
  ::unsetenv("ORVO_SHOT_NO_HOVER");
  EXPECT_EQ(shot_hover_override(EntityId{7})->value, 7u);
}

TEST(HoverHighlight, OutlinesAlongTheEntityTextBoxesAndPoints) {
  HoverDrawing d;
  const core::document::ViewState view = plan_view();
  const RectF pane{{0, 0}, {800, 600}};
  RecordingPainter painter;
  draw_hover_highlight(painter, d.doc, d.line, view, pane);
  std::vector<op::Line> lines = painter.ops_of<op::Line>();
  ASSERT_EQ(lines.size(), 2u);  // the halo, then the line in its own colour
  EXPECT_EQ(lines[0].stroke, (core::paint::Stroke{6.0f, kHalo}));
  EXPECT_EQ(lines[1].stroke.width, 1.0f);
  EXPECT_EQ(lines[1].a, (Vec2f{350, 300}));
  EXPECT_EQ(lines[1].b, (Vec2f{450, 300}));

  painter.clear();
  draw_hover_highlight(painter, d.doc, d.text, view, pane);
  const std::vector<op::Polyline> boxes = painter.ops_of<op::Polyline>();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1].pts.size(), 5u);
  EXPECT_EQ(boxes[1].pts.front(), boxes[1].pts.back());
  EXPECT_TRUE(painter.ops_of<op::Text>().empty());  // the text itself is the list pass's

  painter.clear();
  draw_hover_highlight(painter, d.doc, d.point, view, pane);
  lines = painter.ops_of<op::Line>();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[1].a, (Vec2f{496, 300}));
  EXPECT_EQ(lines[1].b, (Vec2f{504, 300}));

  // A selected entity shows its selection, not the hover; an unknown id draws nothing.
  d.doc.selection.insert(d.line);
  painter.clear();
  draw_hover_highlight(painter, d.doc, d.line, view, pane);
  draw_hover_highlight(painter, d.doc, EntityId{999}, view, pane);
  EXPECT_TRUE(painter.ops().empty());
}

TEST(HoverHighlight, PanePassDrawsItUnderTheGrips) {
  HoverDrawing d;
  d.doc.selection.insert(d.locked_line);  // its grips come after the halo
  PaneScene scene;
  scene.view = plan_view();
  scene.document = &d.doc;
  scene.hovered = d.line;
  scene.entities_drawn = true;  // only the overlays
  RecordingPainter painter;
  paint_pane(painter, scene);
  std::size_t halos = 0;
  std::ptrdiff_t halo_at = -1, first_grip = -1;
  for (std::size_t i = 0; i < painter.ops().size(); ++i) {
    const PaintOp& o = painter.ops()[i];
    if (const auto* l = std::get_if<op::Line>(&o); l && l->stroke.color == kHalo) {
      ++halos;
      halo_at = static_cast<std::ptrdiff_t>(i);
    }
    if (const auto* r = std::get_if<op::Rect>(&o); r && r->fill == app::renderers::GripPalette{}.cold_fill && first_grip < 0) {
      first_grip = static_cast<std::ptrdiff_t>(i);
    }
  }
  EXPECT_EQ(halos, 1u);
  ASSERT_GE(first_grip, 0);
  EXPECT_LT(halo_at, first_grip);
  scene.hover_filter.hover_highlight = false;
  d.doc.selection.clear();
  painter.clear();
  paint_pane(painter, scene);
  for (const op::Line& l : painter.ops_of<op::Line>()) EXPECT_NE(l.stroke.color, kHalo);
}

}  // namespace
}  // namespace orvo::ui::viewport::paint
