#pragma once
// Row and column edits of a table in the drawing (from the table context menu, the cell editor
// and the table handles), each one undo step.

#include <orvo/cad/editing/table_grid.hpp>
#include <orvo/cad/entities/entity_id.hpp>

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace orvo::ui::app {
class App;
}

namespace orvo::ui::app::handlers {

// The operation at cell (row, column) of table `id`; a refusal changes nothing and says so on the
// command line. True when the table changed.
bool apply_table_row_column(App& app, cad::entities::EntityId id, std::size_t row, std::size_t column,
                            cad::editing::TableRowColumnOp op);

// Opens the in-place editor on cell (row, column), or moves it there; nothing for a missing table
// or a cell beyond the table.
void open_table_cell_editor(App& app, cad::entities::EntityId id, std::size_t row, std::size_t column);

// The editor's finished text for cell (row, column): written back as one undo step "Edit table
// cell" when it changed, then the editor moves by `navigation`: 0 down, 1 up, 2 next cell (a row
// is appended after the last), 3 previous cell, anything else closes it.
void commit_table_cell_text(App& app, cad::entities::EntityId id, std::size_t row, std::size_t column,
                            std::string_view text, std::uint8_t navigation);

}  // namespace orvo::ui::app::handlers
