#pragma once
// Row and column edits of a table in the drawing (from the table context menu, the cell editor
// and the table handles), each one undo step.

#include <orvo/cad/editing/table_grid.hpp>
#include <orvo/cad/entities/entity_id.hpp>

#include <cstddef>

namespace orvo::ui::app {
class App;
}

namespace orvo::ui::app::handlers {

// The operation at cell (row, column) of table `id`; a refusal changes nothing and says so on the
// command line. True when the table changed.
bool apply_table_row_column(App& app, cad::entities::EntityId id, std::size_t row, std::size_t column,
                            cad::editing::TableRowColumnOp op);

}  // namespace orvo::ui::app::handlers
