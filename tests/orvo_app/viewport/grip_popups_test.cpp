// Grip popups: what each menu draws, and how its keys and clicks start drags, write the frame's
// one-shot requests or close it.
#include <orvo/ui/viewport/paint/grip_popups.hpp>

#include <orvo/core/paint/recording_painter.hpp>

#include <kit/log.hpp>

#include <gtest/gtest.h>

#include <algorithm>

namespace orvo::ui::viewport::paint {
namespace {

namespace op = core::paint::op;
using core::paint::RecordingPainter;
using kit::Vec2f;

const cad::entities::EntityId kEntity{42};

GripRecords open_popup(GripHoverKind kind, std::uint64_t grip_index = 0, bool skip_first_click = false) {
  GripRecords s;
  GripHover h;
  h.kind = std::move(kind);
  h.entity = kEntity;
  h.grip_index = grip_index;
  h.screen = {100, 100};
  h.world = {5, 7};
  h.popup_open = true;
  h.skip_first_click = skip_first_click;
  s.hover = h;
  return s;
}

GripPopupInput keys(std::string k) {
  GripPopupInput in;
  in.keys = std::move(k);
  return in;
}

GripPopupInput click_at(Vec2f p, MouseButton b = MouseButton::Primary) {
  GripPopupInput in;
  in.pointer = p;
  in.clicks = {b};
  return in;
}

struct Frame {
  RecordingPainter painter;
  ViewportFrameRequests requests;
};

Frame run(GripRecords& s, const GripPopupInput& in) {
  Frame f;
  draw_grip_popup(s, f.painter, ColourScheme::dark(), in, f.requests);
  return f;
}

std::vector<std::string> labels(const RecordingPainter& p) {
  std::vector<std::string> out;
  for (const op::Text& t : p.ops_of<op::Text>()) out.push_back(t.text);
  return out;
}

GripRecords arc_popup() {
  GripRecords s = open_popup(grip_hover::Plain{}, 3);
  s.hover->snap_kind = 1;
  return s;
}

TEST(GripPopups, ArcMidpointMenuRowsAndKeys) {
  GripRecords s = arc_popup();
  s.arc_grip_choice = 1;
  Frame f = run(s, {});
  EXPECT_EQ(labels(f.painter), (std::vector<std::string>{"Stretch (S)", "Radius (R)"}));
  // Frame (fill, outline) at screen + (15, -26), 100 x 52; the remembered default row is filled.
  const auto rects = f.painter.ops_of<op::Rect>();
  ASSERT_EQ(rects.size(), 3u);
  EXPECT_EQ(rects[0].r, (core::paint::RectF{{115, 74}, {215, 126}}));
  EXPECT_EQ(rects[2].r, (core::paint::RectF{{117, 100}, {213, 124}}));
  EXPECT_EQ(rects[2].fill, ColourScheme::dark().menu_selected_fill);
  EXPECT_TRUE(s.hover);  // no input: stays open

  // S and R in one frame: the later drag wins.
  s = arc_popup();
  run(s, keys("SR"));
  EXPECT_FALSE(s.hover);
  ASSERT_TRUE(s.drag.items);
  ASSERT_EQ(s.drag.items->size(), 1u);
  const GripDragItem& item = s.drag.items->front();
  EXPECT_EQ(item.mode, (GripEditMode{GripEditMode::Kind::ArcMidpoint, 1}));
  EXPECT_TRUE(item.flag_a);
  EXPECT_TRUE(item.flag_b);
  EXPECT_EQ(item.entity, kEntity);
  EXPECT_EQ(s.arc_grip_choice, 1);
  EXPECT_EQ(s.drag.start, (kit::Vec2{5, 7}));
  EXPECT_EQ(s.drag.current, (kit::Vec2{5, 7}));
  EXPECT_TRUE(s.drag.started_flag && s.drag.moved_flag);

  // A Plain grip that is not an arc midpoint has no menu and stays as it is.
  GripRecords plain = open_popup(grip_hover::Plain{}, 2);
  const GripRecords before = plain;
  Frame none = run(plain, keys("S"));
  EXPECT_TRUE(none.painter.ops().empty());
  EXPECT_EQ(plain.hover, before.hover);
}

TEST(GripPopups, ClicksInsideOutsideAndEscape) {
  // The 2-point gap between the frame and its rows is inside: the menu stays open.
  GripRecords s = arc_popup();
  run(s, click_at({116, 75}));
  EXPECT_TRUE(s.hover);
  EXPECT_FALSE(s.drag.items);
  run(s, click_at({300, 300}, MouseButton::Secondary));  // any button closes from outside
  EXPECT_FALSE(s.hover);

  // A row click and Escape in one frame: the click is applied first.
  s = arc_popup();
  GripPopupInput in = click_at({150, 90});
  in.escape = true;
  run(s, in);
  ASSERT_TRUE(s.drag.items);
  EXPECT_EQ(s.drag.items->front().mode, (GripEditMode{GripEditMode::Kind::ArcMidpoint, 0}));
  EXPECT_EQ(s.arc_grip_choice, 0);

  s = arc_popup();
  GripPopupInput esc;
  esc.escape = true;
  run(s, esc);
  EXPECT_FALSE(s.hover);
}

TEST(GripPopups, PolylineVertexAndSegmentMenus) {
  // Two vertices: two rows, 52 high, and R does nothing.
  GripRecords s = open_popup(grip_hover::PolylineGrip{2, 7}, 1);
  Frame f = run(s, keys("R"));
  EXPECT_EQ(labels(f.painter), (std::vector<std::string>{"Stretch (S)", "Add Vertex (A)"}));
  EXPECT_EQ(f.painter.ops_of<op::Rect>()[0].r, (core::paint::RectF{{115, 74}, {235, 126}}));
  EXPECT_TRUE(s.hover);
  EXPECT_FALSE(f.requests.remove_vertex);

  // Three vertices: Remove asks the frame to remove the vertex and keeps the default.
  s = open_popup(grip_hover::PolylineGrip{3, 7}, 1);
  f = run(s, keys("R"));
  EXPECT_EQ(f.requests.remove_vertex, (std::pair{kEntity, std::uint64_t{1}}));
  EXPECT_FALSE(s.hover);
  EXPECT_EQ(s.vertex_grip_choice, 0);

  s = open_popup(grip_hover::PolylineGrip{3, 7}, 1);
  run(s, click_at({150, 100}));  // row 1 spans y 88..112
  ASSERT_TRUE(s.drag.items);
  EXPECT_EQ(s.drag.items->front().mode, (GripEditMode{GripEditMode::Kind::PolylineVertex, 1}));
  EXPECT_EQ(s.drag.items->front().hover_kind, (GripHoverKind{grip_hover::PolylineGrip{3, 7}}));
  EXPECT_EQ(s.vertex_grip_choice, 1);

  // A segment grip over an arc offers the conversion to a line, which only changes the default.
  s = open_popup(grip_hover::PolylineGrip{3, 0}, 4);
  s.hover->arc_segment = true;
  f = run(s, keys("C"));
  EXPECT_EQ(labels(f.painter)[2], "Convert to Line (C)");
  EXPECT_EQ(s.segment_grip_choice, 3);
  EXPECT_FALSE(s.hover);
  EXPECT_FALSE(s.drag.items);
}

TEST(GripPopups, OpeningClickIsSwallowedOnce) {
  GripRecords s = open_popup(grip_hover::SplineGrip{false}, 0, /*skip_first_click=*/true);
  // The click on the "Control Vertices" row that opened the menu chooses nothing.
  Frame f = run(s, click_at({150, 112}));
  EXPECT_TRUE(f.requests.click_consumed);
  EXPECT_FALSE(f.requests.spline_display);
  ASSERT_TRUE(s.hover);
  EXPECT_FALSE(s.hover->skip_first_click);
  f = run(s, click_at({150, 112}));
  EXPECT_EQ(f.requests.spline_display, (std::pair{kEntity, true}));
  EXPECT_TRUE(f.requests.click_consumed);
  EXPECT_FALSE(s.hover);
}

TEST(GripPopups, DimensionMenus) {
  // The text menu's first row always looks chosen, also with the pointer on another row.
  GripRecords s = open_popup(grip_hover::DimensionTextGrip{}, 0);
  GripPopupInput hover_row2;
  hover_row2.pointer = {150, 115};
  Frame f = run(s, hover_row2);
  const auto rects = f.painter.ops_of<op::Rect>();
  ASSERT_EQ(rects.size(), 4u);
  EXPECT_EQ(rects[2].fill, ColourScheme::dark().menu_selected_fill);
  EXPECT_EQ(rects[3].fill, ColourScheme::dark().menu_hover_fill);
  f = run(s, keys("TR"));  // T comes first and ends the step
  ASSERT_TRUE(s.drag.items);
  EXPECT_EQ(s.drag.items->front().mode.kind, GripEditMode::Kind::DimensionTextOnly);
  EXPECT_FALSE(f.requests.reset_dimension_text);

  s = open_popup(grip_hover::DimensionTextGrip{}, 0);
  f = run(s, click_at({150, 125}));
  EXPECT_EQ(f.requests.reset_dimension_text, kEntity);
  EXPECT_TRUE(f.requests.click_consumed);

  s = open_popup(grip_hover::DimensionLineGrip{1}, 0);
  f = run(s, keys("F"));
  EXPECT_EQ(f.requests.flip_arrow, (std::pair{kEntity, std::uint8_t{1}}));
  EXPECT_FALSE(s.hover);
  s = open_popup(grip_hover::DimensionLineGrip{1}, 0);
  f = run(s, click_at({150, 100}));
  EXPECT_EQ(f.requests.dimension_chain, (std::pair{kEntity, std::uint8_t{1}}));
}

TEST(GripPopups, VisibilityList) {
  GripRecords s = open_popup(grip_hover::VisibilityGrip{{"Open", "Closed", "Half"}, std::nullopt});
  Frame f = run(s, keys("25"));  // key 2 wins; there is no fifth state
  EXPECT_EQ(f.requests.visibility_selection, (std::pair{kEntity, std::string("Closed")}));
  EXPECT_FALSE(f.requests.click_consumed);
  EXPECT_FALSE(s.hover);

  // No current state: no row selected; the list still works by click.
  s = open_popup(grip_hover::VisibilityGrip{{"Open", "Closed", "Half"}, std::nullopt});
  f = run(s, click_at({150, 100}));  // h = 76: rows from y 64; row 1 spans 88..112
  for (const op::Rect& r : f.painter.ops_of<op::Rect>()) EXPECT_NE(r.fill, ColourScheme::dark().menu_selected_fill);
  EXPECT_EQ(f.requests.visibility_selection, (std::pair{kEntity, std::string("Closed")}));
  // A secondary click outside closes the visibility list.
  s = open_popup(grip_hover::VisibilityGrip{{"Open"}, std::string("Open")});
  run(s, click_at({400, 400}, MouseButton::Secondary));
  EXPECT_FALSE(s.hover);
}

TEST(GripPopups, LookupListShowsTwentyRows) {
  std::vector<std::string> entries;
  for (int i = 0; i < 25; ++i) entries.push_back("Row " + std::to_string(i));
  GripRecords s = open_popup(grip_hover::LookupGrip{std::uint64_t{3}, entries});
  Frame f = run(s, {});
  EXPECT_EQ(labels(f.painter).size(), 20u);
  // 24 x 20 + 4 = 484 high, centred on the grip.
  EXPECT_EQ(f.painter.ops_of<op::Rect>()[0].r, (core::paint::RectF{{115, 100 - 242}, {255, 100 + 242}}));

  // A secondary click outside leaves it open; only primary clicks count here.
  run(s, click_at({600, 600}, MouseButton::Secondary));
  EXPECT_TRUE(s.hover);

  f = run(s, keys("9"));
  EXPECT_EQ(f.requests.lookup_selection, (std::pair{kEntity, std::uint64_t{8}}));
}

TEST(GripPopups, LookupOpeningClickIsLogged) {
  GripRecords s = open_popup(grip_hover::LookupGrip{std::nullopt, {"A", "B"}}, 0, true);
  const kit::log::ScopedCapture capture("orvo::ui::viewport::grip_popup_renderer=info");
  const Frame f = run(s, click_at({150, 100}));
  EXPECT_TRUE(f.requests.click_consumed);
  EXPECT_FALSE(f.requests.lookup_selection);
  const auto messages = capture.messages();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_TRUE(messages[0].starts_with("Lookup popup: primary click detected"));
  EXPECT_EQ(messages[1], "Lookup popup: skipping initial click");
  ASSERT_TRUE(s.hover);
  EXPECT_FALSE(s.hover->skip_first_click);
}

}  // namespace
}  // namespace orvo::ui::viewport::paint
