#include <orvo/ui/app/handlers/table_commands.hpp>

#include <orvo/cad/editing/table_cell_text.hpp>
#include <orvo/cad/entities/table.hpp>
#include <orvo/ui/app/app.hpp>
#include <orvo/ui/app/handlers/entity_commit.hpp>

#include <algorithm>
#include <cmath>
#include <string>

namespace orvo::ui::app::handlers {

bool apply_table_row_column(App& app, cad::entities::EntityId id, std::size_t row, std::size_t column,
                            cad::editing::TableRowColumnOp op) {
  namespace ent = cad::entities;
  const bool changed = commit(app, "Table row/column edit", [&](core::document::Document& doc, Commit& c) {
    const ent::Entity* e = doc.entity(id);
    const auto* table = e != nullptr ? ent::entity_cast<ent::Table>(*e) : nullptr;
    if (table == nullptr) return false;
    auto edited = std::make_unique<ent::Table>(*table);
    if (!cad::editing::apply_row_column_op(*edited, row, column, op)) return false;
    c.changed.push_back(std::move(edited));
    return true;
  });
  if (!changed) {
    app.command_line.push_history("Table: that row/column operation is not possible here.",
                                  command_line::HistoryKind::Notice);
  }
  return changed;
}

namespace {

namespace ent = cad::entities;

// The font file of the drawing's current text style: exact name first, then ignoring ASCII case.
std::string current_text_style_font(const core::document::Document& doc) {
  const auto* style = doc.text_styles.get(doc.text_styles.current);
  return style != nullptr ? style->font : std::string();
}

std::string paragraphs_as_lines(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'P') {
      out.push_back('\n');
      ++i;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

}  // namespace

void open_table_cell_editor(App& app, ent::EntityId id, std::size_t row, std::size_t column) {
  TableCellEditor ed;
  {
    auto docs = app.documents->read();
    const core::document::Document* doc = docs->active_document();
    const ent::Entity* e = doc != nullptr ? doc->entity(id) : nullptr;
    const auto* t = e != nullptr ? ent::entity_cast<ent::Table>(*e) : nullptr;
    if (t == nullptr) return;
    const std::size_t rows = t->rows.size(), columns = t->column_widths.size();
    if (columns == 0 || column > columns || row > rows) return;
    const ent::TableCell* cell =
        row < rows && column < t->rows[row].cells.size() ? &t->rows[row].cells[column] : nullptr;
    const std::size_t across = cell != nullptr ? static_cast<std::size_t>(std::max(cell->col_span, 0)) : 0;
    const std::size_t down = cell != nullptr ? static_cast<std::size_t>(std::max(cell->row_span, 0)) : 0;
    double w = 0.0, x0 = 0.0, y0 = 0.0, hm = 0.0;
    for (std::size_t j = 0; j < columns; ++j) {
      if (j < column) x0 += t->column_widths[j];
      if (j >= column && j <= std::min(column + across, columns - 1)) w += t->column_widths[j];
    }
    for (std::size_t i = 0; i < rows; ++i) {
      if (i < row) y0 += t->rows[i].height;
      if (i >= row && i <= std::min(row + down, rows - 1)) hm += t->rows[i].height;
    }
    const double m = std::min(t->cell_margin, 0.4 * w);
    if (cell != nullptr) {
      ed.text = paragraphs_as_lines(cad::editing::cell_editable_content(*cell));
      ed.text_height = cell->text_height;
      ed.alignment = cell->h_align == 0 || cell->h_align == 2 ? cell->h_align : 1;
      ed.attachment = static_cast<std::uint8_t>(1 + std::min<int>(cell->h_align, 2) + 3 * std::min<int>(cell->v_align, 2));
    }
    const auto anchor = t->cell_text_anchor(row, column);
    const double sign = t->flow_up ? 1.0 : -1.0;
    ed.anchor = {t->insertion.x + x0 + m, anchor ? anchor->point.y : t->insertion.y + sign * (y0 + hm / 2.0)};
    ed.reference_width = w - 2.0 * m;
  }
  if (!(std::isfinite(ed.text_height) && ed.text_height > 0.0)) ed.text_height = 2.5;
  if (!(std::isfinite(ed.reference_width) && ed.reference_width > 0.0)) ed.reference_width = 0.0;
  ed.open = true;
  ed.cell = TableCellRef{id, row, column};
  app.handlers.cell_editor = std::move(ed);
}

void commit_table_cell_text(App& app, ent::EntityId id, std::size_t row, std::size_t column, std::string_view text,
                            std::uint8_t navigation) {
  std::size_t rows = 0, columns = 0;
  commit(app, "Edit table cell", [&](core::document::Document& doc, Commit& c) {
    const ent::Entity* e = doc.entity(id);
    const auto* table = e != nullptr ? ent::entity_cast<ent::Table>(*e) : nullptr;
    if (table == nullptr) return false;
    rows = table->rows.size();
    columns = table->column_widths.size();
    auto edited = std::make_unique<ent::Table>(*table);
    if (!cad::editing::write_table_cell_text(*edited, row, column, text, current_text_style_font(doc))) return false;
    c.changed.push_back(std::move(edited));
    return true;
  });
  const auto close = [&] { app.handlers.cell_editor = TableCellEditor{}; };
  switch (navigation) {
    case 0: return row + 1 < rows ? open_table_cell_editor(app, id, row + 1, column) : close();
    case 1: return row > 0 ? open_table_cell_editor(app, id, row - 1, column) : close();
    case 2:
      if (column + 1 < columns) return open_table_cell_editor(app, id, row, column + 1);
      if (row + 1 < rows) return open_table_cell_editor(app, id, row + 1, 0);
      // Past the last cell a row is appended and editing goes on in its first cell.
      if (rows > 0 && commit(app, "Insert table row", [&](core::document::Document& doc, Commit& c) {
            const ent::Entity* e = doc.entity(id);
            const auto* table = e != nullptr ? ent::entity_cast<ent::Table>(*e) : nullptr;
            if (table == nullptr) return false;
            auto edited = std::make_unique<ent::Table>(*table);
            if (!cad::editing::insert_table_row(*edited, rows) || edited->rows.size() != rows + 1) return false;
            c.changed.push_back(std::move(edited));
            return true;
          })) {
        return open_table_cell_editor(app, id, rows, 0);
      }
      return close();
    case 3:
      if (column > 0) return open_table_cell_editor(app, id, row, column - 1);
      if (row > 0) return open_table_cell_editor(app, id, row - 1, columns > 0 ? columns - 1 : 0);
      return close();
    default: return close();
  }
}

}  // namespace orvo::ui::app::handlers
