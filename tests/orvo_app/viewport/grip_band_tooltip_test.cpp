// The grip drag band (dashes, target and start squares, the frame's copy of the drag) and the
// grip tooltip (labels by grip kind, box and text, when it stays away).
#include <orvo/ui/viewport/paint/grip_band_tooltip.hpp>

#include <orvo/core/paint/recording_painter.hpp>

#include <gtest/gtest.h>

#include <numbers>

namespace orvo::ui::viewport::paint {
namespace {

namespace op = core::paint::op;
using core::paint::RecordingPainter;
using core::paint::RectF;

core::document::ViewState plan_view() {
  core::document::ViewState v;
  v.azimuth = -std::numbers::pi / 2;
  v.elevation = std::numbers::pi / 2;
  v.zoom = 1.0f;
  return v;
}

GripDrag drag_from_to(kit::Vec2 start, kit::Vec2 current) {
  GripDrag d;
  d.items = std::vector<GripDragItem>{GripDragItem{}};
  d.start = start;
  d.current = current;
  return d;
}

TEST(GripDragBand, DashesFromTheStartWithASquareAtEachEnd) {
  const ColourScheme scheme = ColourScheme::dark();
  RecordingPainter painter;
  ViewportFrameRequests requests;
  // Pane centre (100, 100), world origin there: (0, 0) -> (100, 100), (25, 0) -> (125, 100).
  const GripDrag drag = drag_from_to({0, 0}, {25.3, 0});
  ASSERT_TRUE(draw_grip_drag_band(drag, painter, plan_view(), {100, 100}, scheme, requests));
  const auto lines = painter.ops_of<op::Line>();
  ASSERT_EQ(lines.size(), 3u);  // 0-6, 10-16, 20-25.3
  EXPECT_FLOAT_EQ(lines[0].a.x, 100.0f);
  EXPECT_FLOAT_EQ(lines[0].b.x, 106.0f);
  EXPECT_FLOAT_EQ(lines[1].a.x, 110.0f);
  EXPECT_NEAR(lines[2].b.x, 125.3f, 1e-3);
  EXPECT_EQ(lines[0].stroke, (core::paint::Stroke{1.0f, scheme.grip_drag_line}));
  const auto rects = painter.ops_of<op::Rect>();
  ASSERT_EQ(rects.size(), 3u);
  EXPECT_EQ(rects[0].r, (RectF{{119, 94}, {131, 106}}));  // the current point rounded to 125
  EXPECT_EQ(rects[0].fill, scheme.grip_drag_target_fill);
  EXPECT_EQ(rects[1].stroke.color, scheme.grip_drag_target_outline);
  EXPECT_EQ(rects[2].r, (RectF{{95, 95}, {105, 105}}));
  EXPECT_EQ(rects[2].stroke.color, scheme.grip_drag_origin_outline);
  EXPECT_EQ(requests.grip_drag_snapshot, drag);

  // A drag that has not moved: no dash, both squares at one place.
  RecordingPainter still;
  ASSERT_TRUE(draw_grip_drag_band(drag_from_to({0, 0}, {0, 0}), still, plan_view(), {100, 100}, scheme, requests));
  EXPECT_TRUE(still.ops_of<op::Line>().empty());
  EXPECT_EQ(still.ops_of<op::Rect>().size(), 3u);

  // No drag: nothing, and no snapshot.
  RecordingPainter none;
  ViewportFrameRequests untouched;
  EXPECT_FALSE(draw_grip_drag_band(GripDrag{}, none, plan_view(), {100, 100}, scheme, untouched));
  EXPECT_TRUE(none.ops().empty());
  EXPECT_FALSE(untouched.grip_drag_snapshot);
}

TEST(GripTooltip, LabelsNameWhatTheDragDoes) {
  namespace h = grip_hover;
  struct Case {
    GripHoverKind kind;
    std::uint8_t snap_kind;
    std::string want;
  };
  const Case cases[] = {
      {h::Plain{}, 0, "Stretch"},
      {h::Plain{}, 1, "Stretch"},  // a line's midpoint
      {h::PolylineGrip{}, 1, "Stretch / Add Vertex"},
      {h::Plain{}, 2, "Move"},
      {h::Plain{}, 4, "Radius"},  // a circle's quadrant
      {h::PlainSecondary{}, 10, "Move"},
      {h::Plain{}, 11, "EXTENSION"},
      {h::VisibilityGrip{}, 0, "Visibility"},
      {h::LookupGrip{}, 0, "Lookup"},
      {h::ParameterGrip{"Distance1", true}, 0, "Distance1 (array)"},
      {h::ParameterGrip{"Distance1", false}, 0, "Distance1"},
      {h::LabelledGrip{"Angle"}, 0, "Angle"},
      {h::FlipGrip{}, 0, "Flip"},
      {h::RotationGrip{}, 0, "Rotate"},
      {h::SplineGrip{true}, 0, "Control Vertices"},
      {h::SplineGrip{false}, 0, "Fit Points"},
      {h::DimensionTextGrip{}, 0, "Dimension Text"},
      {h::DimensionLineGrip{}, 0, "Dimension Line"},
  };
  for (const Case& c : cases) {
    GripHover hover;
    hover.kind = c.kind;
    hover.snap_kind = c.snap_kind;
    EXPECT_EQ(grip_tooltip_label(hover), c.want);
  }
}

TEST(GripTooltip, BoxThenTextBesideTheGripUnlessPopupOrSwitchedOff) {
  const ColourScheme scheme = ColourScheme::light();
  GripHover hover;
  hover.kind = grip_hover::FlipGrip{};
  hover.screen = {200, 100};
  RecordingPainter painter;
  draw_grip_tooltip(hover, painter, scheme, true);
  const auto paths = painter.ops_of<op::Path>();
  ASSERT_EQ(paths.size(), 2u);
  EXPECT_EQ(paths[0].fill, scheme.popup_fill);
  EXPECT_EQ(paths[1].stroke.color, scheme.tooltip_border);
  const auto texts = painter.ops_of<op::Text>();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, "Flip");
  EXPECT_EQ(texts[0].pos, (kit::Vec2f{212, 86}));
  EXPECT_FLOAT_EQ(texts[0].font.size, 11.0f);
  EXPECT_EQ(texts[0].color, scheme.tooltip_text);
  EXPECT_TRUE(std::holds_alternative<op::Text>(painter.ops().back()));  // text over the box
  // The box reaches 4 points past the text on each side and 2 above and below.
  float min_x = 1e9f, max_x = -1e9f, min_y = 1e9f, max_y = -1e9f;
  for (const kit::Vec2f p : paths[0].pts) {
    min_x = std::min(min_x, p.x), max_x = std::max(max_x, p.x);
    min_y = std::min(min_y, p.y), max_y = std::max(max_y, p.y);
  }
  const kit::Vec2f size = painter.measure_text("Flip", {"", 11.0f, 0.0f});
  EXPECT_NEAR(min_x, 208.0f, 1e-4);
  EXPECT_NEAR(max_x, 212.0f + size.x + 4.0f, 1e-4);
  EXPECT_NEAR(min_y, 84.0f, 1e-4);
  EXPECT_NEAR(max_y, 86.0f + size.y + 2.0f, 1e-4);

  for (const bool popup : {true, false}) {
    GripHover h = hover;
    h.popup_open = popup;
    RecordingPainter quiet;
    draw_grip_tooltip(h, quiet, scheme, /*grip_tips=*/!popup ? false : true);
    EXPECT_TRUE(quiet.ops().empty());
  }
  RecordingPainter no_hover;
  draw_grip_tooltip(std::nullopt, no_hover, scheme, true);
  EXPECT_TRUE(no_hover.ops().empty());
}

}  // namespace
}  // namespace orvo::ui::viewport::paint
