#pragma once
// Row and column edits of a table's grid: insert and delete rows and columns, dissolve a merged
// block. Every edit refuses (returns false, changes nothing) while a merge other than a
// full-width title row would be torn apart.

#include <orvo/cad/entities/table.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace orvo::cad::editing {

// In the order of the table context menu.
enum class TableRowColumnOp : std::uint8_t {
  InsertRowAbove = 0, InsertRowBelow = 1, DeleteRow = 2, InsertColumnLeft = 3, InsertColumnRight = 4,
  DeleteColumn = 5, UnmergeCells = 6,
};

bool has_blocking_merges(const entities::Table& t);
bool insert_table_row(entities::Table& t, std::size_t at);
bool delete_table_row(entities::Table& t, std::size_t at);
bool insert_table_column(entities::Table& t, std::size_t at);
bool delete_table_column(entities::Table& t, std::size_t at);
// Dissolves the merged block covering (row, column); false when none covers it.
bool unmerge_cell_at(std::vector<entities::TableRow>& rows, std::size_t row, std::size_t column);

// The cell under (x, y) in table space (no rotation), as (row, column), mapped to the anchor of
// the merged block covering it. Borders belong to the left column and the upper row (flowing
// down). None outside the table.
std::optional<std::pair<std::size_t, std::size_t>> table_cell_at_point(const entities::Table& t, double x, double y);

// The corners of the table's extent (its first and last cells together) where the two table
// handles sit beside: the minimum corner for rows, the maximum one for columns. None without rows
// or columns.
std::optional<entities::Bounds2D> table_handle_extent(const entities::Table& t);

// The operation at cell (row, column); true when the grid changed.
bool apply_row_column_op(entities::Table& t, std::size_t row, std::size_t column, TableRowColumnOp op);

}  // namespace orvo::cad::editing
