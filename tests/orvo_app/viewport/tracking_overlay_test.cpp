// Object snap tracking: acquisition by dwelling, markers, and the tracking lines, cross and
// tooltip recorded headless.
#include <orvo/ui/viewport/paint/tracking_overlay.hpp>

#include <orvo/core/paint/recording_painter.hpp>

#include <gtest/gtest.h>

#include <numbers>

namespace orvo::ui::viewport::paint {
namespace {

namespace op = core::paint::op;
using core::paint::PaintOp;
using core::paint::RecordingPainter;
using core::paint::RectF;
using kit::Vec2f;

core::document::ViewState plan_view() {
  core::document::ViewState v;
  v.azimuth = -std::numbers::pi / 2;
  v.elevation = std::numbers::pi / 2;
  v.zoom = 1.0f;
  return v;
}

const RectF kPane{{0, 0}, {800, 600}};  // world (0, 0) on (400, 300)

// `frames` passes resting on `at`.
void rest(TrackingState& s, kit::Vec2 at, int frames, bool armed = true, std::size_t picked = 0) {
  for (int i = 0; i < frames; ++i) update_tracking(s, true, at, armed, picked);
}

TEST(Tracking, AcquiredOnTheEleventhPassReleasedByDwellingAgain) {
  TrackingState s;
  rest(s, {1, 1}, 10);
  EXPECT_TRUE(s.points.empty());
  rest(s, {1, 1}, 1);
  ASSERT_EQ(s.points.size(), 1u);
  rest(s, {1, 1}, 20);  // resting longer acquires nothing more
  EXPECT_EQ(s.points.size(), 1u);
  rest(s, {2, 2}, 11);
  rest(s, {3, 3}, 11);
  update_tracking(s, true, std::nullopt, true, 0);  // away from any snap
  rest(s, {2, 2}, 11);                             // dwelling on an acquired point releases it
  EXPECT_EQ(s.points, (std::vector<kit::Vec2>{{1, 1}, {3, 3}}));

  // At most seven; dwelling on one of them still releases it.
  for (int i = 0; i < 8; ++i) rest(s, {10.0 + i, 0}, 11);
  EXPECT_EQ(s.points.size(), kMaxTrackingPoints);
  rest(s, {1, 1}, 11);
  EXPECT_EQ(s.points.size(), kMaxTrackingPoints - 1);

  // Not armed (Shift not held with automatic acquisition off): nothing is acquired.
  TrackingState manual;
  rest(manual, {5, 5}, 30, false);
  EXPECT_TRUE(manual.points.empty());
  rest(manual, {6, 6}, 10, false);
  rest(manual, {6, 6}, 1, true);  // Shift held on the eleventh pass
  EXPECT_EQ(manual.points.size(), 1u);

  // A collected point uses the acquired points up; switching tracking off forgets them.
  rest(manual, {7, 7}, 11, true, 0);
  EXPECT_EQ(manual.points.size(), 2u);
  update_tracking(manual, true, std::nullopt, true, 1);
  EXPECT_TRUE(manual.points.empty());
  rest(manual, {7, 7}, 11, true, 1);
  update_tracking(manual, false, kit::Vec2{7, 7}, true, 1);
  EXPECT_TRUE(manual.points.empty());
  EXPECT_EQ(manual.dwell_frames, 0u);
}

TEST(Tracking, MarkersLinesCrossAndTooltip) {
  const ColourScheme dark = ColourScheme::dark();
  TrackingOverlay o;
  o.points = {{0, 0}};
  o.snap = kit::Vec2{0, 0};  // on an acquired point: no second marker
  RecordingPainter painter;
  draw_tracking_overlay(painter, o, plan_view(), kPane, Vec2f{100, 100}, dark);
  std::vector<op::Line> lines = painter.ops_of<op::Line>();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].a, (Vec2f{397, 300}));
  EXPECT_EQ(lines[0].stroke, (core::paint::Stroke{1.0f, dark.tracking}));

  o.points.clear();
  o.snap.reset();
  o.result = TrackingSinglePath{90.0, {0, 0}, {0, 12.5}};
  painter.clear();
  draw_tracking_overlay(painter, o, plan_view(), kPane, Vec2f{100, 100}, dark);
  lines = painter.ops_of<op::Line>();
  ASSERT_FALSE(lines.empty());
  for (const op::Line& l : lines) EXPECT_EQ(l.a.x, 400.0f);  // vertical through the base
  EXPECT_EQ(lines.front().a.y, 600.0f);  // from where it enters the pane
  std::vector<op::Text> tip = painter.ops_of<op::Text>();
  ASSERT_EQ(tip.size(), 1u);
  EXPECT_EQ(tip[0].text, "12.5000 < 90\u00b0");
  EXPECT_EQ(tip[0].pos, (Vec2f{115, 118}));
  o.result = TrackingSinglePath{30.04, {0, 0}, {1, 0}};
  painter.clear();
  draw_tracking_overlay(painter, o, plan_view(), kPane, Vec2f{100, 100}, dark);
  EXPECT_EQ(painter.ops_of<op::Text>()[0].text, "1.0000 < 30.0\u00b0");

  // Two paths: two lines and a cross, no tooltip; without the full-screen vector only the cross.
  o.result = TrackingTwoPaths{0.0, 90.0, {-50, 10}, {20, -50}, {20, 10}};
  painter.clear();
  draw_tracking_overlay(painter, o, plan_view(), kPane, Vec2f{100, 100}, dark);
  EXPECT_TRUE(painter.ops_of<op::Text>().empty());
  EXPECT_GT(painter.ops_of<op::Line>().size(), 2u);
  o.show_fullscreen_vector = false;
  painter.clear();
  draw_tracking_overlay(painter, o, plan_view(), kPane, Vec2f{100, 100}, dark);
  lines = painter.ops_of<op::Line>();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].a, (Vec2f{416, 286}));
  EXPECT_EQ(lines[0].b, (Vec2f{424, 294}));
  EXPECT_EQ(lines[0].stroke.width, 1.5f);
}

TEST(Tracking, LinesOutsideThePaneDrawNothing) {
  RecordingPainter painter;
  draw_tracking_line(painter, plan_view(), kPane, {-1000, 0}, 90.0, {1.0f, {1, 2, 3, 255}});
  EXPECT_TRUE(painter.ops().empty());
  draw_tracking_line(painter, plan_view(), kPane, {-1000, 0}, 0.0, {1.0f, {1, 2, 3, 255}});
  const std::vector<op::Line> dashes = painter.ops_of<op::Line>();
  ASSERT_FALSE(dashes.empty());
  EXPECT_EQ(dashes.front().a, (Vec2f{0, 300}));  // enters at the left edge
  EXPECT_EQ(dashes.size(), 100u);                // 4 on, 4 off across 800 points
}

}  // namespace
}  // namespace orvo::ui::viewport::paint
