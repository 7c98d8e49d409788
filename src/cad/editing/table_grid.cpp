#include <orvo/cad/editing/table_grid.hpp>

#include <algorithm>

namespace orvo::cad::editing {

namespace {

using entities::Table;
using entities::TableCell;
using entities::TableRow;

TableCell default_cell() {
  TableCell c;
  c.text_height = 4.5;
  c.h_align = 1;
  c.v_align = 0;
  return c;
}

// A new cell with the template's look and nothing else of it.
TableCell styled_like(const TableCell& t) {
  TableCell c = default_cell();
  c.text_height = t.text_height;
  c.rotation = t.rotation;
  c.background = t.background;
  c.text_color = t.text_color;
  c.h_align = t.h_align;
  c.v_align = t.v_align;
  return c;
}

std::ptrdiff_t at_index(std::size_t i) { return static_cast<std::ptrdiff_t>(i); }

bool is_title_row(const TableRow& r) { return !r.cells.empty() && r.cells.front().col_span > 0; }

// Full-width merged rows keep spanning the table when the column count changes.
void respan_title_rows(Table& t) {
  const std::int32_t span = std::max<std::int32_t>(static_cast<std::int32_t>(t.column_widths.size()) - 1, 0);
  for (TableRow& r : t.rows) {
    if (!r.cells.empty() && r.cells.front().col_span > 0) r.cells.front().col_span = span;
  }
}

}  // namespace

bool has_blocking_merges(const Table& t) {
  const std::size_t columns = t.column_widths.size();
  for (const TableRow& r : t.rows) {
    for (std::size_t j = 0; j < r.cells.size(); ++j) {
      const TableCell& c = r.cells[j];
      if (c.col_span <= 0 && c.row_span <= 0) continue;
      const bool title = j == 0 && columns > 0 && c.row_span == 0 && c.col_span >= 0 &&
                         static_cast<std::size_t>(c.col_span) + 1 == columns;
      if (!title) return true;
    }
  }
  return false;
}

bool insert_table_row(Table& t, std::size_t at) {
  if (has_blocking_merges(t)) return false;
  const std::size_t rows = t.rows.size(), columns = t.column_widths.size();
  const std::size_t pos = std::min(at, rows);
  const TableRow* tmpl = at < rows ? &t.rows[at] : (rows > 0 ? &t.rows.back() : nullptr);
  TableRow row;
  row.height = tmpl != nullptr && tmpl->height > 0 ? tmpl->height : 5.0;
  const bool copy_style = tmpl != nullptr && tmpl->cells.size() == columns;
  for (std::size_t j = 0; j < columns; ++j) row.cells.push_back(copy_style ? styled_like(tmpl->cells[j]) : default_cell());
  const double height = row.height;
  t.rows.insert(t.rows.begin() + at_index(pos), std::move(row));
  if (t.row_heights.size() == rows) t.row_heights.insert(t.row_heights.begin() + at_index(pos), height);
  return true;
}

bool delete_table_row(Table& t, std::size_t at) {
  const std::size_t rows = t.rows.size();
  if (rows < 2 || at >= rows || has_blocking_merges(t)) return false;
  t.rows.erase(t.rows.begin() + at_index(at));
  if (t.row_heights.size() == rows) t.row_heights.erase(t.row_heights.begin() + at_index(at));
  return true;
}

bool insert_table_column(Table& t, std::size_t at) {
  if (has_blocking_merges(t)) return false;
  const std::size_t columns = t.column_widths.size();
  const std::size_t m = std::min(at, columns);
  const double width = at < columns ? t.column_widths[at] : (m > 0 ? t.column_widths[m - 1] : 25.0);
  t.column_widths.insert(t.column_widths.begin() + at_index(m), width);
  for (TableRow& r : t.rows) {
    const std::size_t n = r.cells.size();
    const TableCell* tmpl = m < n ? &r.cells[m] : (m > 0 && m - 1 < n ? &r.cells[m - 1] : nullptr);
    TableCell cell = tmpl != nullptr ? styled_like(*tmpl) : default_cell();
    // A title row keeps its anchor first, so it goes on spanning the table with its text.
    const std::size_t pos = is_title_row(r) ? std::max<std::size_t>(std::min(m, n), 1) : std::min(m, n);
    r.cells.insert(r.cells.begin() + at_index(pos), std::move(cell));
  }
  respan_title_rows(t);
  return true;
}

bool delete_table_column(Table& t, std::size_t at) {
  const std::size_t columns = t.column_widths.size();
  if (columns < 2 || at >= columns || has_blocking_merges(t)) return false;
  t.column_widths.erase(t.column_widths.begin() + at_index(at));
  for (TableRow& r : t.rows) {
    // Taking the first column out of a title row drops a covered cell, not the anchor and its text.
    const std::size_t pos = at == 0 && is_title_row(r) && r.cells.size() > 1 ? 1 : at;
    if (r.cells.size() > pos) r.cells.erase(r.cells.begin() + at_index(pos));
  }
  respan_title_rows(t);
  return true;
}

bool unmerge_cell_at(std::vector<TableRow>& rows, std::size_t row, std::size_t column) {
  for (std::size_t i = 0; i <= row && i < rows.size(); ++i) {
    for (std::size_t j = 0; j < rows[i].cells.size(); ++j) {
      TableCell& c = rows[i].cells[j];
      if (c.col_span <= 0 && c.row_span <= 0) continue;
      const std::size_t across = static_cast<std::size_t>(std::max(c.col_span, 0));
      const std::size_t down = static_cast<std::size_t>(std::max(c.row_span, 0));
      if (j <= column && column <= j + across && i + down >= row) {
        c.col_span = 0;
        c.row_span = 0;
        return true;
      }
    }
  }
  return false;
}

std::optional<std::pair<std::size_t, std::size_t>> table_cell_at_point(const Table& t, double x, double y) {
  std::optional<std::size_t> col, row;
  double x0 = t.insertion.x;
  for (std::size_t j = 0; j < t.column_widths.size(); ++j) {
    if (x >= x0 && x <= x0 + t.column_widths[j]) {
      col = j;
      break;
    }
    x0 += t.column_widths[j];
  }
  if (!col) return std::nullopt;
  double y0 = t.insertion.y;
  for (std::size_t i = 0; i < t.rows.size(); ++i) {
    const double h = t.rows[i].height;
    const double lo = t.flow_up ? y0 : y0 - h, hi = t.flow_up ? y0 + h : y0;
    if (y >= lo && y <= hi) {
      row = i;
      break;
    }
    y0 = t.flow_up ? y0 + h : y0 - h;
  }
  if (!row) return std::nullopt;
  for (std::size_t k = 0; k <= *row; ++k) {
    const auto& cells = t.rows[k].cells;
    for (std::size_t l = 0; l < cells.size(); ++l) {
      const TableCell& c = cells[l];
      if (c.col_span == 0 && c.row_span == 0) continue;
      const std::size_t across = static_cast<std::size_t>(std::max(c.col_span, 0));
      const std::size_t down = static_cast<std::size_t>(std::max(c.row_span, 0));
      if (l <= *col && *col <= l + across && k + down >= *row) return std::pair{k, l};
    }
  }
  return std::pair{*row, *col};
}

std::optional<entities::Bounds2D> table_handle_extent(const Table& t) {
  const std::size_t rows = t.rows.size(), columns = t.column_widths.size();
  if (rows == 0 || columns == 0) return std::nullopt;
  const double s = t.flow_up ? 1.0 : -1.0;
  const double x0 = t.insertion.x, y0 = t.insertion.y;
  double before_last_col = 0.0, before_last_row = 0.0;
  for (std::size_t j = 0; j + 1 < columns; ++j) before_last_col += t.column_widths[j];
  for (std::size_t i = 0; i + 1 < rows; ++i) before_last_row += t.rows[i].height;
  entities::Bounds2D b = entities::Bounds2D::empty();
  // First cell, then last cell.
  b.add(entities::Point2{x0, y0});
  b.add(entities::Point2{x0 + t.column_widths[0], y0 + s * t.rows[0].height});
  b.add(entities::Point2{x0 + before_last_col, y0 + s * before_last_row});
  b.add(entities::Point2{x0 + before_last_col + t.column_widths[columns - 1],
                         y0 + s * (before_last_row + t.rows[rows - 1].height)});
  return b;
}

bool apply_row_column_op(Table& t, std::size_t row, std::size_t column, TableRowColumnOp op) {
  switch (op) {
    case TableRowColumnOp::InsertRowAbove: return insert_table_row(t, row);
    case TableRowColumnOp::InsertRowBelow: return insert_table_row(t, row + 1);
    case TableRowColumnOp::DeleteRow: return delete_table_row(t, row);
    case TableRowColumnOp::InsertColumnLeft: return insert_table_column(t, column);
    case TableRowColumnOp::InsertColumnRight: return insert_table_column(t, column + 1);
    case TableRowColumnOp::DeleteColumn: return delete_table_column(t, column);
    case TableRowColumnOp::UnmergeCells: return unmerge_cell_at(t.rows, row, column);
  }
  return false;
}

}  // namespace orvo::cad::editing
