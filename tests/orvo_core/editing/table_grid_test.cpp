#include <orvo/cad/editing/table_grid.hpp>

#include <gtest/gtest.h>

namespace orvo::cad::editing {
namespace {

using entities::Table;

// A 3 x 2 table whose first row is a full-width title (height 11, text 6) over two data rows.
Table titled() {
  Table t = Table::with_size(entities::EntityId{1}, {0, 0}, 3, 2, 30.0, 8.0);
  t.rows[0].height = 11.0;
  t.rows[0].cells[0].col_span = 1;
  for (auto& c : t.rows[0].cells) c.text_height = 6.0;
  t.rows[2].cells[1].text = "keep";
  t.rows[2].cells[1].h_align = 2;
  return t;
}

TEST(TableGrid, InsertRowsCopyTheTemplateLookOnly) {
  Table t = titled();
  ASSERT_TRUE(apply_row_column_op(t, 0, 0, TableRowColumnOp::InsertRowAbove));
  ASSERT_EQ(t.rows.size(), 4u);
  EXPECT_EQ(t.rows[0].height, 11.0);
  EXPECT_EQ(t.rows[0].cells[0].text_height, 6.0);
  EXPECT_EQ(t.rows[0].cells[0].col_span, 0) << "the look is copied, not the merge";
  EXPECT_EQ(t.rows[1].cells[0].col_span, 1);

  Table below = titled();
  ASSERT_TRUE(apply_row_column_op(below, 2, 1, TableRowColumnOp::InsertRowBelow));
  ASSERT_EQ(below.rows.size(), 4u);
  EXPECT_EQ(below.rows[3].height, 8.0);
  EXPECT_EQ(below.rows[3].cells[1].h_align, 2);
  EXPECT_TRUE(below.rows[3].cells[1].text.empty());

  // Rows with fewer cells than columns give default cells; a per-row height list follows along.
  Table ragged = titled();
  ragged.rows[2].cells.pop_back();
  ragged.row_heights = {11, 8, 8};
  ASSERT_TRUE(insert_table_row(ragged, 2));
  EXPECT_EQ(ragged.rows[2].cells.size(), 2u);
  EXPECT_EQ(ragged.rows[2].cells[0].v_align, 0);
  EXPECT_EQ(ragged.row_heights, (std::vector<double>{11, 8, 8, 8}));
  ASSERT_TRUE(delete_table_row(ragged, 0));
  EXPECT_EQ(ragged.row_heights.size(), 3u);
}

TEST(TableGrid, ColumnsKeepTheTitleSpanningTheTable) {
  Table t = titled();
  ASSERT_TRUE(apply_row_column_op(t, 1, 1, TableRowColumnOp::InsertColumnRight));
  EXPECT_EQ(t.column_widths.size(), 3u);
  EXPECT_EQ(t.rows[0].cells[0].col_span, 2);
  EXPECT_EQ(t.rows[2].cells[2].h_align, 2);
  // Left of a title: the title's anchor stays first and still spans every column.
  t.rows[0].cells[0].text = "Title";
  ASSERT_TRUE(apply_row_column_op(t, 1, 0, TableRowColumnOp::InsertColumnLeft));
  EXPECT_EQ(t.rows[0].cells[0].col_span, 3);
  EXPECT_EQ(t.rows[0].cells[0].text, "Title");
  EXPECT_EQ(t.rows[0].cells[1].text_height, 6.0);
  EXPECT_FALSE(has_blocking_merges(t));
  ASSERT_TRUE(apply_row_column_op(t, 1, 0, TableRowColumnOp::DeleteColumn));
  EXPECT_EQ(t.rows[0].cells[0].col_span, 2);
  EXPECT_EQ(t.rows[0].cells[0].text, "Title");
  EXPECT_EQ(t.rows[2].cells[1].text, "keep");
  EXPECT_FALSE(has_blocking_merges(t));
}

TEST(TableGrid, RefusalsChangeNothing) {
  Table one = Table::with_size(entities::EntityId{1}, {0, 0}, 1, 1, 30.0, 8.0);
  const Table before = one;
  EXPECT_FALSE(apply_row_column_op(one, 0, 0, TableRowColumnOp::DeleteRow));
  EXPECT_FALSE(apply_row_column_op(one, 0, 0, TableRowColumnOp::DeleteColumn));
  EXPECT_FALSE(apply_row_column_op(one, 0, 0, TableRowColumnOp::UnmergeCells));
  EXPECT_EQ(one, before);

  // A 2 x 2 block in the data area blocks every insert and delete until it is dissolved.
  Table t = Table::with_size(entities::EntityId{1}, {0, 0}, 4, 3, 30.0, 8.0);
  t.rows[1].cells[1].col_span = 1;
  t.rows[1].cells[1].row_span = 1;
  for (auto op : {TableRowColumnOp::InsertRowAbove, TableRowColumnOp::DeleteRow, TableRowColumnOp::InsertColumnLeft,
                  TableRowColumnOp::DeleteColumn}) {
    EXPECT_FALSE(apply_row_column_op(t, 3, 0, op));
  }
  EXPECT_FALSE(apply_row_column_op(t, 3, 0, TableRowColumnOp::UnmergeCells));
  EXPECT_TRUE(apply_row_column_op(t, 2, 2, TableRowColumnOp::UnmergeCells));
  EXPECT_FALSE(has_blocking_merges(t));
  EXPECT_TRUE(apply_row_column_op(t, 3, 0, TableRowColumnOp::DeleteRow));
}

TEST(TableGrid, CellAtPoint) {
  // Two columns of 30 and three rows of 8 flowing down from (0, 0).
  Table t = Table::with_size(entities::EntityId{1}, {0, 0}, 3, 2, 30.0, 8.0);
  using Cell = std::optional<std::pair<std::size_t, std::size_t>>;
  struct Case {
    double x, y;
    Cell cell;
  };
  for (const Case& c : {Case{5, -3, Cell{{0, 0}}}, Case{45, -20, Cell{{2, 1}}}, Case{30, -8, Cell{{0, 0}}},
                        Case{61, -3, std::nullopt}, Case{5, 1, std::nullopt}}) {
    EXPECT_EQ(table_cell_at_point(t, c.x, c.y), c.cell) << c.x << "," << c.y;
  }
  // A merged block answers with its anchor.
  t.rows[1].cells[0].col_span = 1;
  t.rows[1].cells[0].row_span = 1;
  EXPECT_EQ(table_cell_at_point(t, 45, -20), (Cell{{1, 0}}));
  t.flow_up = true;
  EXPECT_EQ(table_cell_at_point(t, 5, 3), (Cell{{0, 0}}));

  const auto extent = table_handle_extent(t);
  ASSERT_TRUE(extent);
  EXPECT_EQ(extent->min, (entities::Point2{0, 0}));
  EXPECT_EQ(extent->max, (entities::Point2{60, 24}));
  EXPECT_FALSE(table_handle_extent(Table{}));
}

}  // namespace
}  // namespace orvo::cad::editing
