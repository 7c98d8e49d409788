#include <orvo/ui/viewport/input/input_handler.hpp>
#include <orvo/ui/viewport/input/navigation.hpp>
#include <orvo/ui/viewport/input/shape_builders.hpp>
#include <orvo/ui/viewport/snap/grid_snap.hpp>

#include <orvo/cad/entities/circle.hpp>
#include <orvo/cad/entities/leader.hpp>
#include <orvo/cad/entities/line.hpp>
#include <orvo/cad/entities/viewport.hpp>
#include <orvo/cad/entities/polyline.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace orvo::ui::viewport::input {
namespace {

namespace ent = cad::entities;
using kit::Vec2;

TEST(GridSnap, SpacingsUcsAndIsometric) {
  snap::GridSnapSettings s;
  s.snap_x = 10;
  s.snap_y = 5;
  EXPECT_EQ(snap_to_grid({12.4, 7.6}, s), (Vec2{10, 10}));
  EXPECT_EQ(snap_to_grid({17.6, 6.2}, s), (Vec2{20, 5}));
  s.snap_x = s.snap_y = 0;
  s.grid_x = 10;
  EXPECT_EQ(snap_to_grid({14, 16}, s), (Vec2{10, 20}));
  s.polar_snap_step = 2.5;
  EXPECT_EQ(snap_to_grid({14, 16}, s), (Vec2{14, 16}));
  s.polar_snap_step = 0;
  s.ucs = snap::GridSnapSettings::Ucs{{3, 4, 0}, {1, 0, 0}, {0, 1, 0}};
  EXPECT_EQ(snap_to_grid({12, 8}, s), (Vec2{13, 4}));
  EXPECT_EQ(snap_to_grid({8, 9}, s), (Vec2{13, 14}));  // halves go away from zero
  s.ucs.reset();
  s.isometric = true;
  const Vec2 p = snap_to_grid({8.66, 5}, s);
  EXPECT_NEAR(p.x, 8.660254, 1e-6);
  EXPECT_NEAR(p.y, 5.0, 1e-9);
}

TEST(PolarAngleMatch, IncrementExtrasAndTies) {
  struct Case {
    double angle, increment;
    std::vector<double> extra;
    std::optional<double> want;
  };
  const std::vector<Case> cases{{44, 45, {}, 45},     {39, 45, {}, std::nullopt}, {33, 0, {30}, 30},
                                {359, 90, {}, 0},     {44.25, 45, {44}, 44},      {44.5, 45, {44}, 45},
                                {10, 0, {}, std::nullopt}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    EXPECT_EQ(snap::polar_angle_match(c.angle, c.increment, c.extra, 0.0, 5.0), c.want);
  }
}

TEST(WheelZoom, FactorsAndZoomAboutTheCursor) {
  const std::vector<WheelEvent> three{{WheelUnit::Points, 120}, {WheelUnit::Points, 120}, {WheelUnit::Points, 120}};
  EXPECT_FLOAT_EQ(*wheel_zoom_factor(three, false, true), std::pow(1.6154208f, 7.2f));
  EXPECT_FLOAT_EQ(*wheel_zoom_factor(three, false, false), 1.2649111f);
  EXPECT_FLOAT_EQ(*wheel_zoom_factor(three, true, false), 0.7905694f);
  EXPECT_FALSE(wheel_zoom_factor({}, false, false));

  core::document::ViewState v;
  v.azimuth = -std::numbers::pi / 2;
  v.elevation = std::numbers::pi / 2;
  v.zoom = 2;
  const kit::Vec2f pane{400, 300}, cursor{500, 250};
  const Vec2 before = screen_to_world(v, cursor, pane);
  zoom_about(v, cursor, pane, 1.2649111f);
  EXPECT_FLOAT_EQ(v.zoom, 2 * 1.2649111f);
  const Vec2 after = screen_to_world(v, cursor, pane);
  EXPECT_NEAR(after.x, before.x, 1e-9);
  EXPECT_NEAR(after.y, before.y, 1e-9);
  v.zoom = v.max_zoom;  // at the limit the centre stays
  const Vec2 centre = v.center;
  zoom_about(v, cursor, pane, 2.0f);
  EXPECT_EQ(v.center, centre);

  v.elevation = 1.5;
  orbit(v, 0, -100);  // elevation + 0.5, stopped at 89 degrees
  EXPECT_DOUBLE_EQ(v.elevation, 1.5533430342749535);
}

TEST(Navigation, MiddleDragPansOrOrbits) {
  core::document::ViewState v;
  v.azimuth = -std::numbers::pi / 2;
  v.elevation = std::numbers::pi / 2;
  v.zoom = 2;
  NavigationInput in;
  in.dragging = true;
  in.middle_down = true;
  in.pointer_delta = {10, -4};
  NavigationResult r = wheel_and_drag_navigation(v, in);
  EXPECT_TRUE(r.middle_navigated);
  EXPECT_EQ(r.icon, PointerIcon::Grabbing);
  EXPECT_EQ(v.center, (Vec2{-5, -2}));  // the drawing follows the pointer
  in.shift = true;
  in.model_space = false;  // paper space: Shift still pans
  EXPECT_EQ(wheel_and_drag_navigation(v, in).icon, PointerIcon::Grabbing);
  in.model_space = true;
  r = wheel_and_drag_navigation(v, in);
  EXPECT_EQ(r.icon, PointerIcon::Move);
  EXPECT_NE(v.azimuth, -std::numbers::pi / 2);
  // The wheel only zooms over the area.
  const std::vector<WheelEvent> wheel{{WheelUnit::Lines, 1}};
  NavigationInput over;
  over.wheel = wheel;
  const float zoom = v.zoom;
  wheel_and_drag_navigation(v, over);
  EXPECT_EQ(v.zoom, zoom);
  over.pointer_over = true;
  wheel_and_drag_navigation(v, over);
  EXPECT_FLOAT_EQ(v.zoom, zoom * 1.2649111f);
}

class DrawingInput : public ::testing::Test {
 protected:
  // One press at (x, y) with no snap.
  ViewportFrameOutput click(double x, double y, DrawInput in = {}) {
    ViewportFrameOutput out;
    out.pressed = true;
    in.cursor_world = in.cursor_raw = {static_cast<float>(x), static_cast<float>(y)};
    handle_draw_input(state, in, out, &doc);
    return out;
  }
  ViewportFrameOutput key(bool enter, bool escape) {
    ViewportFrameOutput out;
    DrawInput in;
    in.enter = enter;
    in.escape = escape;
    handle_draw_input(state, in, out, &doc);
    return out;
  }
  const ent::Line& line(EntityId id) { return *ent::entity_cast<ent::Line>(*doc.entity(id)); }

  core::document::Document doc{"draw"};
  DrawState state;
};

TEST_F(DrawingInput, LineSequenceWithOrtho) {
  state.mode = ViewportMode::DrawLine;
  EXPECT_TRUE(click(0, 0).created_ids.empty());
  state.ortho = true;
  ViewportFrameOutput out = click(10, 3);
  ASSERT_EQ(out.created_ids.size(), 1u);
  EXPECT_EQ(line(out.created_ids[0]).end, (Vec2{10, 0}));
  out = click(15, 5);  // |dx| = |dy| keeps x
  EXPECT_EQ(line(out.created_ids[0]).end, (Vec2{15, 0}));
  out = click(13, 9);
  EXPECT_EQ(line(out.created_ids[0]).end, (Vec2{15, 9}));
  EXPECT_EQ(state.line_segment_ids.size(), 3u);
  key(true, false);  // Enter ends the sequence
  EXPECT_EQ(state.mode, ViewportMode::Select);
  EXPECT_TRUE(state.draw_points.empty());
}

TEST_F(DrawingInput, TypedLengthAndAngle) {
  state.mode = ViewportMode::DrawLine;
  click(1, 1);
  state.typed_length = 5.0;
  ViewportFrameOutput out = click(1, 1);  // cursor on the start: along +x
  EXPECT_EQ(line(out.created_ids[0]).end, (Vec2{6, 1}));
  state.draw_points = {{0, 0}};
  state.typed_angle = 90.0;
  out = click(0.1, -0.4);  // projection -0.4 is replaced by 1
  EXPECT_NEAR(line(out.created_ids[0]).end.x, 0.0, 1e-12);
  EXPECT_NEAR(line(out.created_ids[0]).end.y, 1.0, 1e-12);
  state.draw_points = {{0, 0}};
  state.typed_angle = 30.0;
  state.typed_length = 2.0;
  out = click(50, 50);
  EXPECT_NEAR(line(out.created_ids[0]).end.x, std::sqrt(3.0), 1e-12);
  EXPECT_NEAR(line(out.created_ids[0]).end.y, 1.0, 1e-12);
  EXPECT_FALSE(state.typed_angle);
}

TEST_F(DrawingInput, PolarTrackingSnapsDirectionAndDistance) {
  state.mode = ViewportMode::DrawLine;
  state.polar = true;
  state.polar_increment = 45;
  click(0, 0);
  const double a = 48.0 * std::numbers::pi / 180.0;
  ViewportFrameOutput out = click(10 * std::cos(a), 10 * std::sin(a));
  EXPECT_EQ(state.polar_hit, 45.0);
  EXPECT_NEAR(line(out.created_ids[0]).end.x, 10 * std::cos(std::numbers::pi / 4), 1e-5);  // f32 cursor
  EXPECT_NEAR(line(out.created_ids[0]).end.y, 10 * std::sin(std::numbers::pi / 4), 1e-5);
  // Polar snap rounds the distance to whole steps of 4 (at least one).
  state.polar_snap = true;
  state.polar_snap_distance = 4;
  state.draw_points = {{0, 0}};
  out = click(9.7, 0.3);
  EXPECT_NEAR(line(out.created_ids[0]).end.x, 8.0, 1e-9);
  EXPECT_NEAR(line(out.created_ids[0]).end.y, 0.0, 1e-9);
  // 6 degrees off any increment: no tracking.
  state.polar_snap = false;
  state.draw_points = {{0, 0}};
  const double b = 51.0 * std::numbers::pi / 180.0;
  out = click(std::cos(b), std::sin(b));
  EXPECT_FALSE(state.polar_hit);
}

TEST_F(DrawingInput, DrawingAidsTrackTheCursor) {
  state.mode = ViewportMode::DrawLine;
  state.polar = true;
  state.polar_increment = 45;
  state.polar_snap = true;
  state.polar_snap_distance = 10;
  state.draw_points = {{0, 0}};
  Vec2 cursor{3, 0.1};
  update_polar_tracking(state, cursor, false, false);
  EXPECT_EQ(state.polar_hit, 0.0);
  EXPECT_EQ(cursor, (Vec2{10, 0}));
  cursor = {26, -0.5};
  update_polar_tracking(state, cursor, false, false);
  EXPECT_EQ(cursor, (Vec2{30, 0}));
  state.polar_snap = false;
  state.polar_increment = 90;  // behind the matched ray: cleared
  cursor = {-0.1, 3};
  update_polar_tracking(state, cursor, false, false);
  EXPECT_EQ(state.polar_hit, 90.0);
  state.ortho = true;
  update_polar_tracking(state, cursor, false, false);
  EXPECT_FALSE(state.polar_hit);
  update_ortho_direction(state, {-5, 5});
  EXPECT_EQ(state.polar_hit, 180.0);
  state.iso_ortho = true;
  update_ortho_direction(state, {0, 0});  // a tie on the left plane chooses 90
  EXPECT_EQ(state.polar_hit, 90.0);
}

TEST_F(DrawingInput, PolylineFinishesOnEscapeAndKeepsTheMode) {
  state.mode = ViewportMode::DrawPolyline;
  state.pline_arc_mode = true;
  click(0, 0);
  click(10, 0);
  click(0, 10);
  EXPECT_DOUBLE_EQ(state.pline_vertices[0].bulge, 0.414);
  // Leaving (10, 0) upward (the first arc's end tangent) toward (0, 10): a 45-degree turn.
  EXPECT_NEAR(state.pline_vertices[1].bulge, std::tan(std::numbers::pi / 8), 1e-12);
  key(false, true);
  EXPECT_EQ(state.mode, ViewportMode::DrawPolyline);
  ASSERT_EQ(doc.entities().size(), 1u);
  const auto* p = ent::entity_cast<ent::Polyline>(*doc.entities().begin()->second);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->vertices.size(), 3u);
  key(false, true);
  EXPECT_EQ(state.mode, ViewportMode::Select);
}

TEST_F(DrawingInput, ShapesCompleteAndGuardTheNextClick) {
  state.mode = ViewportMode::DrawCircle;
  click(0, 0);
  ViewportFrameOutput out = click(3, 4);
  EXPECT_TRUE(out.finished);
  EXPECT_TRUE(state.skip_next_select_click);
  ASSERT_EQ(doc.entities().size(), 1u);
  EXPECT_DOUBLE_EQ(ent::entity_cast<ent::Circle>(*doc.entities().begin()->second)->radius, 5.0);

  state.circle_submode = 2;  // three collinear points: nothing, sub-mode back to 0
  click(0, 0);
  click(1, 1);
  click(2, 2);
  EXPECT_EQ(doc.entities().size(), 1u);
  EXPECT_EQ(state.circle_submode, 0);

  state.mode = ViewportMode::DrawXLine;
  click(0, 0);
  EXPECT_EQ(click(1, 0).created_ids.size(), 1u);
  EXPECT_EQ(click(0, 1).created_ids.size(), 1u);  // same base point
  EXPECT_EQ(state.draw_points, (std::vector<Vec2>{{0, 0}}));

  state.mode = ViewportMode::DrawLine;
  state.draw_points.clear();
  state.m2p_pending = true;
  out = click(0, 0);  // stores the first M2P point only
  EXPECT_EQ(state.m2p_first, (Vec2{0, 0}));
  EXPECT_TRUE(state.draw_points.empty());
  click(4, 2);
  EXPECT_EQ(state.draw_points, (std::vector<Vec2>{{2, 1}}));
}

TEST_F(DrawingInput, LeadersAndMultilinesFinishWithTheirPoints) {
  state.mode = ViewportMode::DrawLeader;
  click(0, 0);
  click(10, 0);
  click(10, 5);
  ViewportFrameOutput out = key(true, false);
  ASSERT_EQ(out.created_ids.size(), 1u);
  ASSERT_TRUE(out.leader_created.has_value());
  EXPECT_EQ(out.leader_created->second, out.created_ids[0]);
  const auto* leader = ent::entity_cast<ent::Leader>(*doc.entity(out.created_ids[0]));
  ASSERT_NE(leader, nullptr);
  EXPECT_EQ(leader->vertices, (std::vector<Vec2>{{0, 0}, {10, 0}, {10, 5}}));
  EXPECT_EQ(state.mode, ViewportMode::Select);
  EXPECT_TRUE(state.seq_points.empty());

  // Escape builds the multiline without reporting it and keeps the mode.
  state.mode = ViewportMode::DrawMLine;
  click(0, 0);
  click(10, 0);
  click(10, 10);
  out = key(false, true);
  EXPECT_TRUE(out.created_ids.empty());
  EXPECT_EQ(state.mode, ViewportMode::DrawMLine);
  EXPECT_EQ(doc.entities().size(), 2u);
  // One point only: nothing built, back to selecting.
  click(3, 3);
  key(false, true);
  EXPECT_EQ(doc.entities().size(), 2u);
  EXPECT_EQ(state.mode, ViewportMode::Select);
}

TEST_F(DrawingInput, RectangleBecomesAPaperViewportOnce) {
  state.mode = ViewportMode::DrawRectangle;
  state.rect_as_viewport = true;
  click(0, 0);
  EXPECT_TRUE(click(8, -4).finished);
  ASSERT_EQ(doc.entities().size(), 1u);
  const auto* vp = ent::entity_cast<ent::ViewportEntity>(*doc.entities().begin()->second);
  ASSERT_NE(vp, nullptr);
  EXPECT_EQ(vp->center, (Vec2{4, -2}));
  EXPECT_DOUBLE_EQ(vp->width, 8);
  EXPECT_DOUBLE_EQ(vp->height, 4);
  EXPECT_TRUE(vp->properties().paper_space);
  EXPECT_FALSE(state.rect_as_viewport);
  // A width wins over the viewport option.
  state.rect_as_viewport = true;
  state.rect_width = 1;
  click(0, 0);
  click(2, 2);
  EXPECT_TRUE(state.rect_as_viewport);
}

TEST(ShapeBuilders, MultilineMiterDirections) {
  EXPECT_EQ(mline_miter_directions(std::vector<Vec2>{{1, 1}}), (std::vector<Vec2>{{0, 1}}));
  const std::vector<Vec2> m = mline_miter_directions(std::vector<Vec2>{{0, 0}, {10, 0}, {10, 10}});
  ASSERT_EQ(m.size(), 3u);
  EXPECT_EQ(m[0], (Vec2{0, 1}));
  EXPECT_NEAR(m[1].x, -std::sqrt(0.5), 1e-12);
  EXPECT_NEAR(m[1].y, std::sqrt(0.5), 1e-12);
  EXPECT_EQ(m[2], (Vec2{-1, 0}));
}

TEST(DrawingAids, GripContextMenu) {
  EXPECT_FALSE(grip_context_menu_allowed(std::nullopt, true, ViewportMode::MoveEntities, Vec2{0, 0}));
  EXPECT_TRUE(grip_context_menu_allowed(Vec2{1, 1}, true, ViewportMode::DrawLine, std::nullopt));
  EXPECT_TRUE(grip_context_menu_allowed(Vec2{1, 1}, false, ViewportMode::RotateEntities, Vec2{1, 1}));
  EXPECT_FALSE(grip_context_menu_allowed(Vec2{1, 1}, false, ViewportMode::RotateEntities, Vec2{1, 2}));
  EXPECT_FALSE(grip_context_menu_allowed(Vec2{1, 1}, false, ViewportMode::DrawLine, Vec2{1, 1}));
}

TEST(ShapeBuilders, RectanglesPolygonsAndArcs) {
  const auto fillet = filleted_rectangle_vertices({0, 0}, {4, 2}, 5, 0);
  EXPECT_EQ(fillet[0].x, 1.0);  // radius limited to half the short side
  EXPECT_DOUBLE_EQ(fillet[1].bulge, 0.41421356237309503);  // corners turn with the outline
  // The first rounded corner is the quarter circle about (3, 1), inside the rectangle.
  const auto corner = orvo::cad::entities::bulge_arc({fillet[1].x, fillet[1].y}, {fillet[2].x, fillet[2].y}, fillet[1].bulge);
  EXPECT_NEAR(corner.center.x, 3.0, 1e-12);
  EXPECT_NEAR(corner.center.y, 1.0, 1e-12);
  EXPECT_FALSE(polygon_vertices(2, {0, 0}, {0, 1e-11}, 6));
  const auto hex = polygon_vertices(0, {0, 0}, {1, 0}, 6);
  ASSERT_TRUE(hex);
  EXPECT_NEAR((*hex)[1].x, 0.5, 1e-12);
  const auto square = polygon_vertices(1, {0, 0}, {1, 0}, 4);  // side midpoint at distance 1
  EXPECT_NEAR((*square)[0].x, 1.0, 1e-12);
  EXPECT_NEAR((*square)[0].y, -1.0, 1e-12);
  const auto arc = arc_tangent_continuation({0, 0}, {1, 0}, {1, 1});
  ASSERT_TRUE(arc);
  EXPECT_NEAR(arc->centre.y, 1.0, 1e-12);
  EXPECT_NEAR(arc->radius, 1.0, 1e-12);
}

}  // namespace
}  // namespace orvo::ui::viewport::input
