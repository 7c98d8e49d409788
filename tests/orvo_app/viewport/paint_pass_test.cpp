// The pane paint pass recorded headless: layer order, grid families, snap glyphs, grips and the
// LINE rubber band, with the colours of the scheme.
#include <orvo/ui/app/renderers/grip_rendering.hpp>
#include <orvo/ui/viewport/paint/deferred_points.hpp>
#include <orvo/ui/viewport/paint/paint_pass.hpp>
#include <orvo/ui/viewport/paint/screen_projection.hpp>
#include <orvo/ui/viewport/paint/sun_position.hpp>
#include <orvo/ui/viewport/paint/screen_entities.hpp>
#include <orvo/ui/viewport/input/navigation.hpp>
#include <orvo/ui/viewport/viewport.hpp>

#include <orvo/cad/entities/arc.hpp>
#include <orvo/cad/entities/circle.hpp>
#include <orvo/cad/entities/line.hpp>
#include <orvo/cad/entities/text.hpp>
#include <orvo/core/document/document.hpp>
#include <orvo/core/paint/recording_painter.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>

namespace orvo::ui::viewport::paint {
namespace {

namespace op = core::paint::op;
using core::paint::PaintOp;
using core::paint::RecordingPainter;
using K = cad::entities::SnapPointKind;

const Rgba8 kGripFill = app::renderers::GripPalette{}.cold_fill;  // the selection grips' cold fill

core::document::ViewState plan_view(float zoom) {
  core::document::ViewState v;
  v.azimuth = -std::numbers::pi / 2;
  v.elevation = std::numbers::pi / 2;
  v.zoom = zoom;
  return v;
}

std::size_t lines_in(const RecordingPainter& p, Rgba8 colour) {
  std::size_t n = 0;
  for (const op::Line& l : p.ops_of<op::Line>()) n += l.stroke.color == colour ? 1 : 0;
  return n;
}

TEST(ScreenProjection, PlanTwistAnd3DViews) {
  core::document::ViewState v = plan_view(2.0f);
  v.center = {10, 10};
  EXPECT_EQ(world_to_screen_f32(v, 10, 10, {100, 100}), (Vec2f{100, 100}));
  EXPECT_EQ(world_to_screen_f32(v, 11, 10, {100, 100}), (Vec2f{102, 100}));
  EXPECT_EQ(world_to_screen_f32(v, 10, 11, {100, 100}), (Vec2f{100, 98}));
  v.twist = static_cast<float>(std::numbers::pi / 2);
  const Vec2f up = world_to_screen_f32(v, 11, 10, {100, 100});  // world +x points up the screen
  EXPECT_NEAR(up.x, 100.0f, 1e-4);
  EXPECT_NEAR(up.y, 98.0f, 1e-4);
  // One step off the plan azimuth: the camera vectors are used (here the plan axes turned).
  core::document::ViewState side = plan_view(1.0f);
  side.azimuth = std::nextafter(side.azimuth, 0.0);
  side.right = {0, 1, 0};
  side.up = {-1, 0, 0};
  EXPECT_EQ(world_to_screen_f32(side, 1, 0, {0, 0}), (Vec2f{0, 1}));
}

// The paths from world to screen (overlays, block contents, the entity matrix) agree under a
// twist, in plan and 3D views; in a plan view the pointer maps back.
TEST(ScreenProjection, AllProjectionsAgreeUnderTwist) {
  core::document::ViewState plan = plan_view(2.0f);
  plan.center = {10, 20};
  EXPECT_EQ(input::world_to_screen(plan, {13, 18}, {400, 300}), (Vec2f{406, 304}));
  core::document::ViewState tilted = plan_view(1.0f);
  tilted.elevation = 0.5;
  tilted.right = {1, 0, 0.5};
  tilted.up = {0, 1, 0};
  tilted.plane_height = 2.0;
  EXPECT_EQ(input::world_to_screen(tilted, {0, 0}, {0, 0}).x, -1.0f);

  core::document::ViewState side = plan_view(1.5f);
  side.azimuth = -0.3;
  side.elevation = 0.4;
  side.right = {0.8, 0.6, 0};
  side.up = {-0.6 * 0.3, 0.8 * 0.3, std::sqrt(1 - 0.09)};
  side.center = {5, -3};
  for (core::document::ViewState view : {plan, side}) {
    view.twist = 0.7f;
    const RectF area{{0, 0}, {800, 600}};
    const Vec2f centre{400, 300};
    const core::paint::ScreenMap entity_matrix = screen_map_of(view, centre);
    for (const kit::Vec2 w : {kit::Vec2{0, 0}, kit::Vec2{25, 5}, kit::Vec2{-12, 40}}) {
      const Vec2f expected = world_to_screen_f32(view, static_cast<float>(w.x), static_cast<float>(w.y), centre);
      for (const Vec2f got : {input::world_to_screen(view, w, centre), entity_matrix(w)}) {
        EXPECT_NEAR(got.x, expected.x, 1e-3);
        EXPECT_NEAR(got.y, expected.y, 1e-3);
      }
      if (is_plan_view(view)) {
        const kit::Vec2 back = viewport::screen_to_world(view, area, expected);
        EXPECT_NEAR(back.x, w.x, 1e-3);
        EXPECT_NEAR(back.y, w.y, 1e-3);
      }
    }
  }
}

TEST(BulgeArcs, CentresSweepsAndSegmentCounts) {
  const auto half = bulge_arc({0, 0}, {2, 0}, 1.0);
  ASSERT_TRUE(half);
  EXPECT_NEAR(half->radius, 1.0, 1e-12);
  EXPECT_NEAR(half->centre.x, 1.0, 1e-12);
  EXPECT_NEAR(half->centre.y, 0.0, 1e-12);
  const auto mid = arc_points(half->centre, half->radius, half->start, half->start + half->sweep, 2)[1];
  EXPECT_NEAR(mid.y, -1.0, 1e-12);  // counter-clockwise from (0, 0) passes below
  const auto shallow = bulge_arc({0, 0}, {2, 0}, -0.5);
  ASSERT_TRUE(shallow);
  EXPECT_NEAR(shallow->radius, 1.25, 1e-12);
  EXPECT_NEAR(shallow->centre.y, -0.75, 1e-12);
  EXPECT_FALSE(bulge_arc({0, 0}, {2, 0}, 1e-11));
  EXPECT_TRUE(arc_points({0, 0}, 1, 1, 1, 8).empty());

  RecordingPainter painter;
  const auto identity = [](kit::Vec2 p) { return Vec2f{static_cast<float>(p.x), static_cast<float>(p.y)}; };
  draw_bulge_segment(painter, identity, {0, 0}, {2, 0}, 1.0, {1.0f, {1, 2, 3, 255}});
  EXPECT_EQ(painter.ops().size(), 8u);  // a small semicircle: the floor of 8 segments
  painter.clear();
  const auto big = [](kit::Vec2 p) { return Vec2f{static_cast<float>(p.x * 1000), static_cast<float>(p.y * 1000)}; };
  draw_bulge_segment(painter, big, {0, 0}, {2, 0}, 1.0, {1.0f, {1, 2, 3, 255}});
  EXPECT_EQ(painter.ops().size(), 128u);
  painter.clear();
  draw_bulge_segment(painter, identity, {0, 0}, {2, 0}, 0.0, {1.0f, {1, 2, 3, 255}});
  EXPECT_EQ(painter.ops().size(), 1u);
}

TEST(SunPosition, DaysClampAndTheSunClimbsAtNoon) {
  EXPECT_EQ(day_of_year(2023, 0, 0), 1u);
  EXPECT_EQ(day_of_year(2023, 13, 1), 335u);
  EXPECT_EQ(day_of_year(2023, 2, 40), 62u);  // day 31 of February, no carry
  EXPECT_EQ(day_of_year(2024, 3, 1), day_of_year(2024, 2, 29) + 1);
  EXPECT_EQ(day_of_year(1900, 3, 1), 60u);
  EXPECT_EQ(day_of_year(2000, 3, 1), 61u);

  SunSettings equator;
  equator.latitude = 0;
  equator.longitude = 0;
  equator.time_zone = 0;
  equator.month = 3;
  equator.day = 20;
  equator.hour = 12;
  equator.minute = 7;  // close to solar noon (equation of time about -7 minutes)
  const SunAngles noon = sun_position(equator);
  EXPECT_GT(noon.altitude, 88.0);
  EXPECT_GE(noon.azimuth, 0.0);
  EXPECT_LT(noon.azimuth, 360.0);
  SunSettings morning = equator;
  morning.hour = 7;
  const SunAngles early = sun_position(morning);
  EXPECT_LT(early.altitude, 20.0);
  EXPECT_NEAR(early.azimuth, 90.0, 5.0);  // rising in the east
  SunSettings saving = equator;
  saving.hour = 13;
  saving.daylight_saving = true;
  EXPECT_EQ(sun_position(saving).altitude, noon.altitude);
}

TEST(GridPainter, AdaptiveSpacingFollowsTheBounds) {
  EXPECT_FLOAT_EQ(adapt_grid_spacing(50, 5, true, true), 50);
  EXPECT_FLOAT_EQ(adapt_grid_spacing(25, 5, true, true), 125);
  EXPECT_FLOAT_EQ(adapt_grid_spacing(5000, 5, true, true), 200);
  EXPECT_FLOAT_EQ(adapt_grid_spacing(5000, 5, true, false), 5000);
  EXPECT_FLOAT_EQ(adapt_grid_spacing(25, 5, false, true), 25);
}

TEST(GridPainter, AxisAlignedFamiliesOnHalfPoints) {
  const core::document::ViewState view = plan_view(1.0f);
  GridRequest req;
  req.view = &view;
  req.centre = {400, 300};
  RecordingPainter painter;
  RectF clip{{0, 0}, {800, 600}};
  draw_grid(painter, clip, req);
  const ColourScheme dark = ColourScheme::dark();
  // Major spacing 10 x 5 = 50 points, minor 10: every 10 points, majors every 50, origin at the centre.
  EXPECT_EQ(lines_in(painter, dark.grid_minor), 80u + 60u);
  EXPECT_EQ(lines_in(painter, dark.grid_major), 16u + 12u);
  const op::Line first = painter.ops_of<op::Line>().front();
  EXPECT_FLOAT_EQ(first.a.x, 0.5f);
  EXPECT_FLOAT_EQ(first.stroke.width, 1.0f);

  // Not a plan view (elevation one step off): nothing.
  core::document::ViewState tilted = view;
  tilted.elevation = std::nextafter(tilted.elevation, 0.0);
  req.view = &tilted;
  painter.clear();
  draw_grid(painter, clip, req);
  EXPECT_TRUE(painter.ops().empty());

  // Limits outside the pane: no grid; degenerate limits are ignored.
  req.view = &view;
  req.limits = std::array<double, 4>{1000, 1000, 2000, 2000};
  painter.clear();
  RectF clip2{{0, 0}, {800, 600}};
  draw_grid(painter, clip2, req);
  EXPECT_TRUE(painter.ops().empty());
  req.limits = std::array<double, 4>{0, 0, 0, 100};
  RectF clip3{{0, 0}, {800, 600}};
  draw_grid(painter, clip3, req);
  EXPECT_FALSE(painter.ops().empty());
}

TEST(GridPainter, RotatedAndIsometricFamiliesStayBounded) {
  const core::document::ViewState view = plan_view(1.0f);
  GridRequest req;
  req.view = &view;
  req.centre = {400, 300};
  req.settings.isometric = true;
  RecordingPainter painter;
  RectF clip{{0, 0}, {800, 600}};
  draw_grid(painter, clip, req);
  const std::vector<op::Line> iso = painter.ops_of<op::Line>();
  ASSERT_FALSE(iso.empty());
  for (const op::Line& l : iso) {
    EXPECT_FLOAT_EQ(l.stroke.width, 0.5f);
    EXPECT_GE(std::min(l.a.x, l.b.x), -0.01f);
    EXPECT_LE(std::max(l.a.y, l.b.y), 600.01f);
  }
  // Lines closer than 3 points are not drawn at all.
  painter.clear();
  draw_parallel_lines(painter, clip, {0, 0}, {1, 0}, {0, 1}, 2.0f, {1, 1, 1, 255});
  EXPECT_TRUE(painter.ops().empty());
  draw_parallel_lines(painter, clip, {0, 0}, {1, 0}, {0, 1}, 100.0f, {1, 1, 1, 255});
  EXPECT_EQ(painter.ops().size(), 7u);  // y = 0, 100, ..., 600
}

TEST(SnapGlyphs, ShapesAndColoursByKind) {
  const ColourScheme scheme = ColourScheme::light();
  RecordingPainter painter;
  draw_snap_glyph(painter, K::Endpoint, {100, 100}, 10, scheme);
  ASSERT_EQ(painter.ops().size(), 1u);
  const auto& square = std::get<op::Rect>(painter.ops()[0]);
  EXPECT_EQ(square.r, (RectF{{95, 95}, {105, 105}}));
  EXPECT_EQ(square.stroke, (core::paint::Stroke{1.5f, scheme.snap_endpoint}));
  struct Case {
    K kind;
    std::size_t ops;
    Rgba8 colour;
  };
  const Case cases[] = {{K::Midpoint, 1, scheme.snap_midpoint},     {K::GeometricCenter, 2, scheme.snap_center},
                        {K::Intersection, 3, scheme.snap_intersection}, {K::Perpendicular, 2, scheme.snap_perpendicular},
                        {K::Tangent, 2, scheme.snap_tangent},       {K::Node, 2, scheme.snap_node},
                        {K::Insertion, 2, scheme.snap_insertion},   {K::Extension, 3, scheme.snap_nearest}};
  for (const Case& c : cases) {
    painter.clear();
    draw_snap_glyph(painter, c.kind, {0, 0}, 10, scheme);
    EXPECT_EQ(painter.ops().size(), c.ops) << static_cast<int>(c.kind);
    EXPECT_EQ(scheme.snap_colour(c.kind), c.colour);
  }
  painter.clear();
  draw_marked_point(painter, {0, 0}, 10, ColourScheme::dark());
  EXPECT_EQ(std::get<op::Line>(painter.ops()[0]).stroke.color, (Rgba8{153, 0, 153, 153}));
}

TEST(Previews, ModesPickTheirPreviewAndTangentMarkersReplaceThem) {
  const core::document::ViewState view = plan_view(1.0f);
  const ColourScheme light = ColourScheme::light();
  PreviewContext ctx;
  ctx.view = &view;
  ctx.dark_background = false;
  ctx.mode = input::ViewportMode::DrawLine;
  ctx.cursor = {10, 0};
  RecordingPainter painter;
  draw_command_preview(painter, ctx, nullptr);
  EXPECT_TRUE(painter.ops().empty());  // LINE without a point shows nothing

  ctx.mode = input::ViewportMode::DrawRectangle;
  ctx.points = {{0, 0}};
  ctx.cursor = {10, 5};
  draw_command_preview(painter, ctx, nullptr);
  ASSERT_EQ(painter.ops().size(), 2u);
  const auto& outline = std::get<op::Polyline>(painter.ops()[0]);
  EXPECT_EQ(outline.pts, (std::vector<Vec2f>{{0, 0}, {10, 0}, {10, -5}, {0, -5}}));
  EXPECT_EQ(outline.stroke.color, light.preview);

  painter.clear();
  ctx.mode = input::ViewportMode::DrawCircle;
  ctx.cursor = {100, 0};
  draw_command_preview(painter, ctx, nullptr);
  ASSERT_EQ(painter.ops().size(), 3u);
  EXPECT_EQ(std::get<op::Polyline>(painter.ops()[0]).pts.size(), 50u);  // 0.5 x 100 points
  EXPECT_FLOAT_EQ(std::get<op::Line>(painter.ops()[2]).stroke.width, 0.5f);

  painter.clear();
  ctx.mode = input::ViewportMode::DrawPolyline;
  ctx.polyline_vertices = {{0, 0, 1.0, 0, 0}, {2, 0, 0, 0, 0}};
  ctx.cursor = {2, 5};
  draw_command_preview(painter, ctx, nullptr);
  EXPECT_EQ(painter.ops().size(), 8u + 1u + 2u);  // the bulged segment, the band, two markers

  // POINT and TEXT follow the cursor before any point; POLYGON shows its outline, circle and marker.
  PreviewContext cursor_only;
  cursor_only.view = &view;
  cursor_only.cursor = {10, 10};
  cursor_only.mode = input::ViewportMode::DrawPoint;
  painter.clear();
  draw_command_preview(painter, cursor_only, nullptr);
  EXPECT_EQ(painter.ops().size(), 3u);
  cursor_only.mode = input::ViewportMode::DrawText;
  painter.clear();
  draw_command_preview(painter, cursor_only, nullptr);
  ASSERT_EQ(painter.ops().size(), 3u);
  EXPECT_EQ(std::get<op::Text>(painter.ops()[2]).pos, (Vec2f{22, -22}));
  cursor_only.mode = input::ViewportMode::DrawPolygon;
  painter.clear();
  draw_command_preview(painter, cursor_only, nullptr);
  EXPECT_TRUE(painter.ops().empty());  // needs its centre first
  cursor_only.points = {{0, 0}};
  cursor_only.polygon_sides = 5;
  draw_command_preview(painter, cursor_only, nullptr);
  EXPECT_EQ(painter.ops_of<op::Line>().size(), 5u + 1u);
  EXPECT_EQ(painter.ops_of<op::Polyline>().size(), 1u);
  cursor_only.cursor = {0, 0};  // on the centre: no polygon, no circle
  painter.clear();
  draw_command_preview(painter, cursor_only, nullptr);
  EXPECT_EQ(painter.ops_of<op::Line>().size(), 1u);
  EXPECT_TRUE(painter.ops_of<op::Polyline>().empty());

  // ELLIPSE by its axis: the cursor on the axis line gives a flat ellipse, never a bare line.
  PreviewContext axis;
  axis.view = &view;
  axis.mode = input::ViewportMode::DrawEllipse;
  axis.points = {{0, 0}, {100, 0}};
  axis.cursor = {30, 0};
  painter.clear();
  draw_command_preview(painter, axis, nullptr);
  std::vector<op::Line> ellipse_lines = painter.ops_of<op::Line>();
  ASSERT_EQ(ellipse_lines.size(), 32u + 1u);  // a 50-point half axis gets the floor of 32, then the axis
  float lowest = 0.0f;
  for (const op::Line& l : ellipse_lines) lowest = std::min(lowest, l.a.y);
  EXPECT_NEAR(lowest, -0.05f, 0.01f);  // minor half axis 0.001 x 50
  // Centre first: the minor half axis is the cursor's distance from the centre, in any direction.
  axis.ellipse_method = 1;
  axis.cursor = {-20, 0};
  painter.clear();
  draw_command_preview(painter, axis, nullptr);
  ellipse_lines = painter.ops_of<op::Line>();
  lowest = 0.0f;
  for (const op::Line& l : ellipse_lines) lowest = std::min(lowest, l.a.y);
  EXPECT_NEAR(lowest, -20.0f, 0.5f);

  // A deferred tangent replaces the preview: marker, ring and label at the tangent point.
  core::document::Document doc{"tan"};
  auto circle = std::make_unique<cad::entities::Circle>(doc.next_entity_id(), 10, 0, 5);
  const cad::entities::EntityId id = circle->id();
  doc.add_entity(std::move(circle));
  painter.clear();
  ctx.mode = input::ViewportMode::DrawLine;
  ctx.points = {{0, 0}};
  ctx.deferred_snap_kind = 6;
  ctx.deferred_tangent_entity = id;
  ctx.raw_cursor = {0, 0};
  draw_command_preview(painter, ctx, &doc);
  ASSERT_EQ(painter.ops().size(), 4u);
  EXPECT_EQ(std::get<op::Text>(painter.ops()[3]).text, "TAN");
  doc.remove_entity(id);
  painter.clear();
  draw_command_preview(painter, ctx, &doc);
  EXPECT_TRUE(painter.ops().empty());
}

TEST(TangentPoints, CirclesArcsAndReferenceAngles) {
  const cad::entities::Circle c(cad::entities::EntityId{1}, 0, 0, 1);
  EXPECT_FALSE(curve_tangent_point(c, {1.00005, 0}, std::nullopt, {0, 0}));
  // From (2, 0): tangents at +-60 degrees; without a reference angle the one nearer the cursor.
  const auto t = curve_tangent_point(c, {2, 0}, std::nullopt, {2, -1});
  ASSERT_TRUE(t);
  EXPECT_NEAR(t->point.x, 0.5, 1e-12);
  EXPECT_NEAR(t->point.y, -std::sqrt(0.75), 1e-12);
  const auto up = curve_tangent_point(c, {2, 0}, std::numbers::pi / 3, {0, 0});
  ASSERT_TRUE(up);
  EXPECT_GT(up->point.y, 0.0);
  // An arc crossing zero holds a point at 5 degrees; one spanning neither tangent gives none.
  cad::entities::Arc arc(cad::entities::EntityId{2}, 0, 0, 1, 350 * std::numbers::pi / 180, 70 * std::numbers::pi / 180);
  const auto on = curve_tangent_point(arc, {2, 0}, std::nullopt, {0, 0});
  ASSERT_TRUE(on);
  EXPECT_GT(on->point.y, 0.0);
  cad::entities::Arc away(cad::entities::EntityId{3}, 0, 0, 1, 100 * std::numbers::pi / 180, 200 * std::numbers::pi / 180);
  EXPECT_FALSE(curve_tangent_point(away, {2, 0}, std::nullopt, {0, 0}));
}

TEST(DeferredPoints, FeetTangentsAndTheSubstitutedFirstPoint) {
  const SnapTarget line = snap_target::Line{{0, 0}, {10, 0}};
  EXPECT_EQ(perpendicular_foot(line, {3, 7}, {0, 0}), (kit::Vec2{3, 0}));
  EXPECT_EQ(perpendicular_foot(snap_target::Line{{1, 1}, {1, 1}}, {3, 7}, {0, 0}), (kit::Vec2{1, 1}));
  const SnapTarget circle = snap_target::Circle{2, {0, 0}};
  EXPECT_EQ(perpendicular_foot(circle, {5, 0}, {2, 0}), (kit::Vec2{2, 0}));
  EXPECT_EQ(perpendicular_foot(circle, {5, 0}, {-2, 0.1}), (kit::Vec2{-2, 0}));  // the far side, nearer the pick
  EXPECT_EQ(perpendicular_foot(circle, {0, 0}, {0, 5}), (kit::Vec2{0, 2}));
  EXPECT_EQ(perpendicular_foot(circle, {0, 0}, {0, 0}), (kit::Vec2{2, 0}));
  EXPECT_FALSE(tangent_point({0, 0}, 2, {1, 0}, {0, 0}));
  const auto t = tangent_point({0, 0}, 1, {2, 0}, {0, 1});
  ASSERT_TRUE(t);
  EXPECT_NEAR(t->x, 0.5, 1e-12);
  EXPECT_GT(t->y, 0.0);

  core::document::Document doc{"deferred"};
  auto l = std::make_unique<cad::entities::Line>(doc.next_entity_id(), 0, 0, 10, 0);
  const cad::entities::EntityId id = l->id();
  doc.add_entity(std::move(l));
  input::DrawState state;
  state.mode = input::ViewportMode::DrawLine;
  state.draw_points = {{4, 4}};
  state.deferred_snap = input::DrawState::DeferredSnap{snap::OsnapKind::Perpendicular, id, {4, 0}};
  const PreviewPoints p = substitute_deferred_first_point(state, {6, 9}, &doc);
  EXPECT_EQ(p.points, (std::vector<kit::Vec2>{{6, 0}}));
  EXPECT_EQ(state.draw_points, (std::vector<kit::Vec2>{{4, 4}}));  // the state is left alone
  // A tangent snap on a line substitutes nothing; nor does a second point.
  state.deferred_snap->kind = snap::OsnapKind::Tangent;
  EXPECT_EQ(substitute_deferred_first_point(state, {6, 9}, &doc).points, state.draw_points);
  state.deferred_snap->kind = snap::OsnapKind::Perpendicular;
  state.draw_points.push_back({8, 8});
  EXPECT_EQ(substitute_deferred_first_point(state, {6, 9}, &doc).points, state.draw_points);
}

TEST(LinePreview, AngleLockAndTypedLength) {
  LinePreviewInput in;
  in.points = {{0, 0}};
  in.locked_angle = 0.0;
  in.cursor = {-0.5, 3};
  EXPECT_EQ(line_preview_end(in), (kit::Vec2{1, 0}));
  in.cursor = {-3, 0};
  EXPECT_EQ(line_preview_end(in), (kit::Vec2{-3, 0}));
  in.locked_angle.reset();
  in.typed_length = 5;
  in.cursor = {0, 0};
  EXPECT_EQ(line_preview_end(in), (kit::Vec2{5, 0}));
  in.cursor = {0, 2};
  EXPECT_EQ(line_preview_end(in), (kit::Vec2{0, 5}));
}

TEST(PanePaint, LayersInOrderWithTheirColours) {
  PaneScene scene;
  scene.view = plan_view(1.0f);
  scene.grid_on = true;
  scene.osnap_on = true;
  scene.snap = SnapMark{K::Endpoint, {10, 10}};
  scene.grips = {{{-100, 0}, GripState::Cold}, {{100, 50}, GripState::Hot}};
  PreviewContext line;
  line.mode = input::ViewportMode::DrawLine;
  line.points = {{0, 0}};
  line.cursor = {100, 0};
  scene.preview = line;
  RecordingPainter painter(RectF{{0, 0}, {2000, 2000}});
  paint_pane(painter, scene);
  const ColourScheme dark = ColourScheme::dark();
  const std::vector<PaintOp>& ops = painter.ops();
  ASSERT_GE(ops.size(), 4u);
  EXPECT_EQ(std::get<op::Clip>(ops[0]).r, scene.pane);
  EXPECT_EQ(std::get<op::Rect>(ops[1]).fill, dark.background);
  EXPECT_EQ(std::get<op::Clip>(ops.back()).r, (RectF{{0, 0}, {2000, 2000}}));  // clip restored

  // Grips after the grid, in their colours, centred on their screen points.
  std::vector<op::Rect> rects = painter.ops_of<op::Rect>();
  ASSERT_EQ(rects.size(), 4u);  // background, two grips, snap square
  EXPECT_EQ(rects[1].fill, dark.grip_cold);
  EXPECT_EQ(rects[1].r, (RectF{{296, 296}, {304, 304}}));
  EXPECT_EQ(rects[2].fill, dark.grip_hot);
  EXPECT_EQ(rects[2].r, (RectF{{496, 246}, {504, 254}}));
  EXPECT_EQ(rects[3].stroke.color, dark.snap_endpoint);
  EXPECT_EQ(rects[3].r, (RectF{{405, 285}, {415, 295}}));

  // The rubber band from the last point to the cursor, then its start marker.
  const std::vector<op::Line> lines = painter.ops_of<op::Line>();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back().a, (Vec2f{400, 300}));
  EXPECT_EQ(lines.back().b, (Vec2f{500, 300}));
  EXPECT_EQ(lines.back().stroke, (core::paint::Stroke{1.0f, dark.preview}));
  const std::vector<op::Circle> circles = painter.ops_of<op::Circle>();
  ASSERT_EQ(circles.size(), 1u);
  EXPECT_EQ(circles[0].c, (Vec2f{400, 300}));
  EXPECT_EQ(circles[0].fill, dark.preview);
  EXPECT_GT(lines_in(painter, dark.grid_minor), 0u);

  // No grid on a paper layout, no marker with snaps off.
  scene.model_layout = false;
  scene.osnap_on = false;
  painter.clear();
  paint_pane(painter, scene);
  EXPECT_EQ(lines_in(painter, dark.grid_minor), 0u);
  EXPECT_EQ(painter.ops_of<op::Rect>().size(), 3u);
}

TEST(PanePaint, ScreenEntitiesRunUnlessSwitchedOff) {
  core::document::Document doc{"pane"};
  doc.add_entity(std::make_unique<cad::entities::Text>(doc.next_entity_id(), "Label", kit::Vec2{0, 0}, 10.0));
  doc.update_render_cache(core::document::BuildMode::Sequential);
  PaneScene scene;
  scene.view = plan_view(1.0f);
  scene.document = &doc;
  const auto has_label = [](const RecordingPainter& p) {
    for (const op::Text& t : p.ops_of<op::Text>()) {
      if (t.text == "Label") return true;
    }
    return false;
  };
  RecordingPainter painter;
  EXPECT_GE(paint_pane(painter, scene), 0.0);
  EXPECT_TRUE(has_label(painter));
  ::setenv("ORVO_BENCH_NO_TIER2", "1", 1);
  painter.clear();
  EXPECT_EQ(paint_pane(painter, scene), 0.0);
  EXPECT_FALSE(has_label(painter));
  ::setenv("ORVO_BENCH_NO_TIER2", "true", 1);  // only exactly "1" switches it off
  painter.clear();
  paint_pane(painter, scene);
  EXPECT_TRUE(has_label(painter));
  ::unsetenv("ORVO_BENCH_NO_TIER2");
}

TEST(PanePaint, WorldMeshLayerBetweenGridAndScreenEntities) {
  core::document::Document doc{"mesh"};
  doc.add_entity(std::make_unique<cad::entities::Text>(doc.next_entity_id(), "Label", kit::Vec2{0, 0}, 10.0));
  auto line = std::make_unique<cad::entities::Line>(doc.next_entity_id(), -50, 0, 50, 0);
  const cad::entities::EntityId line_id = line->id();
  doc.add_entity(std::move(line));
  doc.selection.insert(line_id);
  doc.update_render_cache(core::document::BuildMode::Sequential);
  PaneScene scene;
  scene.view = plan_view(1.0f);
  scene.document = &doc;
  scene.grid_on = true;
  const Rgba8 mesh_mark{1, 2, 3, 255};
  scene.world_mesh = [&](core::paint::Painter& p) { p.rect({{0, 0}, {1, 1}}, mesh_mark, {0.0f, Rgba8::clear()}); };
  scene.line_work_on_gpu = true;
  RecordingPainter painter(RectF{{0, 0}, {800, 600}});
  paint_pane(painter, scene);
  const ColourScheme dark = ColourScheme::dark();
  const std::vector<PaintOp>& ops = painter.ops();
  std::ptrdiff_t mesh_at = -1, first_grid = -1, last_grid = -1, label_at = -1, highlight_at = -1, first_grip = -1;
  for (std::size_t i = 0; i < ops.size(); ++i) {
    const auto at = static_cast<std::ptrdiff_t>(i);
    if (const auto* r = std::get_if<op::Rect>(&ops[i])) {
      if (r->fill == mesh_mark) mesh_at = at;
      if (r->fill == kGripFill && first_grip < 0) first_grip = at;
    }
    if (const auto* l = std::get_if<op::Line>(&ops[i])) {
      if (l->stroke.color == dark.grid_minor || l->stroke.color == dark.grid_major) {
        if (first_grid < 0) first_grid = at;
        last_grid = at;
      }
      if (l->stroke.color == Rgba8{0, 150, 255, 255}) highlight_at = at;  // the entity's own highlight
    }
    if (const auto* t = std::get_if<op::Text>(&ops[i]); t && t->text == "Label") label_at = at;
  }
  ASSERT_GE(first_grid, 0);
  EXPECT_LT(last_grid, mesh_at);
  EXPECT_LT(mesh_at, label_at);
  EXPECT_LT(mesh_at, highlight_at);  // the selected line drawn highlighted over the mesh
  EXPECT_LT(highlight_at, first_grip);

  // With the GPU overlay marking the selection the line is not drawn again; its grips still are.
  scene.selection_on_gpu = true;
  painter.clear();
  paint_pane(painter, scene);
  std::size_t highlights = 0, overlay_grips = 0;
  for (const op::Line& l : painter.ops_of<op::Line>()) highlights += l.stroke.color == Rgba8{0, 150, 255, 255} ? 1 : 0;
  for (const op::Rect& r : painter.ops_of<op::Rect>()) overlay_grips += r.fill == kGripFill ? 1 : 0;
  EXPECT_EQ(highlights, 0u);
  EXPECT_EQ(overlay_grips, 3u);
  scene.selection_on_gpu = false;

  // While a build runs the notice shows on the pane centre, after the mesh layer.
  scene.rebuilding = true;
  painter.clear();
  paint_pane(painter, scene);
  bool notice = false;
  for (const op::Text& t : painter.ops_of<op::Text>()) {
    notice |= t.text == "Rebuilding\u2026" && t.pos == Vec2f{400, 300} && t.anchor == core::paint::Anchor::Center &&
              t.color == Rgba8{170, 170, 170, 255};
  }
  EXPECT_TRUE(notice);
  scene.rebuilding = false;

  // A 2D paint that drew every entity leaves only the grips to the screen pass.
  scene.line_work_on_gpu = false;
  scene.entities_drawn = true;
  painter.clear();
  paint_pane(painter, scene);
  EXPECT_TRUE(painter.ops_of<op::Text>().empty());
  std::size_t grips = 0;
  for (const op::Rect& r : painter.ops_of<op::Rect>()) grips += r.fill == kGripFill ? 1 : 0;
  EXPECT_EQ(grips, 3u);  // both ends and the midpoint
}

}  // namespace
}  // namespace orvo::ui::viewport::paint
