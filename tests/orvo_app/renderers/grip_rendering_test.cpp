// Grip glyphs: pixel-snapped squares in their state colours, triangles for kind 6, bars at
// polyline segment midpoints, and the dimension text grip's cross.
#include <orvo/ui/app/renderers/grip_rendering.hpp>

#include <orvo/cad/entities/polyline.hpp>
#include <orvo/core/paint/recording_painter.hpp>

#include <gtest/gtest.h>

#include <numbers>

namespace orvo::ui::app::renderers {
namespace {

namespace ent = cad::entities;
namespace op = core::paint::op;
using core::paint::RecordingPainter;

TEST(Grips, SquaresSnapToPixelsInTheirStateColours) {
  const GripPalette pal = GripPalette::for_tone(true);
  struct Case {
    GripState state;
    Rgba8 fill, stroke;
    float width;
  };
  for (const Case& c : {Case{GripState::Cold, {33, 96, 196, 255}, {16, 50, 105, 255}, 1.0f},
                        Case{GripState::Hover, {114, 162, 226, 255}, {255, 136, 0, 255}, 1.5f},
                        Case{GripState::Hot, {204, 51, 51, 255}, {122, 28, 28, 255}, 1.0f}}) {
    RecordingPainter p;
    paint_grip(p, 10.4f, 20.6f, 0, pal, c.state, 5.0f);
    ASSERT_EQ(p.ops().size(), 2u);
    const auto& fill = std::get<op::Rect>(p.ops()[0]);
    const auto& outline = std::get<op::Rect>(p.ops()[1]);
    EXPECT_EQ(fill.r, (core::paint::RectF{{5, 16}, {15, 26}}));
    EXPECT_EQ(fill.fill, c.fill);
    EXPECT_EQ(outline.stroke, (core::paint::Stroke{c.width, c.stroke}));
  }
  RecordingPainter odd;
  paint_grip(odd, 0, 0, 0, pal, GripState::Cold, 4.3f);
  EXPECT_EQ(std::get<op::Rect>(odd.ops()[0]).r, (core::paint::RectF{{-4.5f, -4.5f}, {4.5f, 4.5f}}));
  RecordingPainter tri;
  paint_grip(tri, 0, 0, 6, pal, GripState::Cold, 4.0f);
  ASSERT_EQ(tri.ops().size(), 1u);
  EXPECT_EQ(std::get<op::Path>(tri.ops()[0]).pts.size(), 3u);
}

TEST(Grips, PolylineMidpointBars) {
  core::document::ViewState view;
  view.azimuth = -std::numbers::pi / 2;
  view.elevation = std::numbers::pi / 2;
  view.zoom = 1.0f;
  std::vector<ent::PolylineVertex> v{{0, 0}, {10, 0}, {10, 10}};
  for (const bool closed : {false, true}) {
    ent::Polyline pl(ent::EntityId{1}, v, closed);
    RecordingPainter p;
    draw_entity_grips(p, pl, GripPaneInput{&view, {0, 0}, 5.0f, true, std::nullopt, std::nullopt, {}, std::nullopt});
    std::size_t bars = 0;
    for (const auto& o : p.ops()) bars += std::holds_alternative<op::Path>(o) ? 1 : 0;
    EXPECT_EQ(bars, closed ? 3u : 2u);
  }
  // A segment whose ends share one pixel gets a horizontal bar.
  ent::Polyline dot(ent::EntityId{2}, {{0, 0}, {0.0001, 0}}, false);
  RecordingPainter p;
  draw_entity_grips(p, dot, GripPaneInput{&view, {0, 0}, 5.0f, true, std::nullopt, std::nullopt, {}, std::nullopt});
  for (const auto& o : p.ops()) {
    if (const auto* bar = std::get_if<op::Path>(&o)) {
      EXPECT_NEAR(bar->pts[1].x - bar->pts[0].x, 11.5f, 1e-4);
    }
  }
}

}  // namespace
}  // namespace orvo::ui::app::renderers

#include <orvo/ui/app/renderers/selection_grips.hpp>

#include <orvo/cad/entities/line.hpp>
#include <orvo/core/document/document.hpp>

namespace orvo::ui::app::renderers {
namespace {

TEST(TableCells, BoundsSpansAndLabels) {
  // 3 rows of 10 downwards from (0, 0), 4 columns of 20.
  ent::Table t = ent::Table::with_size(ent::EntityId{1}, {0, 0}, 3, 4, 20, 10);
  for (auto& r : t.rows) r.height = 10;
  EXPECT_EQ(cell_bounds(t, 1, 1), (CellRect{20, -20, 40, -10}));
  t.rows[0].cells[2].col_span = 5;  // past the last column: cut there
  t.rows[0].cells[2].row_span = 1;
  EXPECT_EQ(cell_bounds(t, 0, 2), (CellRect{40, -20, 80, 0}));
  EXPECT_EQ(cell_bounds(t, 0, 4), (CellRect{80, -10, 80, 0}));  // one past the last column
  EXPECT_EQ(cell_bounds(t, 3, 0), (CellRect{0, -30, 20, -30}));
  EXPECT_EQ(cell_bounds(t, 0, 5), std::nullopt);
  t.flow_up = true;
  EXPECT_EQ(cell_bounds(t, 1, 0), (CellRect{0, 10, 20, 20}));
  ent::Table empty;
  EXPECT_EQ(cell_bounds(empty, 0, 0), std::nullopt);
  for (const auto& [j, s] : std::vector<std::pair<std::size_t, std::string>>{{0, "A"}, {25, "Z"}, {26, "AA"}, {27, "AB"}, {701, "ZZ"}, {702, "AAA"}}) {
    EXPECT_EQ(column_label(j), s);
  }
}

TEST(TableCells, GripLimitAndCellOverlay) {
  core::document::Document doc("grips");
  core::document::ViewState view;
  view.azimuth = -std::numbers::pi / 2;
  view.elevation = std::numbers::pi / 2;
  view.zoom = 1.0f;
  for (int i = 0; i < 3; ++i) {
    auto l = std::make_unique<ent::Line>(doc.next_entity_id(), 0, i * 10.0, 5, i * 10.0);
    doc.selection.insert(l->id());
    doc.add_entity(std::move(l));
  }
  doc.selection.insert(ent::EntityId{999});  // gone: skipped
  const GripPaneInput pane{&view, {0, 0}, 5.0f, true, std::nullopt, std::nullopt, {}, std::nullopt};
  RecordingPainter all, none, unlimited;
  draw_selection_grips(all, doc, pane, 4, std::nullopt);
  draw_selection_grips(none, doc, pane, 3, std::nullopt);  // 4 ids over a limit of 3
  draw_selection_grips(unlimited, doc, pane, 0, std::nullopt);
  EXPECT_FALSE(all.ops().empty());
  EXPECT_TRUE(none.ops().empty());
  EXPECT_EQ(unlimited.ops(), all.ops());
  // A selected cell: header strips (the selected column and row orange), labels, the frame.
  auto table = std::make_unique<ent::Table>(ent::Table::with_size(doc.next_entity_id(), {0, 0}, 2, 3, 20, 5));
  for (auto& r : table->rows) r.height = 5;
  const ent::EntityId tid = table->id();
  doc.add_entity(std::move(table));
  doc.selection.clear();
  RecordingPainter p;
  draw_selection_grips(p, doc, pane, 100, TableCellSelection{tid, 1, 2});
  std::vector<std::string> labels;
  std::size_t orange = 0;
  for (const auto& o : p.ops()) {
    if (const auto* t = std::get_if<op::Text>(&o)) labels.push_back(t->text);
    if (const auto* r = std::get_if<op::Rect>(&o); r && r->fill == (Rgba8{235, 168, 78, 255})) ++orange;
  }
  // Rows 5 px high are too short for their numbers.
  EXPECT_EQ(labels, (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(orange, 2u);
  const auto* frame = std::get_if<op::Rect>(&p.ops()[p.ops().size() - 9]);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->r, (core::paint::RectF{{40, 5}, {60, 10}}));
  EXPECT_EQ(frame->stroke.width, 2.0f);
}

}  // namespace
}  // namespace orvo::ui::app::renderers

#include <orvo/cad/entities/spline.hpp>

namespace orvo::ui::app::renderers {
namespace {

TEST(Grips, SplineFrameCrossesCirclesAndToggle) {
  core::document::ViewState view;
  view.azimuth = -std::numbers::pi / 2;
  view.elevation = std::numbers::pi / 2;
  view.zoom = 1.0f;
  ent::Spline sp;
  sp.control_points = {{0, 0}, {100, 0}};
  sp.closed = true;  // two points: no closing edge, no closing cross
  sp.control_vertex_mode = true;
  GripPaneInput pane{&view, {0, 0}, 5.0f, true, std::nullopt, std::nullopt, {}, std::nullopt};
  RecordingPainter p;
  draw_entity_grips(p, sp, pane);
  std::size_t dashes = 0, crosses = 0, circles = 0;
  for (const auto& o : p.ops()) {
    if (const auto* l = std::get_if<op::Line>(&o)) {
      dashes += l->stroke.width == 1.0f ? 1 : 0;
      crosses += l->stroke.width == 1.2f ? 1 : 0;
    }
    circles += std::holds_alternative<op::Circle>(o) ? 1 : 0;
  }
  EXPECT_EQ(dashes, 10u);  // 100 px in 6 px dashes every 10 px
  EXPECT_EQ(crosses, 2u);  // one midpoint cross
  EXPECT_EQ(circles, 2u);
  // The toggle 3.2 grip sizes right of the first control point, in the hover look when the pointer is near.
  const auto toggle = spline_toggle_grip_position(pane, sp);
  ASSERT_TRUE(toggle);
  EXPECT_EQ(*toggle, (kit::Vec2f{16, 0}));
  const auto* tri = std::get_if<op::Path>(&p.ops().back());
  ASSERT_NE(tri, nullptr);
  EXPECT_EQ(tri->stroke.width, 1.0f);
  pane.pointer = kit::Vec2f{16 + 8, 0};  // exactly 1.6 grip sizes away counts as near
  RecordingPainter hover;
  draw_entity_grips(hover, sp, pane);
  EXPECT_EQ(std::get<op::Path>(hover.ops().back()).stroke, (core::paint::Stroke{1.5f, Rgba8{255, 136, 0, 255}}));
  ent::Spline empty;
  EXPECT_FALSE(spline_toggle_grip_position(pane, empty));
}

}  // namespace
}  // namespace orvo::ui::app::renderers

#include <orvo/ui/viewport/paint/screen_entities.hpp>

#include <orvo/cad/entities/text.hpp>
#include <orvo/core/document/render_cache.hpp>

namespace orvo::ui::app::renderers {
namespace {

core::document::ViewState plan_at_zoom_one() {
  core::document::ViewState view;
  view.azimuth = -std::numbers::pi / 2;
  view.elevation = std::numbers::pi / 2;
  view.zoom = 1.0f;
  return view;
}

TEST(TableCells, HandleTrianglesSitWhereClicksAppendRowsAndColumns) {
  core::document::Document doc("table");
  // 2 rows of 5 downwards from (0, 0), 3 columns of 20: right edge x 60, bottom y -10.
  auto table = std::make_unique<ent::Table>(ent::Table::with_size(doc.next_entity_id(), {0, 0}, 2, 3, 20, 5));
  for (auto& r : table->rows) r.height = 5;
  doc.selection.insert(table->id());
  doc.add_entity(std::move(table));
  const core::document::ViewState view = plan_at_zoom_one();
  const GripPaneInput pane{&view, {0, 0}, 5.0f, true, std::nullopt, std::nullopt, {}, std::nullopt};
  RecordingPainter p;
  draw_selection_grips(p, doc, pane, 100, std::nullopt);
  const std::vector<op::Path> paths = p.ops_of<op::Path>();
  ASSERT_EQ(paths.size(), 2u);
  const GripPalette pal;
  // The row handle 15 px right of and below the bottom-left corner (0, 10 on screen), pointing
  // down; the column handle 15 px right of and above the top-right corner (60, 0), pointing right.
  EXPECT_EQ(paths[0].pts, (std::vector<kit::Vec2f>{{9, 19}, {21, 19}, {15, 31}}));
  EXPECT_EQ(paths[1].pts, (std::vector<kit::Vec2f>{{69, -21}, {69, -9}, {81, -15}}));
  for (const op::Path& t : paths) {
    EXPECT_TRUE(t.closed);
    EXPECT_EQ(t.fill, pal.cold_fill);
    EXPECT_EQ(t.stroke, (core::paint::Stroke{1.0f, pal.cold_stroke}));
  }
  ent::Table empty;
  EXPECT_FALSE(table_resize_handle_points(pane, empty));
}

// The pane's screen pass draws the selection through the grip renderer: squares of half the
// pane's grip size, the grip under the pointer in the hover look.
TEST(Grips, PanePassUsesTheGripRenderer) {
  core::document::Document doc("pass");
  auto line = std::make_unique<ent::Line>(doc.next_entity_id(), 0, 0, 100, 0);
  doc.selection.insert(line->id());
  doc.add_entity(std::move(line));
  const core::document::ViewState view = plan_at_zoom_one();
  viewport::paint::ScreenPassInput in;
  in.view = &view;
  in.pane = {{0, 0}, {800, 600}};  // centre (400, 300)
  in.grip_size = 8.0f;
  in.entities = false;
  in.hovered_grip = kit::Vec2{100, 0};
  RecordingPainter p;
  viewport::paint::draw_screen_entities(p, doc, in);
  const GripPalette pal;
  std::vector<core::paint::RectF> cold, hover;
  for (const op::Rect& r : p.ops_of<op::Rect>()) {
    if (r.fill == pal.cold_fill) cold.push_back(r.r);
    if (r.fill == pal.hover_fill) hover.push_back(r.r);
  }
  EXPECT_EQ(cold, (std::vector<core::paint::RectF>{{{396, 296}, {404, 304}}, {{446, 296}, {454, 304}}}));
  EXPECT_EQ(hover, (std::vector<core::paint::RectF>{{{496, 296}, {504, 304}}}));
}

// A live grip drag reaches the pass: the held grip turns hot, and a TEXT moved by its insertion
// grip is drawn at the pointer before the drag is released.
TEST(Grips, PanePassShowsTheLiveDrag) {
  core::document::Document doc("drag");
  auto text = std::make_unique<ent::Text>(doc.next_entity_id(), "Moving", ent::Point2{0, 0}, 10.0);
  const ent::EntityId id = text->id();
  doc.selection.insert(id);
  doc.add_entity(std::move(text));
  doc.update_render_cache(core::document::BuildMode::Sequential);
  const core::document::ViewState view = plan_at_zoom_one();
  viewport::paint::ScreenPassInput in;
  in.view = &view;
  in.pane = {{0, 0}, {800, 600}};
  const auto drawn_at = [&](const RecordingPainter& p) {
    std::optional<kit::Vec2f> at;
    for (const op::Text& t : p.ops_of<op::Text>()) {
      if (t.text == "Moving") at = t.pos;
    }
    return at;
  };
  RecordingPainter still;
  viewport::paint::draw_screen_entities(still, doc, in);
  in.dragged_grip = viewport::paint::GripBeingDragged{id, 0, {100, 50}};
  RecordingPainter dragging;
  viewport::paint::draw_screen_entities(dragging, doc, in);
  ASSERT_TRUE(drawn_at(still) && drawn_at(dragging));
  EXPECT_NEAR(drawn_at(dragging)->x - drawn_at(still)->x, 100.0f, 0.01f);
  EXPECT_NEAR(drawn_at(dragging)->y - drawn_at(still)->y, -50.0f, 0.01f);
  const GripPalette pal;
  std::size_t hot = 0;
  for (const op::Rect& r : dragging.ops_of<op::Rect>()) hot += r.fill == pal.hot_fill ? 1 : 0;
  EXPECT_EQ(hot, 1u);
}

}  // namespace
}  // namespace orvo::ui::app::renderers

#include <orvo/cad/entities/insert.hpp>

namespace orvo::ui::app::renderers {
namespace {

// A dynamic reference: its insertion point is a plain square, its linear grip an arrow pointing
// away from the parameter's base, turned with the reference.
TEST(Grips, DynamicReferenceGlyphsTurnWithTheReference) {
  const core::document::ViewState view = plan_at_zoom_one();
  ent::Insert ins(ent::EntityId{5}, "DYN", 0, 0);
  ent::DynamicBlockData data;
  ent::DynamicParameter length;
  length.kind = ent::DynamicParameterKind::Linear;
  length.handle = "L1";
  length.end_point = {10, 0};
  data.parameters.push_back(length);
  ent::DynamicGrip grip;
  grip.kind = ent::DynamicGripKind::Linear;
  grip.handle = "G1";
  grip.position = {10, 0};
  grip.parameter_name = "L1";
  data.grips.push_back(grip);
  ins.dynamic_block = data;
  const GripPalette pal;
  const auto arrow_of = [&](double rotation) {
    ent::Insert turned = ins;
    turned.rotation = rotation;
    turned.clear_caches();
    RecordingPainter p;
    draw_entity_grips(p, turned, GripPaneInput{&view, {0, 0}, 5.0f, true, std::nullopt, std::nullopt, {}, std::nullopt});
    std::optional<op::Line> shaft;
    for (const op::Line& l : p.ops_of<op::Line>()) {
      if (l.stroke == core::paint::Stroke{2.0f, pal.linear_stroke}) shaft = l;
    }
    return shaft;
  };
  const auto flat = arrow_of(0.0), upright = arrow_of(90.0);
  ASSERT_TRUE(flat && upright);
  EXPECT_NEAR(flat->b.x - flat->a.x, 12.0f, 1e-4);
  EXPECT_NEAR(flat->b.y - flat->a.y, 0.0f, 1e-4);
  EXPECT_NEAR(upright->b.x - upright->a.x, 0.0f, 1e-4);
  EXPECT_NEAR(upright->b.y - upright->a.y, -12.0f, 1e-4);  // 90 degrees further counter-clockwise: up the pane
  // The insertion point stays a cold square.
  RecordingPainter p;
  draw_entity_grips(p, ins, GripPaneInput{&view, {0, 0}, 5.0f, true, std::nullopt, std::nullopt, {}, std::nullopt});
  EXPECT_EQ(p.ops_of<op::Rect>().front().fill, pal.cold_fill);
}

// The cell a pick selected reaches the pass: its frame over the cell and the header strips, with
// the table itself not selected.
TEST(TableCells, PanePassFramesTheSelectedCell) {
  core::document::Document doc("cell");
  auto table = std::make_unique<ent::Table>(ent::Table::with_size(doc.next_entity_id(), {0, 0}, 2, 3, 20, 10));
  for (auto& r : table->rows) r.height = 10;
  const ent::EntityId tid = table->id();
  doc.add_entity(std::move(table));
  const core::document::ViewState view = plan_at_zoom_one();
  viewport::paint::ScreenPassInput in;
  in.view = &view;
  in.pane = {{0, 0}, {800, 600}};  // centre (400, 300)
  in.entities = false;
  RecordingPainter none;
  viewport::paint::draw_screen_entities(none, doc, in);
  EXPECT_TRUE(none.ops_of<op::Text>().empty());
  in.table_cell = TableCellSelection{tid, 1, 0};
  RecordingPainter p;
  viewport::paint::draw_screen_entities(p, doc, in);
  std::vector<std::string> labels;
  for (const op::Text& t : p.ops_of<op::Text>()) labels.push_back(t.text);
  EXPECT_EQ(labels, (std::vector<std::string>{"A", "B", "C", "1", "2"}));
  bool framed = false;
  for (const op::Rect& r : p.ops_of<op::Rect>()) {
    framed |= r.stroke == core::paint::Stroke{2.0f, Rgba8{235, 168, 78, 255}} &&
              r.r == core::paint::RectF{{400, 310}, {420, 320}};
  }
  EXPECT_TRUE(framed);
}

}  // namespace
}  // namespace orvo::ui::app::renderers
