#include <orvo/cad/editing/table_cell_text.hpp>

#include <orvo/cad/mtext_layout.hpp>
#include <orvo/cad/text_utils.hpp>

#include <kit/text/utf8.hpp>

#include <algorithm>
#include <cmath>

namespace orvo::cad::editing {

namespace {

using entities::Table;
using entities::TableCell;

const TableCell* cell_at(const Table& t, std::size_t row, std::size_t column) {
  if (row >= t.rows.size() || column >= t.rows[row].cells.size()) return nullptr;
  return &t.rows[row].cells[column];
}

double cell_text_height(const TableCell& c) { return c.text_height > 0.0 ? c.text_height : 2.5; }

}  // namespace

std::string cell_editable_content(const TableCell& cell) {
  if (!cell.formula) return cell.text;
  if (!cell.number_format) return *cell.formula;
  return cell.number_format->first + *cell.formula + cell.number_format->second;
}

bool has_format_wrapper(std::string_view s) {
  if (s.size() < 3 || s.front() != '{' || s.back() != '}' || s[1] != '\\') return false;
  if (s.find(';') == std::string_view::npos) return false;
  int depth = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '{') ++depth;
    if (s[i] == '}') --depth;
    if (depth == 0) return i + 1 == s.size();
  }
  return false;
}

std::optional<entities::MText> table_cell_mtext(const Table& t, std::size_t row, std::size_t column,
                                                std::string_view font) {
  const TableCell* c = cell_at(t, row, column);
  if (c == nullptr) return std::nullopt;
  const auto anchor = t.cell_text_anchor(row, column);
  if (!anchor) return std::nullopt;
  const std::size_t columns = t.column_widths.size();
  const std::size_t last = std::min(column + static_cast<std::size_t>(std::max(c->col_span, 0)), columns - 1);
  double w = 0.0;
  for (std::size_t j = column; j <= last; ++j) w += t.column_widths[j];
  entities::MText m(entities::EntityId{}, anchor->point, cell_text_height(*c), c->text);
  m.style = "STANDARD";
  m.font = std::string(font);
  m.width = std::max(w - 2.0 * std::min(t.cell_margin, 0.4 * w), 0.0);
  m.rotation = c->rotation;
  m.attachment = static_cast<std::uint8_t>(1 + std::min<int>(anchor->h_align, 2) + 3 * std::min<int>(anchor->v_align, 2));
  return m;
}

std::size_t table_cell_line_count(const Table& t, std::size_t row, std::size_t column, std::string_view font) {
  const auto m = table_cell_mtext(t, row, column, font);
  if (!m) return 1;
  if (kit::utf8::trim(text_utils::strip_mtext_codes(m->content)).empty()) return 1;
  return std::max<std::size_t>(mtext_lines(*m).size(), 1);
}

bool write_table_cell_text(Table& t, std::size_t row, std::size_t column, std::string_view s, std::string_view font) {
  const TableCell* existing = cell_at(t, row, column);
  if (existing == nullptr || cell_editable_content(*existing) == s) return false;
  TableCell& cell = t.rows[row].cells[column];
  const std::string plain = text_utils::strip_mtext_codes(s);
  const std::string_view p = kit::utf8::trim_start(plain);
  if (!p.empty() && p.front() == '=') {
    cell.formula = std::string(p);
    if (has_format_wrapper(s)) {
      cell.number_format = std::pair{std::string(s.substr(0, s.find(';') + 1)), std::string("}")};
    } else {
      cell.number_format.reset();
    }
  } else {
    cell.formula.reset();
    cell.number_format.reset();
    cell.text = std::string(s);
  }
  t.recalculate_formulas();
  // Rows grow to fit the lines of their cells; they never shrink here.
  for (std::size_t i = 0; i < t.rows.size(); ++i) {
    double needed = 0.0;
    for (std::size_t j = 0; j < t.rows[i].cells.size(); ++j) {
      const TableCell& c = t.rows[i].cells[j];
      if (c.row_span > 0) continue;
      const double h = cell_text_height(c);
      const double lines = static_cast<double>(table_cell_line_count(t, i, j, font));
      const double need = (lines - 1.0) * h * 1.6666666666666667 + (h * 4.0 / 3.0 + 2.0 * t.cell_margin);
      if (std::isfinite(need)) needed = std::max(needed, need);
    }
    if (needed > t.rows[i].height) {
      t.rows[i].height = needed;
      if (t.row_heights.size() == t.rows.size()) t.row_heights[i] = needed;
    }
  }
  return true;
}

}  // namespace orvo::cad::editing
