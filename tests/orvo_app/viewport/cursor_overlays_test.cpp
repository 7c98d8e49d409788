// The crosshair and the UCS icon recorded headless: where the cursor stands, its forms, and the
// icon's placement, arrows and colours.
#include <orvo/ui/viewport/paint/crosshair.hpp>
#include <orvo/ui/viewport/paint/paint_pass.hpp>
#include <orvo/ui/viewport/paint/ucs_icon.hpp>

#include <orvo/core/paint/recording_painter.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace orvo::ui::viewport::paint {
namespace {

namespace op = core::paint::op;
using core::paint::PaintOp;
using core::paint::RecordingPainter;
using core::paint::RectF;
using input::ViewportMode;

core::document::ViewState plan_view(float zoom) {
  core::document::ViewState v;
  v.azimuth = -std::numbers::pi / 2;
  v.elevation = std::numbers::pi / 2;
  v.zoom = zoom;
  return v;
}

// A view from above and to the side: right along world X, up tilted toward Y and Z.
core::document::ViewState tilted_view() {
  core::document::ViewState v = plan_view(1.0f);
  v.azimuth = -std::numbers::pi / 2;
  v.elevation = std::numbers::pi / 4;
  const double s = std::sin(v.elevation), c = std::cos(v.elevation);
  v.right = {1, 0, 0};
  v.up = {0, s, c};
  return v;
}

// Straight down the Z axis, but not a plan view by the exact angle test.
core::document::ViewState top_down_3d() {
  core::document::ViewState v = plan_view(1.0f);
  v.azimuth = std::nextafter(v.azimuth, 0.0);
  return v;
}

std::vector<std::string> texts_of(const RecordingPainter& p) {
  std::vector<std::string> out;
  for (const op::Text& t : p.ops_of<op::Text>()) out.push_back(t.text);
  return out;
}

CrosshairInput cursor_at(Vec2f p, const core::document::ViewState& view) {
  CrosshairInput in;
  in.view = &view;
  in.pane = {{0, 0}, {800, 600}};
  in.pointer = p;
  in.pickbox = 3.0f;
  return in;
}

TEST(Crosshair, FormsByDrawModeAndDimensionPicks) {
  struct Case {
    ViewportMode mode;
    DimensionPicks picks;
    CursorForm form;
  };
  const Case cases[] = {
      {ViewportMode::Select, {}, CursorForm::CrossWithGap},
      {ViewportMode::DrawLine, {}, CursorForm::CrossWithGap},
      {ViewportMode::DrawDimRadius, {}, CursorForm::PickboxOnly},
      {ViewportMode::DrawDimRadius, {.circle_or_arc_picked = true}, CursorForm::Cross},
      {ViewportMode::DrawDimArcLength, {}, CursorForm::PickboxOnly},
      {ViewportMode::DrawDimLinear, {}, CursorForm::Cross},
      {ViewportMode::DrawDimLinear, {.select_object = true}, CursorForm::PickboxOnly},
      {ViewportMode::DrawDimAngular, {}, CursorForm::PickboxOnly},
      {ViewportMode::DrawDimAngular, {.three_point = true}, CursorForm::Cross},
      {ViewportMode::DrawDimContinue, {}, CursorForm::Cross},
  };
  for (const Case& c : cases) EXPECT_EQ(cursor_form(c.mode, c.picks), c.form) << static_cast<int>(c.mode);
}

TEST(Crosshair, FlatCrossSpansThePaneOrItsSizeWithTheGap) {
  const core::document::ViewState view = plan_view(1.0f);
  const ColourScheme dark = ColourScheme::dark();
  CrosshairInput in = cursor_at({100, 200}, view);
  RecordingPainter painter;
  draw_crosshair(painter, in, dark);
  std::vector<op::Line> lines = painter.ops_of<op::Line>();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].a, (Vec2f{0, 200}));
  EXPECT_EQ(lines[0].b, (Vec2f{97, 200}));  // gap of the pickbox size
  EXPECT_EQ(lines[1].b, (Vec2f{800, 200}));
  EXPECT_EQ(lines[3].b, (Vec2f{100, 600}));
  EXPECT_EQ(lines[0].stroke, (core::paint::Stroke{1.0f, dark.crosshair}));
  ASSERT_EQ(painter.ops_of<op::Rect>().size(), 1u);  // the pickbox after the arms

  in.size = 20.0f;
  in.pointer = {10, 200};  // nearer the left edge than 20 points
  painter.clear();
  draw_crosshair(painter, in, dark);
  lines = painter.ops_of<op::Line>();
  EXPECT_EQ(lines[0].a, (Vec2f{0, 200}));
  EXPECT_EQ(lines[1].b, (Vec2f{30, 200}));

  // On a paper layout the cursor is near-black; DIMRADIUS before its pick shows the box alone.
  in.paper_layout = true;
  in.form = CursorForm::PickboxOnly;
  in.pickbox = 1.0f;
  painter.clear();
  draw_crosshair(painter, in, dark);
  EXPECT_TRUE(painter.ops_of<op::Line>().empty());
  const std::vector<op::Rect> box = painter.ops_of<op::Rect>();
  ASSERT_EQ(box.size(), 1u);
  EXPECT_EQ(box[0].stroke.color, (Rgba8{20, 20, 20, 255}));
  EXPECT_FLOAT_EQ(box[0].r.max.x - box[0].r.min.x, 5.0f);  // at least 3 points each side, inside the edge
}

TEST(Crosshair, PositionFollowsGripThenMagnetSnap) {
  const core::document::ViewState view = plan_view(1.0f);
  CrosshairInput in = cursor_at({100.5f, 100.0f}, view);
  EXPECT_EQ(crosshair_position(in), (Vec2f{100.5f, 100.0f}));
  in.snap = kit::Vec2{-300, 200};  // screen (100, 100): half a point away, pulled in even with radius 0
  in.snap_radius = 0.0f;
  EXPECT_EQ(crosshair_position(in), (Vec2f{100, 100}));
  in.magnet = false;
  EXPECT_EQ(crosshair_position(in), (Vec2f{100.5f, 100.0f}));
  in.magnet = true;
  in.pointer = {150, 100};
  EXPECT_EQ(crosshair_position(in), (Vec2f{150, 100}));  // too far for the magnet
  in.hovered_grip = kit::Vec2{0, 0};
  EXPECT_EQ(crosshair_position(in), (Vec2f{400, 300}));
}

TEST(Crosshair, IsometricAnd3DArms) {
  const ColourScheme dark = ColourScheme::dark();
  core::document::ViewState view = plan_view(1.0f);
  view.twist = static_cast<float>(std::numbers::pi / 6);
  CrosshairInput in = cursor_at({400, 300}, view);
  in.isometric = true;
  in.iso_plane = 1;  // 30 and 150 degrees, turned by the 30 degree twist: 60 and 180
  in.pickbox = 0.0f;
  in.size = 10.0f;
  RecordingPainter painter;
  draw_crosshair(painter, in, dark);
  std::vector<op::Line> lines = painter.ops_of<op::Line>();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_NEAR(lines[0].b.x, 405.0f, 1e-3);
  EXPECT_NEAR(lines[0].b.y, 300.0f - 10.0f * std::sin(std::numbers::pi_v<float> / 3), 1e-3);
  EXPECT_NEAR(lines[2].b.x, 390.0f, 1e-3);
  EXPECT_NEAR(lines[2].b.y, 300.0f, 1e-3);

  // A 3D view straight down Z: the Z arm has no length and is skipped with its label.
  const core::document::ViewState top = top_down_3d();
  in = cursor_at({400, 300}, top);
  in.style.show_z = true;
  in.style.labels = std::array<std::string, 3>{"N", "E", "z"};
  painter.clear();
  draw_crosshair(painter, in, dark);
  lines = painter.ops_of<op::Line>();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].stroke.color, (Rgba8{228, 72, 66, 255}));
  EXPECT_EQ(lines[2].stroke.color, (Rgba8{100, 195, 85, 255}));
  EXPECT_EQ(texts_of(painter), (std::vector<std::string>{"N", "E"}));
}

TEST(Crosshair, StyleFromOptions) {
  settings::OptionsSettings options;
  options.aperture_box = true;
  options.crosshair_labels_on = true;
  options.crosshair_labels = settings::CrosshairLabels::Nez;
  CrosshairStyle style = crosshair_style_from(12.0f, options);
  EXPECT_EQ(style.aperture_size, 12.0f);
  ASSERT_TRUE(style.labels);
  EXPECT_EQ((*style.labels)[2], "z");
  options.crosshair_labels = settings::CrosshairLabels::Custom;
  options.crosshair_custom = {"A", "B", "C"};
  EXPECT_EQ((*crosshair_style_from(0, options).labels)[0], "A");
  options.crosshair_labels_on = false;
  options.aperture_box = false;
  style = crosshair_style_from(12.0f, options);
  EXPECT_FALSE(style.labels);
  EXPECT_EQ(style.aperture_size, 0.0f);
}

TEST(UcsIcon, CornerPlacementArrowsAndBaseMarker) {
  const core::document::ViewState view = plan_view(1.0f);
  const RectF pane{{0, 0}, {800, 600}};
  UcsIconSettings settings;
  settings.at_origin = true;
  core::document::ViewState far = view;
  far.center = {1000, 0};  // the origin lies off the pane: the icon goes to the corner
  RecordingPainter painter;
  draw_ucs_icon(painter, far, pane, std::nullopt, false, settings);
  const std::vector<op::Line> lines = painter.ops_of<op::Line>();
  ASSERT_EQ(lines.size(), 4u);  // shadow and shaft of X and Y
  EXPECT_EQ(lines[0].a, (Vec2f{60, 540}));
  EXPECT_EQ(lines[0].stroke.color, (Rgba8{0, 0, 0, 90}));
  EXPECT_EQ(lines[1].stroke.color, (Rgba8{228, 72, 66, 255}));
  EXPECT_NEAR(lines[1].b.x, 60.0f + 50.0f - 0.9f * 9.0f, 1e-4);  // head 0.18 x 50 = 9
  EXPECT_EQ(lines[3].stroke.color, (Rgba8{100, 195, 85, 255}));
  EXPECT_NEAR(lines[3].b.y, 540.0f - 50.0f + 0.9f * 9.0f, 1e-4);  // Y points up the screen
  EXPECT_EQ(texts_of(painter), (std::vector<std::string>{"X", "Y"}));
  const std::vector<op::Rect> rects = painter.ops_of<op::Rect>();
  ASSERT_EQ(rects.size(), 3u);  // two label boxes, the square base marker
  EXPECT_EQ(rects[2].r, (RectF{{56.5f, 536.5f}, {63.5f, 543.5f}}));
  EXPECT_EQ(rects[2].stroke.color, (Rgba8{225, 228, 232, 255}));

  // At the origin when it is on the pane; a user UCS turns the arrows and changes the colours.
  GridUcs ucs;
  ucs.x_axis = {0, 1, 0};
  ucs.y_axis = {-1, 0, 0};
  painter.clear();
  draw_ucs_icon(painter, view, pane, ucs, false, settings);
  const std::vector<op::Line> turned = painter.ops_of<op::Line>();
  ASSERT_EQ(turned.size(), 4u);
  EXPECT_EQ(turned[1].a, (Vec2f{400, 300}));
  EXPECT_EQ(turned[1].stroke.color, (Rgba8{240, 130, 70, 255}));
  EXPECT_NEAR(turned[1].b.x, 400.0f, 1e-4);  // X points up
  EXPECT_LT(turned[1].b.y, 300.0f);
}

TEST(UcsIcon, ThreeDArrowsPaperTriangleAndFallback) {
  const RectF pane{{0, 0}, {800, 600}};
  UcsIconSettings settings;
  RecordingPainter painter;
  // Straight down Z in a 3D view: only X and Y are drawn.
  draw_ucs_icon(painter, top_down_3d(), pane, std::nullopt, false, settings);
  EXPECT_EQ(texts_of(painter), (std::vector<std::string>{"X", "Y"}));
  // Tilted: Y's projection is shortened, Z appears; the shortened arrow keeps its full head.
  painter.clear();
  draw_ucs_icon(painter, tilted_view(), pane, std::nullopt, false, settings);
  EXPECT_EQ(texts_of(painter), (std::vector<std::string>{"X", "Y", "Z"}));
  const std::vector<op::Line> lines = painter.ops_of<op::Line>();
  const float k = static_cast<float>(std::sin(std::numbers::pi / 4));
  EXPECT_NEAR(540.0f - lines[3].b.y, 50.0f * k - 0.9f * 9.0f, 1e-3);

  // A paper layout draws the triangle even with a user UCS, and no base marker.
  GridUcs ucs;
  ucs.origin = {5, 5, 0};
  painter.clear();
  draw_ucs_icon(painter, tilted_view(), pane, ucs, true, settings);
  EXPECT_EQ(painter.ops_of<op::Line>().size(), 3u);
  EXPECT_EQ(painter.ops_of<op::Polyline>().size(), 1u);
  EXPECT_TRUE(painter.ops_of<op::Rect>().empty());
  EXPECT_EQ(painter.ops_of<op::Line>()[0].stroke.color, (Rgba8{17, 72, 241, 255}));

  // A pane too small for the corner position: the fallback dot and, for a user UCS, its label.
  painter.clear();
  draw_ucs_icon(painter, plan_view(1.0f), {{0, 0}, {50, 50}}, ucs, false, settings);
  const std::vector<op::Circle> dots = painter.ops_of<op::Circle>();
  ASSERT_EQ(dots.size(), 1u);
  EXPECT_NEAR(dots[0].c.x, 35.0f, 1e-4);
  EXPECT_NEAR(dots[0].c.y, 15.0f, 1e-4);
  EXPECT_EQ(dots[0].fill, (Rgba8{120, 120, 120, 255}));
  EXPECT_EQ(texts_of(painter).back(), "UCS");
}

TEST(PanePaint, IconAndCrosshairAfterTheEntitiesBeforeTheSnapMarker) {
  PaneScene scene;
  scene.view = plan_view(1.0f);
  scene.ucs_icon = UcsIconSettings{};
  scene.crosshair = CrosshairInput{};
  scene.crosshair->pointer = {405, 290};
  scene.osnap_on = true;
  scene.snap = SnapMark{cad::entities::SnapPointKind::Endpoint, {10, 10}};
  RecordingPainter painter(RectF{{0, 0}, {2000, 2000}});
  paint_pane(painter, scene);
  const ColourScheme dark = ColourScheme::dark();
  std::ptrdiff_t icon = -1, cross = -1, marker = -1;
  const std::vector<PaintOp>& ops = painter.ops();
  for (std::size_t i = 0; i < ops.size(); ++i) {
    const auto at = static_cast<std::ptrdiff_t>(i);
    if (const auto* t = std::get_if<op::Text>(&ops[i]); t && t->text == "X" && icon < 0) icon = at;
    if (const auto* l = std::get_if<op::Line>(&ops[i]); l && l->stroke.color == dark.crosshair && cross < 0) {
      cross = at;
      EXPECT_EQ(l->a.y, 290.0f);  // the snap is 5 points away: within the radius, the cross jumps to it
    }
    if (const auto* r = std::get_if<op::Rect>(&ops[i]); r && r->stroke.color == dark.snap_endpoint) marker = at;
  }
  ASSERT_GE(icon, 0);
  EXPECT_LT(icon, cross);
  EXPECT_LT(cross, marker);
}

}  // namespace
}  // namespace orvo::ui::viewport::paint
