#pragma once
// Row and column edits of a table's grid: insert and delete rows and columns, dissolve a merged
// block. Every edit refuses (returns false, changes nothing) while a merge other than a
// full-width title row would be torn apart.

#include <orvo/cad/entities/table.hpp>

#include <cstddef>
#include <cstdint>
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

// The operation at cell (row, column); true when the grid changed.
bool apply_row_column_op(entities::Table& t, std::size_t row, std::size_t column, TableRowColumnOp op);

}  // namespace orvo::cad::editing
