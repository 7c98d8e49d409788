// The ViewCube, the corner controls and the navigation bar: placement, projection, hit testing,
// the actions a click or drag gives, view names and the animated view change.
#include <orvo/ui/viewport/paint/view_cube.hpp>
#include <orvo/ui/viewport/paint/viewport_controls.hpp>

#include <orvo/core/paint/recording_painter.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace orvo::ui::viewport::paint {
namespace {

namespace op = core::paint::op;
using core::paint::RecordingPainter;
using core::paint::RectF;
using kit::Vec2f;

constexpr double kPi = std::numbers::pi;
constexpr double kIso = 0.6154797086703873;
const RectF kPane{{0, 0}, {1000, 700}};

core::document::ViewState angled(double az, double el, float twist = 0.0f) {
  core::document::ViewState v;
  set_view_angles(v, az, el);
  v.twist = twist;
  return v;
}

OverlayPointer click_at(Vec2f p) {
  OverlayPointer in;
  in.pointer = p;
  in.pressed = true;
  in.released = true;
  in.clicked = true;
  return in;
}

TEST(ViewCube, PlacementBySizeAndCorner) {
  ViewCubeSettings s;
  EXPECT_EQ(view_cube_rect({{0, 0}, {1100, 700}}, s), (RectF{{1100 - 116 - 24, 8}, {1100 - 24, 124}}));
  EXPECT_EQ(view_cube_rect({{0, 0}, {1200, 1100}}, s).max.x - view_cube_rect({{0, 0}, {1200, 1100}}, s).min.x, 152.0f);
  s.location = 3;
  const RectF with_compass = view_cube_rect(kPane, s);
  s.show_compass = false;
  EXPECT_EQ(view_cube_rect(kPane, s).min.y - with_compass.min.y, 14.0f);
  EXPECT_EQ(with_compass.min.x, 24.0f);
  s.auto_size = false;
  s.size = 0;
  EXPECT_EQ(view_cube_rect(kPane, s).max.x - view_cube_rect(kPane, s).min.x, 64.0f);
}

TEST(ViewCube, ProjectionAndVisibleFaces) {
  const RectF cube{{0, 0}, {100, 100}};
  const CubeProjection plan = project_cube(cube, -kPi / 2, kPi / 2, 0, 0);
  EXPECT_EQ(plan.visible, (std::array<bool, 6>{true, false, false, false, false, false}));
  // Corner 4 (-1, -1, +1) lower left, corner 6 (+1, +1, +1) upper right; centre 4 points up.
  EXPECT_NEAR(plan.corners[4].x, 30.0f, 1e-4);
  EXPECT_NEAR(plan.corners[4].y, 66.0f, 1e-4);
  EXPECT_NEAR(plan.corners[6].x, 70.0f, 1e-4);
  EXPECT_NEAR(plan.corners[6].y, 26.0f, 1e-4);
  const CubeProjection level = project_cube(cube, -kPi / 2, 0, 0, 0);
  EXPECT_FALSE(level.visible[0]);
  EXPECT_FALSE(level.visible[1]);
  const CubeProjection iso = project_cube(cube, -kPi / 4, kIso, 0, 0);
  EXPECT_EQ(std::count(iso.visible.begin(), iso.visible.end(), true), 3);
}

TEST(ViewCube, HitTestPrefersCornersAndSkipsHiddenOnes) {
  const RectF cube{{0, 0}, {100, 100}};
  const CubeProjection plan = project_cube(cube, -kPi / 2, kPi / 2, 0, 0);
  EXPECT_EQ(cube_hit_test(plan, cube, {33, 63}, true), CubeTarget{cube_target::Corner{4}});  // also inside TOP
  EXPECT_EQ(cube_hit_test(plan, cube, {50, 46}, true), CubeTarget{cube_target::Face{0}});
  EXPECT_EQ(cube_hit_test(plan, cube, {50, 66}, true), CubeTarget{cube_target::Edge{4}});  // (4,5) midpoint
  EXPECT_EQ(cube_hit_test(plan, cube, {10, 10}, true), CubeTarget{cube_target::Home{}});
  // "N" at 0.4 x 100 above the centre.
  EXPECT_EQ(cube_hit_test(plan, cube, {50, 6}, true), CubeTarget{cube_target::Compass{0}});
  EXPECT_EQ(cube_hit_test(plan, cube, {50, 6}, false), CubeTarget{});
  // Looking from the front, corner 6 (top back right) belongs to TOP, BACK and RIGHT: all hidden.
  const CubeProjection front = project_cube(cube, -kPi / 2, 0, 0, 0);
  EXPECT_NE(cube_hit_test(front, cube, front.corners[6], true), CubeTarget{cube_target::Corner{6}});
}

TEST(ViewCube, ClicksGiveViews) {
  ViewCubeSettings settings;
  const RectF cube = view_cube_rect(kPane, settings);
  const core::document::ViewState iso = angled(-kPi / 4, kIso);
  const CubeProjection p = project_cube(cube, iso.azimuth, iso.elevation, 0, 0);
  const auto click = [&](Vec2f at, double ucs = 0.0) {
    RecordingPainter painter;
    ViewCubeUi ui;
    return draw_view_cube(painter, ui, click_at(at), cube, iso, settings, ColourScheme::dark(), {}, ucs).action;
  };
  // FRONT (face 2): the middle of its quad.
  const Vec2f front = quad_point({p.corners[0], p.corners[1], p.corners[5], p.corners[4]}, 0.5f, 0.5f);
  EXPECT_EQ(click(front), ViewCubeAction{(cube_action::SetView{-kPi / 2, 0})});
  // Turned with a UCS rotated by 30 degrees, unless the cube is not oriented to it.
  const double ucs = kPi / 6;
  const CubeProjection turned = project_cube(cube, iso.azimuth, iso.elevation, 0, ucs);
  const Vec2f front_turned =
      quad_point({turned.corners[0], turned.corners[1], turned.corners[5], turned.corners[4]}, 0.5f, 0.5f);
  const ViewCubeAction turned_action = click(front_turned, ucs);
  const auto* set = std::get_if<cube_action::SetView>(&turned_action);
  ASSERT_NE(set, nullptr);
  EXPECT_NEAR(set->azimuth, -kPi / 2 + ucs, 1e-12);
  // Corner 6 gives the NE isometric direction.
  const auto corner = click(p.corners[6]);
  ASSERT_TRUE(std::holds_alternative<cube_action::SetView>(corner));
  EXPECT_NEAR(std::get<cube_action::SetView>(corner).azimuth, kPi / 4, 1e-12);
  EXPECT_NEAR(std::get<cube_action::SetView>(corner).elevation, kIso, 1e-12);
  EXPECT_EQ(click({cube.min.x + 10, cube.min.y + 10}), ViewCubeAction{cube_action::Home{}});
}

TEST(ViewCube, HoveredCornerAndEdgeLightEveryFaceTheyTouch) {
  ViewCubeSettings settings;
  const RectF cube = view_cube_rect(kPane, settings);
  const core::document::ViewState iso = angled(-kPi / 4, kIso);
  const CubeProjection p = project_cube(cube, iso.azimuth, iso.elevation, 0, 0);
  const Rgba8 lit{80, 140, 200, 140};  // the accent at 0.55
  const auto highlights = [&](Vec2f at) {
    RecordingPainter painter;
    ViewCubeUi ui;
    OverlayPointer hover;
    hover.pointer = at;
    draw_view_cube(painter, ui, hover, cube, iso, settings, ColourScheme::dark(), {}, 0);
    std::size_t n = 0;
    for (const op::Path& path : painter.ops_of<op::Path>()) n += path.fill == lit ? 1 : 0;
    return n;
  };
  EXPECT_EQ(highlights(p.corners[5]), 3u);  // top front right: TOP, FRONT and RIGHT
  // The edge (5, 6) between TOP and RIGHT.
  EXPECT_EQ(highlights({(p.corners[5].x + p.corners[6].x) / 2, (p.corners[5].y + p.corners[6].y) / 2}), 2u);
}

TEST(ViewCube, DragOrbitsAndSnapsOnRelease) {
  ViewCubeSettings settings;
  const RectF cube = view_cube_rect(kPane, settings);
  const Vec2f mid{(cube.min.x + cube.max.x) / 2, (cube.min.y + cube.max.y) / 2 - 4};
  core::document::ViewState view = angled(-kPi / 2 + 0.1, 0.05);
  ViewCubeUi ui;
  RecordingPainter painter;
  OverlayPointer press;
  press.pointer = mid;
  press.pressed = press.down = true;
  EXPECT_EQ(draw_view_cube(painter, ui, press, cube, view, settings, ColourScheme::dark(), {}, 0).action,
            ViewCubeAction{});
  OverlayPointer move = press;
  move.pressed = false;
  move.delta = {5, -2};
  EXPECT_EQ(draw_view_cube(painter, ui, move, cube, view, settings, ColourScheme::dark(), {}, 0).action,
            ViewCubeAction{(cube_action::Orbit{5, -2})});
  OverlayPointer release = move;
  release.down = false;
  release.released = true;
  release.delta = {0, 0};
  // Near the front: the release snaps to FRONT.
  EXPECT_EQ(draw_view_cube(painter, ui, release, cube, view, settings, ColourScheme::dark(), {}, 0).action,
            ViewCubeAction{(cube_action::SetView{-kPi / 2, 0})});
}

TEST(ViewCube, UcsDropDownChoosesASystem) {
  ViewCubeSettings settings;
  const RectF cube = view_cube_rect(kPane, settings);
  const core::document::ViewState plan = angled(-kPi / 2, kPi / 2);
  const UcsMenuInput ucs{"World", {"Roof", "Wall"}};
  ViewCubeUi ui;
  RecordingPainter painter;
  const Vec2f bar{(cube.min.x + cube.max.x) / 2, cube.max.y + 1};
  draw_view_cube(painter, ui, click_at(bar), cube, plan, settings, ColourScheme::dark(), ucs, 0);
  EXPECT_TRUE(ui.ucs_menu_open);
  painter.clear();
  draw_view_cube(painter, ui, {}, cube, plan, settings, ColourScheme::dark(), ucs, 0);
  std::vector<std::string> texts;
  for (const op::Text& t : painter.ops_of<op::Text>()) texts.push_back(t.text);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Wall"), texts.end());
  // Rows of 22 under the bar: "World", a separator, "Roof", "Wall".
  const float first_row = cube.max.y + 9.5f + 2.0f + 2.0f;
  const Vec2f wall{cube.min.x + 30, first_row + 22 + 6 + 22 + 11};
  const auto action = draw_view_cube(painter, ui, click_at(wall), cube, plan, settings, ColourScheme::dark(), ucs, 0);
  EXPECT_EQ(action.action, ViewCubeAction{cube_action::SetUcs{"Wall"}});
  EXPECT_FALSE(ui.ucs_menu_open);
}

TEST(ViewAngles, NormalisedAndTransitionTakesTheShortWay) {
  core::document::ViewState v;
  set_view_angles(v, 3 * kPi / 2, 2.0);
  EXPECT_NEAR(v.azimuth, -kPi / 2, 1e-12);
  EXPECT_EQ(v.elevation, kPi / 2);
  set_view_angles(v, std::nan(""), std::nan(""));
  EXPECT_EQ(v.azimuth, -kPi / 2);
  EXPECT_EQ(v.up, (kit::Vec3{0, 1, 0}));  // the plan view's own axes

  // From azimuth 0 to 3 pi / 2 turns by -pi / 2.
  v = angled(0, 0);
  std::optional<ViewTransition> target = ViewTransition{3 * kPi / 2, 0, false};
  EXPECT_TRUE(advance_view_transition(v, target, false, 0.05f));
  EXPECT_LT(v.azimuth, 0.0);
  for (int i = 0; i < 200 && target; ++i) advance_view_transition(v, target, false, 0.05f);
  EXPECT_FALSE(target);
  EXPECT_NEAR(v.azimuth, -kPi / 2, 1e-9);

  // Transitions off: the target is dropped and nothing moves; reset twist on arrival.
  v = angled(0, 0, 0.3f);
  target = ViewTransition{1.0, 0.0, true};
  EXPECT_FALSE(advance_view_transition(v, target, true, 0.05f));
  EXPECT_FALSE(target);
  EXPECT_EQ(v.azimuth, 0.0);
  target = ViewTransition{0.0, 0.0, true};
  advance_view_transition(v, target, false, 0.05f);
  EXPECT_EQ(v.twist, 0.0f);

  // The orbit stops at 89 degrees.
  v = angled(0, 1.5);
  orbit_view(v, 0, -100);
  EXPECT_NEAR(v.elevation, 1.5533430342749535, 1e-12);
}

TEST(ViewportControls, ViewNames) {
  EXPECT_EQ(current_view_name(-kPi / 2 + 1e-10, 0, 0), "Front");
  EXPECT_EQ(current_view_name(-kPi / 2 + 1e-8, 0, 0), "Custom View");
  EXPECT_EQ(current_view_name(-kPi / 2, kPi / 2, 0.1f), "Custom View");
  EXPECT_EQ(current_view_name(kPi / 4, kIso, 0), "NE Isometric");
  EXPECT_EQ(current_view_name(kPi, 0, 0), "Left");
}

TEST(ViewportControls, ButtonsAndMenus) {
  RecordingPainter painter;
  ViewportControlsUi ui;
  OverlayPointer idle;
  draw_viewport_controls(painter, ui, idle, {10, 8}, "Top", 0, true, ColourScheme::dark());
  const auto texts = painter.ops_of<op::Text>();
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0].text, "[-]");
  EXPECT_EQ(texts[1].text, "[Top]");
  EXPECT_EQ(texts[2].text, "[2D Wireframe]");
  // The recording painter measures 0.6 x 13 per character: "[-]" is 23.4 + 6 wide; next 2 apart.
  EXPECT_NEAR(texts[1].pos.x, 10 + 23.4f + 6 + 2 + (5 * 7.8f + 6) / 2, 1e-3);

  // Open the view menu and pick "Front" (the fifth entry: Top, Bottom, Left, Right, Front).
  const Vec2f view_button{texts[1].pos.x, texts[1].pos.y};
  draw_viewport_controls(painter, ui, click_at(view_button), {10, 8}, "Top", 0, true, ColourScheme::dark());
  ASSERT_EQ(ui.open_menu, std::optional<std::uint8_t>{1});
  const float menu_top = 8 + 13 + 4 + 2 + 2;
  const ControlsFrame chosen = draw_viewport_controls(painter, ui, click_at({view_button.x, menu_top + 22 * 4 + 11}),
                                                      {10, 8}, "Top", 0, true, ColourScheme::dark());
  EXPECT_EQ(chosen.result, ViewportControlResult{control_result::SetView{2}});
  EXPECT_FALSE(ui.open_menu);

  // The style menu lists the styles in name order after its heading.
  painter.clear();
  ui.open_menu = 2;
  draw_viewport_controls(painter, ui, idle, {10, 8}, "Top", 3, true, ColourScheme::dark());
  std::vector<std::string> names;
  for (const op::Text& t : painter.ops_of<op::Text>()) names.push_back(t.text);
  ASSERT_GE(names.size(), 3u + 12u);
  EXPECT_EQ(names[3], "Custom Visual Styles");
  EXPECT_EQ(names[4], "2D Wireframe");
  EXPECT_EQ(names[5], "Conceptual");
  EXPECT_EQ(names[14], "Visual Styles Manager...");
}

TEST(NavBar, PlacementAndCommands) {
  ViewCubeSettings s;
  const RectF cube = view_cube_rect(kPane, s);
  EXPECT_EQ(nav_bar_rect(cube, kPane, s).min.y, cube.max.y + 18);
  s.location = 2;
  const RectF low = view_cube_rect(kPane, s);
  EXPECT_EQ(nav_bar_rect(low, kPane, s).max.y, low.min.y - 18);
  // A bar above the pane is moved down to 4 points inside it.
  EXPECT_EQ(nav_bar_rect({{10, 20}, {74, 84}}, {{0, 0}, {500, 500}}, s).min.y, 4.0f);

  s.location = 0;
  const RectF bar = nav_bar_rect(cube, kPane, s);
  RecordingPainter painter;
  NavBarUi ui;
  const NavBarFrame f = draw_nav_bar(painter, ui, click_at({bar.min.x + 15, bar.min.y + 4 + 60 + 15}), cube, kPane, s,
                                     ColourScheme::dark());
  EXPECT_EQ(f.command, std::optional<std::string_view>{"3DORBIT"});
  EXPECT_TRUE(f.pointer_on_control);
  const auto texts = painter.ops_of<op::Text>();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, "Orbit");
}

}  // namespace
}  // namespace orvo::ui::viewport::paint
