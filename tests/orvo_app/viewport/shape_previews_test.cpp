// Circle, arc and donut previews by input method, and the modify previews with their ghosts,
// recorded headless.
#include <orvo/ui/viewport/paint/paint_pass.hpp>

#include <orvo/cad/entities/circle.hpp>
#include <orvo/cad/entities/line.hpp>
#include <orvo/core/document/document.hpp>
#include <orvo/core/paint/recording_painter.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace orvo::ui::viewport::paint {
namespace {

namespace op = core::paint::op;
using core::paint::PaintOp;
using core::paint::RecordingPainter;
using input::ViewportMode;

core::document::ViewState plan_view(float zoom) {
  core::document::ViewState v;
  v.azimuth = -std::numbers::pi / 2;
  v.elevation = std::numbers::pi / 2;
  v.zoom = zoom;
  return v;
}

struct PreviewFixture : ::testing::Test {
  core::document::ViewState view = plan_view(1.0f);
  PreviewContext ctx;
  RecordingPainter painter;
  const ColourScheme dark = ColourScheme::dark();

  void SetUp() override {
    ctx.view = &view;
    ctx.pane_centre = {400, 300};
  }
  void draw(ViewportMode mode, const core::document::Document* doc = nullptr) {
    ctx.mode = mode;
    painter.clear();
    draw_command_preview(painter, ctx, doc);
  }
  std::size_t rings() const {
    std::size_t n = 0;
    for (const op::Circle& c : painter.ops_of<op::Circle>()) n += c.fill.a == 0 && c.r == 4.0f ? 1 : 0;
    return n;
  }
  std::size_t markers() const {
    std::size_t n = 0;
    for (const op::Circle& c : painter.ops_of<op::Circle>()) n += c.fill.a != 0 ? 1 : 0;
    return n;
  }
};

TEST_F(PreviewFixture, CircleMethods) {
  // Two points: the circle on the diameter from the first point to the cursor, its centre marked.
  ctx.circle_method = 3;
  ctx.points = {{0, 0}};
  ctx.cursor = {200, 0};
  draw(ViewportMode::DrawCircle);
  ASSERT_EQ(painter.ops_of<op::Polyline>().size(), 1u);
  const std::vector<op::Circle> dots = painter.ops_of<op::Circle>();
  ASSERT_EQ(dots.size(), 2u);
  EXPECT_EQ(dots[1].c, (Vec2f{500, 300}));  // the centre (100, 0) in the guide colour
  EXPECT_EQ(dots[1].fill, dark.guide);
  ctx.cursor = {0, 0};  // on the first point: no circle, the line and both marks stay
  draw(ViewportMode::DrawCircle);
  EXPECT_TRUE(painter.ops_of<op::Polyline>().empty());
  EXPECT_EQ(painter.ops_of<op::Line>().size(), 1u);
  EXPECT_EQ(markers(), 2u);

  // Three points: a circle through both picks and the cursor; collinear input gives two segments.
  ctx.circle_method = 2;
  ctx.points = {{-100, 0}, {0, 100}};
  ctx.cursor = {100, 0};
  draw(ViewportMode::DrawCircle);
  const std::vector<op::Polyline> outline = painter.ops_of<op::Polyline>();
  ASSERT_EQ(outline.size(), 1u);
  for (const Vec2f q : outline[0].pts) EXPECT_NEAR(std::hypot(q.x - 400.0f, q.y - 300.0f), 100.0f, 0.01f);
  ctx.points = {{0, 0}, {1, 1}};
  ctx.cursor = {2, 2};
  draw(ViewportMode::DrawCircle);
  EXPECT_TRUE(painter.ops_of<op::Polyline>().empty());
  EXPECT_EQ(painter.ops_of<op::Line>().size(), 2u);

  // Tangent picks: nothing without the first, a guide segment between two.
  ctx.circle_method = 4;
  ctx.points = {{0, 0}};
  draw(ViewportMode::DrawCircle);
  EXPECT_TRUE(painter.ops().empty());
  ctx.tangent_points = {kit::Vec2{0, 0}, kit::Vec2{10, 0}, std::nullopt};
  draw(ViewportMode::DrawCircle);
  ASSERT_EQ(painter.ops_of<op::Line>().size(), 1u);
  EXPECT_EQ(painter.ops_of<op::Line>()[0].stroke, (core::paint::Stroke{1.0f, dark.guide}));
}

TEST_F(PreviewFixture, ArcMethods) {
  // One point: the band and a marker, or a ring when the first point is the centre.
  ctx.points = {{0, 0}};
  ctx.cursor = {10, 0};
  draw(ViewportMode::DrawArc);
  EXPECT_EQ(markers(), 1u);
  ctx.arc_method = 1;
  draw(ViewportMode::DrawArc);
  EXPECT_EQ(rings(), 1u);
  EXPECT_EQ(markers(), 0u);

  // Centre, start, end with the cursor in the start direction: a full turn.
  ctx.points = {{0, 0}, {100, 0}};
  ctx.cursor = {50, 0};
  draw(ViewportMode::DrawArc);
  std::vector<op::Line> chords = painter.ops_of<op::Line>();
  ASSERT_EQ(chords.size(), 50u);  // 0.5 x 100 points per turn
  EXPECT_NEAR(chords.back().b.x, 500.0f, 1e-3f);
  EXPECT_NEAR(chords.back().b.y, 300.0f, 1e-3f);
  // Quarter turn counter-clockwise: it ends straight above the centre.
  ctx.cursor = {0, 30};
  draw(ViewportMode::DrawArc);
  chords = painter.ops_of<op::Line>();
  ASSERT_EQ(chords.size(), 12u);
  EXPECT_NEAR(chords.back().b.x, 400.0f, 1e-3f);
  EXPECT_NEAR(chords.back().b.y, 200.0f, 1e-3f);

  // Start, centre, chord length farther than the diameter: the half circle.
  ctx.arc_method = 6;
  ctx.points = {{100, 0}, {0, 0}};
  ctx.cursor = {500, 500};
  draw(ViewportMode::DrawArc);
  chords = painter.ops_of<op::Line>();
  ASSERT_FALSE(chords.empty());
  EXPECT_NEAR(chords.back().b.x, 300.0f, 1e-3f);

  // Three points in a row: two straight segments.
  ctx.arc_method = 0;
  ctx.points = {{0, 0}, {1, 0}};
  ctx.cursor = {2, 0};
  draw(ViewportMode::DrawArc);
  EXPECT_EQ(painter.ops_of<op::Line>().size(), 2u);
}

TEST_F(PreviewFixture, DonutRingDiscAndSegmentCounts) {
  ctx.cursor = {0, 0};
  ctx.donut_inner_radius = 5.0;
  ctx.donut_outer_radius = 10.0;
  draw(ViewportMode::DrawDonut);  // shown before any point
  const std::vector<op::Triangles> mesh = painter.ops_of<op::Triangles>();
  ASSERT_EQ(mesh.size(), 1u);
  EXPECT_EQ(mesh[0].verts.size(), 48u);  // 24 segments up to 16 points
  EXPECT_EQ(mesh[0].idx.size(), 24u * 6u);
  EXPECT_EQ(mesh[0].verts[0].color, (Rgba8{dark.preview.r, dark.preview.g, dark.preview.b, 100}));
  EXPECT_EQ(painter.ops_of<op::Polyline>().size(), 2u);
  EXPECT_EQ(painter.ops_of<op::Line>().size(), 2u);  // the cross
  view.zoom = 4.0f;  // outer 40 points: 48 segments
  draw(ViewportMode::DrawDonut);
  EXPECT_EQ(painter.ops_of<op::Triangles>()[0].verts.size(), 96u);
  ctx.donut_inner_radius = 0.0;  // a filled disc
  view.zoom = 10.0f;
  draw(ViewportMode::DrawDonut);
  EXPECT_TRUE(painter.ops_of<op::Triangles>().empty());
  const std::vector<op::Path> disc = painter.ops_of<op::Path>();
  ASSERT_EQ(disc.size(), 1u);
  EXPECT_EQ(disc[0].pts.size(), 64u);
}

TEST_F(PreviewFixture, ModifyPreviewsGhostTheSelection) {
  core::document::Document doc{"modify"};
  std::vector<cad::entities::EntityId> ids;
  auto circle = std::make_unique<cad::entities::Circle>(doc.next_entity_id(), 0, 0, 10);
  ids.push_back(circle->id());
  doc.add_entity(std::move(circle));
  auto line = std::make_unique<cad::entities::Line>(doc.next_entity_id(), 0, 0, 20, 0);
  ids.push_back(line->id());
  doc.add_entity(std::move(line));
  ctx.selection = ids;
  ctx.cursor = {100, 0};
  draw(ViewportMode::MoveEntities, &doc);
  EXPECT_TRUE(painter.ops().empty());  // no base point, nothing
  ctx.base_point = kit::Vec2{0, 0};
  draw(ViewportMode::MoveEntities, &doc);
  // The circle ghost is centred on the cursor, in the ghost colour.
  const std::vector<op::Polyline> ghosts = painter.ops_of<op::Polyline>();
  ASSERT_FALSE(ghosts.empty());
  EXPECT_EQ(ghosts[0].stroke.color, dark.ghost);
  EXPECT_EQ(ghosts[0].pts.size(), 32u);
  EXPECT_NEAR(ghosts[0].pts[0].x, 510.0f, 1e-3f);
  EXPECT_NEAR(ghosts[0].pts[0].y, 300.0f, 1e-3f);
  std::size_t ghost_ops = 0;
  for (const op::Line& l : painter.ops_of<op::Line>()) ghost_ops += l.stroke.color == dark.ghost ? 1 : 0;
  for (const op::Polyline& l : painter.ops_of<op::Polyline>()) ghost_ops += l.stroke.color == dark.ghost ? 1 : 0;
  EXPECT_GE(ghost_ops, 2u);  // the line drew itself moved as well

  // Stretch: marker and band only.
  draw(ViewportMode::StretchEntities, &doc);
  EXPECT_EQ(painter.ops().size(), 2u);

  // Rotate with the cursor straight left: the label reads 180.0 degrees; the ghost line ends at -20.
  ctx.cursor = {-50, 0};
  draw(ViewportMode::RotateEntities, &doc);
  const std::vector<op::Text> labels = painter.ops_of<op::Text>();
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels[0].text, "180.0\u00b0");
  bool rotated_line = false;
  for (const op::Line& l : painter.ops_of<op::Line>()) {
    rotated_line |= l.stroke.color == dark.ghost && std::abs(l.b.x - 380.0f) < 1e-3f && std::abs(l.b.y - 300.0f) < 1e-3f;
  }
  for (const op::Polyline& l : painter.ops_of<op::Polyline>()) {
    if (l.stroke.color == dark.ghost && l.pts.size() == 2) {
      rotated_line |= std::abs(l.pts[1].x - 380.0f) < 1e-3f && std::abs(l.pts[1].y - 300.0f) < 1e-3f;
    }
  }
  EXPECT_TRUE(rotated_line);

  // Scale on the base point: the factor floor.
  ctx.cursor = {0, 0};
  draw(ViewportMode::ScaleEntities, &doc);
  ASSERT_EQ(painter.ops_of<op::Text>().size(), 1u);
  EXPECT_EQ(painter.ops_of<op::Text>()[0].text, "x0.001");

  // Mirror closer than a point on screen: the marker alone.
  ctx.cursor = {0.5, 0};
  draw(ViewportMode::MirrorEntities, &doc);
  EXPECT_EQ(painter.ops().size(), 1u);

  // At most 200 entities are ghosted.
  for (int i = 0; i < 250; ++i) {
    auto c = std::make_unique<cad::entities::Circle>(doc.next_entity_id(), 0, 0, 1);
    ctx.selection.push_back(c->id());
    doc.add_entity(std::move(c));
  }
  ctx.selection.erase(ctx.selection.begin(), ctx.selection.begin() + 2);
  ctx.cursor = {10, 0};
  draw(ViewportMode::CopyEntities, &doc);
  EXPECT_EQ(painter.ops_of<op::Polyline>().size(), 200u);
}

TEST_F(PreviewFixture, DimensionPreviewsAndTheirSchematics) {
  // One extension origin: its marker and a band to the cursor.
  ctx.cursor = {50, 0};
  draw(ViewportMode::DrawDimLinear);
  EXPECT_TRUE(painter.ops().empty());  // shown without points, but nothing picked yet
  ctx.first_point = kit::Vec2{0, 0};
  draw(ViewportMode::DrawDimLinear);
  ASSERT_EQ(painter.ops_of<op::Line>().size(), 1u);
  EXPECT_EQ(painter.ops_of<op::Circle>()[0].r, 4.0f);

  // Both origins, no drawing: the schematic; a cursor diagonal from the middle gives a vertical line.
  ctx.second_point = kit::Vec2{100, 0};
  ctx.cursor = {150, 100};  // M = (100, 100)
  draw(ViewportMode::DrawDimLinear);
  std::vector<op::Line> lines = painter.ops_of<op::Line>();
  ASSERT_EQ(lines.size(), 3u);  // extension lines and a dimension line of no length: no arrowheads
  EXPECT_EQ(lines[2].a, (Vec2f{550, 300}));  // vertical through the cursor: (150, 0) to (150, 0)
  EXPECT_EQ(lines[2].b, (Vec2f{550, 300}));
  ctx.cursor = {50, 40};
  draw(ViewportMode::DrawDimLinear);
  lines = painter.ops_of<op::Line>();
  ASSERT_EQ(lines.size(), 3u + 6u);  // two extension lines, the dimension line, two arrowheads
  EXPECT_EQ(lines[2].a, (Vec2f{400, 260}));
  EXPECT_EQ(lines[2].b, (Vec2f{500, 260}));
  ASSERT_EQ(painter.ops_of<op::Text>().size(), 1u);
  EXPECT_EQ(painter.ops_of<op::Text>()[0].text, "100.00");
  EXPECT_EQ(painter.ops_of<op::Text>()[0].pos, (Vec2f{450, 250}));

  // Aligned with both origins equal: the markers alone.
  ctx.second_point = kit::Vec2{0, 0};
  draw(ViewportMode::DrawDimAligned);
  EXPECT_TRUE(painter.ops_of<op::Line>().empty());
  EXPECT_EQ(painter.ops_of<op::Circle>().size(), 2u);

  // With a drawing the dimension draws itself in the preview colour, text included.
  core::document::Document doc{"dims"};
  ctx.second_point = kit::Vec2{100, 0};
  draw(ViewportMode::DrawDimLinear, &doc);
  ASSERT_FALSE(painter.ops_of<op::Text>().empty());
  for (const op::Line& l : painter.ops_of<op::Line>()) EXPECT_EQ(l.stroke.color, dark.preview);

  // Radius: nothing until a circle is picked; the centre marker, then the dimension to the cursor.
  ctx.first_point = kit::Vec2{0, 0};
  ctx.cursor = {0, 0};
  draw(ViewportMode::DrawDimRadius, &doc);
  EXPECT_TRUE(painter.ops().empty());
  ctx.circle_picked = true;
  ctx.picked_radius = 10.0;
  draw(ViewportMode::DrawDimRadius, nullptr);
  EXPECT_EQ(painter.ops().size(), 1u);  // no schematic without a drawing
  draw(ViewportMode::DrawDimRadius, &doc);
  lines = painter.ops_of<op::Line>();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0].b, (Vec2f{410, 300}));  // the cursor on the centre: the point r to the right

  // Continue: the new line lies on the previous one; baseline: 10 units beyond it.
  ctx.continue_origin = kit::Vec2{0, 0};
  ctx.baseline_origin = kit::Vec2{0, 0};
  ctx.last_dim_line_point = kit::Vec2{50, 30};
  ctx.cursor = {100, 0};
  draw(ViewportMode::DrawDimContinue);
  lines = painter.ops_of<op::Line>();
  ASSERT_EQ(lines.size(), 3u + 6u + 1u);
  EXPECT_EQ(lines[2].a.y, 270.0f);
  EXPECT_FLOAT_EQ(lines.back().stroke.width, 0.5f);  // base to cursor
  draw(ViewportMode::DrawDimBaseline);
  EXPECT_EQ(painter.ops_of<op::Line>()[2].a.y, 260.0f);
}

TEST_F(PreviewFixture, AngularArcLengthOrdinateAndJoggedPreviews) {
  core::document::Document doc{"dims"};
  // Two picked lines: the vertex marker and both lines; the dimension with a drawing.
  ctx.angular_lines = PreviewContext::AngularLines{{0, 0}, {100, 0}, {0, 0}, {0, 100}, {0, 0}};
  ctx.cursor = {30, 30};
  draw(ViewportMode::DrawDimAngular);
  EXPECT_EQ(painter.ops_of<op::Line>().size(), 2u);
  EXPECT_EQ(markers(), 1u);
  draw(ViewportMode::DrawDimAngular, &doc);
  EXPECT_GT(painter.ops_of<op::Line>().size(), 2u + 16u);  // the dimension's arc joins the guides

  // Three points: without the second point a band from the vertex.
  ctx.angular_lines.reset();
  ctx.angular_three_point = true;
  ctx.first_point = kit::Vec2{0, 0};
  draw(ViewportMode::DrawDimAngular);
  EXPECT_EQ(painter.ops_of<op::Line>().size(), 1u);
  ctx.second_point = kit::Vec2{10, 0};
  draw(ViewportMode::DrawDimAngular);
  EXPECT_EQ(painter.ops_of<op::Line>().size(), 2u);
  EXPECT_EQ(markers(), 2u);

  // Arc length needs its arc; ordinate measures y when the cursor leaves diagonally.
  ctx.angular_three_point = false;
  draw(ViewportMode::DrawDimArcLength, &doc);
  EXPECT_TRUE(painter.ops().empty());
  ctx.arc_length_arc = PreviewContext::PickedArc{{0, 0}, {10, 0}, {10, 0}};
  draw(ViewportMode::DrawDimArcLength);
  EXPECT_EQ(markers(), 1u);
  ctx.cursor = {10, 10};
  draw(ViewportMode::DrawDimOrdinate, &doc);
  const std::vector<op::Line> ord = painter.ops_of<op::Line>();
  ASSERT_GE(ord.size(), 2u);
  EXPECT_EQ(ord[0].b, (Vec2f{410, 300}));  // the corner (10, 0): a y ordinate

  // Jogged before the centre override: the centre marker and a band to the cursor.
  ctx.circle_picked = true;
  ctx.picked_radius = 5.0;
  ctx.points = {{0, 0}};
  draw(ViewportMode::DrawDimJogged, &doc);
  EXPECT_EQ(markers(), 1u);
  EXPECT_EQ(painter.ops_of<op::Line>().size(), 1u);
}

TEST_F(PreviewFixture, PathsReadoutsBoundariesAndPlacement) {
  // Spline: segments, markers and the band to the cursor; nothing without a vertex.
  ctx.cursor = {30, 0};
  draw(ViewportMode::DrawSpline);
  EXPECT_TRUE(painter.ops().empty());
  ctx.path_points = {{0, 0}, {10, 0}};
  draw(ViewportMode::DrawSpline);
  EXPECT_EQ(painter.ops_of<op::Line>().size(), 2u);
  EXPECT_EQ(markers(), 2u);

  // Multiline with one vertex: the centre line and its two offsets run to the cursor, 4 points out.
  ctx.path_points = {{0, 0}};
  draw(ViewportMode::DrawMLine);
  const std::vector<op::Line> ml = painter.ops_of<op::Line>();
  ASSERT_EQ(ml.size(), 3u);
  EXPECT_EQ(ml[1].a, (Vec2f{400, 304}));
  EXPECT_EQ(ml[2].a, (Vec2f{400, 296}));
  EXPECT_FLOAT_EQ(ml[1].stroke.width, 0.5f);
  EXPECT_LT(ml[1].stroke.color.g, dark.preview.g);  // dimmed

  // Measure on the first point: the marker and the readout 0.0000 / 0.0 degrees.
  ctx.points = {{0, 0}};
  ctx.cursor = {0, 0};
  draw(ViewportMode::MeasureDistance);
  const std::vector<op::Text> readout = painter.ops_of<op::Text>();
  ASSERT_EQ(readout.size(), 2u);
  EXPECT_EQ(readout[0].text, "0.0000");
  EXPECT_EQ(readout[1].text, "0.0\u00b0");
  EXPECT_EQ(readout[1].color, dark.secondary_text);
  EXPECT_TRUE(painter.ops_of<op::Line>().empty());

  // Wipeout with one point: marker and band, no closing segment; with two, the faint closing one.
  ctx.cursor = {10, 10};
  draw(ViewportMode::DrawWipeout);
  EXPECT_EQ(painter.ops_of<op::Line>().size(), 1u);
  ctx.points = {{0, 0}, {10, 0}};
  draw(ViewportMode::DrawWipeout);
  const std::vector<op::Line> wipe = painter.ops_of<op::Line>();
  ASSERT_EQ(wipe.size(), 3u);
  EXPECT_EQ(wipe[2].stroke.color.a, 102);  // 40 % of the preview colour's opacity

  // Table placement: after the first corner the outline follows the cursor in the full colour.
  ctx.points = {{0, 0}};
  draw(ViewportMode::PlaceTable);
  const std::vector<op::Polyline> table = painter.ops_of<op::Polyline>();
  ASSERT_EQ(table.size(), 1u);
  EXPECT_EQ(table[0].stroke.color, dark.preview);
  EXPECT_EQ(table[0].pts[2], (Vec2f{410, 290}));
}

}  // namespace
}  // namespace orvo::ui::viewport::paint
