// The active pane's interactive overlays through the paint pass: a click on the ViewCube starts
// the animated view change the following frames carry out (with a ZOOM Previous entry), the
// corner controls pick a visual style and hide the cube, the navigation bar asks for a command,
// and an open grip popup writes its one-shot request.
#include <orvo/ui/viewport/pane_overlays.hpp>

#include <orvo/core/paint/recording_painter.hpp>

#include <gtest/gtest.h>

#include <numbers>

namespace orvo::ui::viewport {
namespace {

namespace op = core::paint::op;
using core::paint::RecordingPainter;
using core::paint::RectF;
using kit::Vec2f;

constexpr double kPi = std::numbers::pi;
const RectF kPane{{0, 0}, {1000, 700}};

paint::OverlayPointer click_at(Vec2f p) {
  paint::OverlayPointer in;
  in.pointer = p;
  in.pressed = in.released = in.clicked = true;
  in.dt = 0.05f;
  return in;
}

struct Fixture {
  Fixture() {
    paint::set_view_angles(vp.view, -kPi / 2, kPi / 2);
    vp.view.zoom = 1.0f;
  }
  paint::PaneScene scene() const {
    paint::PaneScene s;
    s.view = vp.view;
    s.pane = kPane;
    return s;
  }
  PaneOverlayOutcome frame(const paint::OverlayPointer& pointer = {}, const paint::GripPopupInput& keys = {}) {
    painter.clear();
    PaneOverlayOutcome out;
    paint_active_pane(vp, painter, scene(), pointer, keys, out);
    return out;
  }
  std::vector<std::string> texts() const {
    std::vector<std::string> out;
    for (const op::Text& t : painter.ops_of<op::Text>()) out.push_back(t.text);
    return out;
  }
  Viewport vp;
  RecordingPainter painter;
};

bool has(const std::vector<std::string>& v, std::string_view s) { return std::find(v.begin(), v.end(), s) != v.end(); }

TEST(PaneOverlays, CubeClickAnimatesTheView) {
  Fixture f;
  f.frame();
  EXPECT_TRUE(has(f.texts(), "TOP"));
  EXPECT_TRUE(has(f.texts(), "[Top]"));
  EXPECT_TRUE(has(f.texts(), "N"));

  // Corner 6 of the plan view's TOP face is its upper right corner.
  const RectF cube = paint::view_cube_rect(kPane, paint::view_cube_settings());
  const paint::CubeProjection p = paint::project_cube(cube, -kPi / 2, kPi / 2, 0, 0);
  const PaneOverlayOutcome out = f.frame(click_at(p.corners[6]));
  ASSERT_TRUE(f.vp.navigation.transition);
  EXPECT_EQ(f.vp.previous_views.size(), 1u);
  EXPECT_TRUE(out.repaint);
  paint::OverlayPointer idle;
  idle.dt = 0.05f;
  for (int i = 0; i < 300 && f.vp.navigation.transition; ++i) f.frame(idle);
  EXPECT_FALSE(f.vp.navigation.transition);
  EXPECT_NEAR(f.vp.view.azimuth, kPi / 4, 1e-9);
  EXPECT_NEAR(f.vp.view.elevation, 0.6154797086703873, 1e-9);
  f.frame();
  EXPECT_TRUE(has(f.texts(), "[NE Isometric]"));

  // With transitions switched off the view is set at once.
  f.vp.navigation.transitions_off = true;
  const PaneOverlayOutcome home = f.frame(click_at({cube.min.x + 10, cube.min.y + 10}));
  EXPECT_TRUE(home.view_changed);
  EXPECT_EQ(f.vp.view.azimuth, -kPi / 2);
  EXPECT_EQ(f.vp.view.elevation, kPi / 2);
}

TEST(PaneOverlays, ControlsPickStyleAndHideTheCube) {
  Fixture f;
  f.frame();
  const auto buttons = f.painter.ops_of<op::Text>();
  const Vec2f style_button = buttons[2].pos;
  ASSERT_EQ(buttons[2].text, "[2D Wireframe]");
  f.frame(click_at(style_button));
  ASSERT_EQ(f.vp.navigation.controls.open_menu, std::optional<std::uint8_t>{2});
  // Heading, separator, then "2D Wireframe", "Conceptual": the second style row.
  const float rows = 8 + 13 + 4 + 2 + 2;
  f.frame(click_at({style_button.x, rows + 22 + 7 + 22 + 11}));
  EXPECT_EQ(f.vp.current_visual_style, 6);

  const Vec2f tools = buttons[0].pos;
  f.frame(click_at(tools));
  f.frame(click_at({tools.x, rows + 11}));
  EXPECT_FALSE(f.vp.navigation.view_cube_on);
  f.frame();
  EXPECT_FALSE(has(f.texts(), "TOP"));
}

TEST(PaneOverlays, NavBarAndPaperLayouts) {
  Fixture f;
  const paint::ViewCubeSettings settings = paint::view_cube_settings();
  const RectF bar = paint::nav_bar_rect(paint::view_cube_rect(kPane, settings), kPane, settings);
  const PaneOverlayOutcome out = f.frame(click_at({bar.min.x + 15, bar.min.y + 4 + 15}));
  EXPECT_EQ(f.vp.pending_command, std::optional<std::string>{"PAN"});
  EXPECT_TRUE(out.pointer_on_control);

  // A paper layout without an active layout viewport: no controls, no cube.
  paint::PaneScene paper = f.scene();
  paper.model_layout = false;
  RecordingPainter painter;
  PaneOverlayOutcome o;
  paint_active_pane(f.vp, painter, paper, {}, {}, o);
  for (const op::Text& t : painter.ops_of<op::Text>()) {
    EXPECT_NE(t.text, "TOP");
    EXPECT_NE(t.text, "[Top]");
  }
}

TEST(PaneOverlays, GripPopupRequestComesBack) {
  Fixture f;
  paint::GripHover h;
  h.kind = paint::grip_hover::DimensionLineGrip{0};
  h.entity = cad::entities::EntityId{7};
  h.screen = {300, 300};
  h.popup_open = true;
  f.vp.grips.hover = h;
  paint::GripPopupInput keys;
  keys.keys = "B";
  const PaneOverlayOutcome out = f.frame({}, keys);
  EXPECT_EQ(out.requests.dimension_chain, (std::pair{cad::entities::EntityId{7}, std::uint8_t{1}}));
  EXPECT_FALSE(f.vp.grips.hover);
  // The menu was drawn last, over everything else.
  EXPECT_EQ(f.painter.ops_of<op::Text>().back().text, "Flip Arrow (F)");
}

}  // namespace
}  // namespace orvo::ui::viewport
