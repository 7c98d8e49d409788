#include <orvo/cad/entities/table.hpp>
#include <orvo/core/paint/recording_painter.hpp>

#include <gtest/gtest.h>

#include <numbers>

namespace orvo::cad::entities {
namespace {

namespace op = core::paint::op;
using core::paint::RecordingPainter;
using core::paint::ScreenMap;

// Three columns of 25, rows of 11, 9, 9 flowing down from (0, 0).
Table standard() {
  Table t = Table::with_size(EntityId{1}, {0, 0}, 3, 3, 25, 9);
  t.rows[0].height = 11;
  return t;
}

std::vector<Point2> points(const std::vector<SnapPoint>& s) {
  std::vector<Point2> out;
  for (const SnapPoint& p : s) out.push_back({p.x, p.y});
  return out;
}

TEST(TableEntity, BoxSnapsAndGrips) {
  const Table t = standard();
  EXPECT_EQ(t.type_name(), "Table");
  EXPECT_EQ(t.bounds(), (Bounds2D{{0, -29}, {75, 0}}));
  EXPECT_EQ(points(t.snap_points()), (std::vector<Point2>{{0, 0}, {0, 0}, {75, 0}, {75, -29}, {0, -29}}));
  EXPECT_EQ(t.snap_points()[0].kind, SnapPointKind::Insertion);
  EXPECT_EQ(points(t.grip_points()),
            (std::vector<Point2>{{0, 0}, {25, 0}, {50, 0}, {75, 0}, {0, -11}, {0, -20}, {0, -29}}));
  Table up = t;
  up.flow_up = true;
  EXPECT_EQ(up.bounds(), (Bounds2D{{0, 0}, {75, 29}}));
  EXPECT_EQ(up.grip_points()[4].y, 11);

  Table empty;
  EXPECT_EQ(empty.bounds(), (Bounds2D{{0, 0}, {0, 0}}));
  empty.block_name = "*T1";
  EXPECT_EQ(empty.bounds(), (Bounds2D{{0, -100}, {300, 0}}));
  empty.stored_bounds = Bounds2D{{1, 1}, {2, 2}};
  EXPECT_EQ(empty.bounds(), (Bounds2D{{1, 1}, {2, 2}}));
  EXPECT_TRUE(t.inside_window({0, -29}, {75, 0}));
  EXPECT_TRUE(t.crosses_window({75, 0}, {80, 5}));
  EXPECT_FALSE(t.crosses_window({75.1, 0}, {80, 5}));
}

TEST(TableEntity, GripEditing) {
  struct Case { std::size_t grip; Point2 to; std::vector<double> widths; std::vector<double> heights; };
  const Case cases[] = {
      {1, {40, 0}, {40, 10, 25}, {11, 9, 9}},
      {1, {60, 0}, {49.9, 0.1, 25}, {11, 9, 9}},
      {3, {100, 0}, {25, 25, 50}, {11, 9, 9}},
      {4, {0, 5}, {25, 25, 25}, {0.1, 9, 9}},   // above the row's top edge
      {5, {0, -31}, {25, 25, 25}, {11, 20, 9}},
  };
  for (const Case& c : cases) {
    Table t = standard();
    t.row_heights = {11, 9, 9};
    ASSERT_TRUE(t.move_grip(c.grip, c.to));
    for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(t.column_widths[i], c.widths[i], 1e-9) << c.grip;
    for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(t.rows[i].height, c.heights[i], 1e-9) << c.grip;
    EXPECT_EQ(t.row_heights[1], t.rows[1].height);
  }
  Table t = standard();
  EXPECT_FALSE(t.move_grip(7, {0, 0}));
  EXPECT_TRUE(t.move_grip(0, {5, 5}));
  EXPECT_EQ(t.insertion, (Point2{5, 5}));
}

TEST(TableEntity, TransformsKeepTheGridAxisAligned) {
  Table s = standard();
  s.rows[1].cells[0].text_height = 2;
  s.scale({0, 0}, -2);
  EXPECT_EQ(s.insertion, (Point2{0, 0}));
  EXPECT_EQ(s.column_widths, (std::vector<double>{50, 50, 50}));
  EXPECT_EQ(s.rows[0].height, 22);
  EXPECT_EQ(s.rows[1].cells[0].text_height, 4);
  EXPECT_EQ(s.cell_margin, 1.5);

  Table r = standard();
  r.insertion = {10, 0};
  r.rotate({0, 0}, std::numbers::pi / 2);
  EXPECT_NEAR(r.insertion.x, 0, 1e-9);
  EXPECT_NEAR(r.insertion.y, 10, 1e-9);
  EXPECT_NEAR(r.direction.y, 1, 1e-9);
  EXPECT_EQ(r.column_widths, standard().column_widths);

  Table m = standard();
  m.insertion = {10, 0};
  m.mirror({0, 0}, {0, 0});
  EXPECT_EQ(m.insertion, (Point2{10, 0}));
  m.mirror({0, 0}, {0, 1});
  EXPECT_EQ(m.insertion, (Point2{-10, 0}));
  EXPECT_EQ(m.direction, (Point2{-1, 0}));
  m.translate(1, 1);
  EXPECT_EQ(m.insertion, (Point2{-9, 1}));
}

TEST(TableEntity, GridMergedCellsAndAnchors) {
  Table t = standard();
  const auto plain = t.cell_grid();
  ASSERT_EQ(plain.size(), 4u + 1u + 3u);  // 4 horizontal lines, the left edge, 3 column lines
  EXPECT_EQ(plain[1], (GridSegment{{0, -11}, {75, -11}}));
  t.rows[0].cells[0].col_span = 1;
  const auto merged = t.cell_grid();
  // Column boundary 0|1: rows 1 and 2 only; boundary 1|2: all three rows; then the last column.
  ASSERT_EQ(merged.size(), 4u + 1u + 2u + 3u + 1u);
  EXPECT_EQ(merged[5], (GridSegment{{25, -11}, {25, -20}}));
  EXPECT_TRUE(t.boundary_hidden(0, 0));
  EXPECT_FALSE(t.boundary_hidden(1, 0));
  EXPECT_FALSE(t.boundary_hidden(0, 1));

  Table a = standard();
  auto anchor = a.cell_text_anchor(0, 0);
  ASSERT_TRUE(anchor);
  EXPECT_EQ(anchor->point, (Point2{12.5, -5.5}));
  a.rows[0].cells[0].h_align = 0;
  a.rows[0].cells[0].v_align = 0;
  EXPECT_EQ(a.cell_text_anchor(0, 0)->point, (Point2{1.5, -1.5}));
  a.rows[0].cells[0].h_align = 1;
  a.rows[0].cells[0].col_span = 1;
  EXPECT_EQ(a.cell_text_anchor(0, 0)->point.x, 25);
  a.rows[0].cells[0].col_span = 9;  // clamped to the grid
  EXPECT_EQ(a.cell_text_anchor(0, 0)->point.x, 37.5);
  EXPECT_FALSE(a.cell_text_anchor(3, 0));
  EXPECT_FALSE(a.cell_text_anchor(0, 3));
}

TEST(TableEntity, CacheKeyFollowsFedFieldsOnly) {
  const Table base = standard();
  const std::uint64_t key = base.cache_key();
  EXPECT_EQ(standard().cache_key(), key);
  Table styled = base;
  styled.line_color = Rgb{1, 2, 3};
  styled.cell_margin = 3;
  styled.insertion = {9, 9};
  styled.rows[0].cells[0].background = Rgb{4, 5, 6};
  EXPECT_EQ(styled.cache_key(), key);  // colours, margins and placement are not fed
  const std::vector<void (*)(Table&)> changes{
      [](Table& t) { t.rows[0].height = 12; },
      [](Table& t) { t.rows[0].cells[0].text = "x"; },
      [](Table& t) { t.rows[0].cells[0].formula = ""; },
      [](Table& t) { t.rows[0].cells[0].col_span = 1; },
      [](Table& t) { t.rows[0].cells[0].row_span = 1; },
      [](Table& t) { t.rows[0].cells[0].text_height = 1; },
      [](Table& t) { t.rows[0].cells[0].h_align = 2; },
      [](Table& t) { t.rows[0].cells[0].v_align = 2; },
      [](Table& t) { t.column_widths[2] = 30; },
  };
  for (std::size_t i = 0; i < changes.size(); ++i) {
    Table t = base;
    changes[i](t);
    EXPECT_NE(t.cache_key(), key) << i;
  }
}

TEST(TableEntity, FormulaRefresh) {
  Table t = Table::with_size(EntityId{1}, {0, 0}, 4, 2, 20, 10);
  t.rows[0].cells[0].text = "1.5";
  t.rows[1].cells[0].text = "{\\fArial|b0;2.5}";
  struct Case { const char* formula; const char* shown; };
  const Case cases[] = {
      {"=A1+A2", "4"},
      {"=A1*10000000000000000", "15000000000000000"},
      {"=0.1234567", "0.123457"},
      {"=2.5", "2.5"},
      {"=SUM(A1:A9)", "4"},                // cells beyond the table count as 0
      {"=SUM(A1:ZZZZ99999999)", "####"},   // billions of cells: the formula fails
      {"=1/0", "####"},
  };
  for (const Case& c : cases) {
    t.rows[2].cells[1].formula = c.formula;
    t.recalculate_formulas();
    EXPECT_EQ(t.rows[2].cells[1].text, c.shown) << c.formula;
  }
  EXPECT_EQ(t.rows[2].cells[1].state, 1);
  // Deep nesting fails like any bad formula.
  t.rows[2].cells[1].formula = "=" + std::string(100000, '(') + "1" + std::string(100000, ')');
  t.recalculate_formulas();
  EXPECT_EQ(t.rows[2].cells[1].text, "####");
  // A number format wraps the value; formulas see each other's results.
  t.rows[2].cells[1].formula = "=A1*2";
  t.rows[2].cells[1].number_format = std::pair<std::string, std::string>{"$", " ea"};
  t.rows[3].cells[0].formula = "=B3+1";
  t.recalculate_formulas();
  EXPECT_EQ(t.rows[2].cells[1].text, "$3 ea");
  EXPECT_EQ(t.rows[3].cells[0].text, "1");  // "$3 ea" is not a number: it counts as 0
  // Two cells that keep changing each other end as "####".
  Table cyc = Table::with_size(EntityId{2}, {0, 0}, 1, 2, 20, 10);
  cyc.rows[0].cells[0].formula = "=B1+1";
  cyc.rows[0].cells[1].formula = "=A1+1";
  cyc.recalculate_formulas();
  EXPECT_EQ(cyc.rows[0].cells[0].text, "####");
  EXPECT_EQ(cyc.rows[0].cells[1].text, "####");
}

TEST(TableEntity, PickingLinesCellsAndBlockTables) {
  Table t = Table::with_size(EntityId{1}, {0, 0}, 2, 2, 25, 10);
  EXPECT_FALSE(t.hit_test({12.5, -5}, 0.1));  // an empty cell without background
  EXPECT_TRUE(t.hit_test({25.05, -5}, 0.1));  // a grid line
  t.rows[0].cells[0].background = Rgb{1, 1, 1};
  EXPECT_TRUE(t.hit_test({12.5, -5}, 0.1));
  t.rows[1].cells[1].text = "AB";  // centred: 2 * 4.5 * 0.7 = 6.3 wide, 6.75 high around (37.5, -15)
  EXPECT_TRUE(t.hit_test({40.5, -12}, 0.1));
  EXPECT_FALSE(t.hit_test({42, -15}, 0.1));
  t.block_name = "*T";
  EXPECT_TRUE(t.hit_test({42, -15}, 0.1));
  EXPECT_FALSE(t.hit_test({51, -15}, 0.1));
}

TEST(TableEntity, PaintingGridTextAndMarker) {
  Table t = Table::with_size(EntityId{1}, {0, 0}, 2, 2, 25, 10);
  t.rows[0].height = 11;
  t.rows[1].height = 9;
  const ScreenMap map = ScreenMap::plan({25, -10}, 1.0, 200, 200);
  const auto lines_of = [&](std::uint8_t grid) {
    t.grid_lines = grid;
    RecordingPainter p;
    t.draw(p, map, {255, 255, 255, 255}, false);
    std::size_t n = 0;
    for (const auto& o : p.ops()) n += std::holds_alternative<op::Line>(o) ? 1 : 0;
    return n;
  };
  EXPECT_EQ(lines_of(0), 4u + 1u + 2u);  // the frame, one row line, two row segments of column line 25
  EXPECT_EQ(lines_of(1), 4u);
  EXPECT_EQ(lines_of(2), 3u);
  EXPECT_EQ(lines_of(3), 0u);

  t.grid_lines = 0;
  t.line_width = 0;
  t.line_color = Rgb{10, 20, 30};
  t.rows[0].cells[0].text = "\\fArial|b1;Hi";
  t.rows[0].cells[0].text_height = 10;
  t.rows[0].cells[1].text = "There";
  t.rows[0].cells[1].text_color = Rgb{1, 2, 3};
  for (const bool lit : {false, true}) {
    RecordingPainter p;
    t.draw(p, ScreenMap::plan({25, -10}, 30.0, 2000, 2000), {255, 255, 255, 255}, lit);
    const auto& first = std::get<op::Line>(p.ops()[0]);
    EXPECT_EQ(first.stroke.width, 0.1f);
    EXPECT_EQ(first.stroke.color, lit ? (core::paint::Rgba8{0, 150, 255, 255}) : (core::paint::Rgba8{10, 20, 30, 255}));
    std::vector<op::Text> texts;
    for (const auto& o : p.ops()) {
      if (const auto* tx = std::get_if<op::Text>(&o)) texts.push_back(*tx);
    }
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "Hi");
    EXPECT_EQ(texts[0].font.family, "ttf_arial");  // the family the font index gives for Arial
    EXPECT_EQ(texts[0].font.size, 24.0f);  // 300 px clamped
    EXPECT_EQ(texts[1].font.family, "");
    EXPECT_EQ(texts[1].color, (core::paint::Rgba8{1, 2, 3, 255}));
    EXPECT_EQ(std::holds_alternative<op::Rect>(p.ops().back()), lit);
  }
  RecordingPainter small;
  t.draw(small, ScreenMap::plan({25, -10}, 0.2, 200, 200), {255, 255, 255, 255}, false);
  for (const auto& o : small.ops()) {
    if (const auto* tx = std::get_if<op::Text>(&o)) {
      EXPECT_EQ(tx->font.size, 8.0f);
    }
  }
  EXPECT_EQ(cell_font_name("\\fTimes   New  Roman;x\\FArial|y"), "Times New Roman");
  EXPECT_EQ(cell_font_name("\\F Arial ;x"), "Arial");
}

}  // namespace
}  // namespace orvo::cad::entities
