#include <orvo/ui/app/handlers/table_commands.hpp>

#include <orvo/cad/entities/table.hpp>
#include <orvo/ui/app/app.hpp>
#include <orvo/ui/app/handlers/entity_commit.hpp>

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

}  // namespace orvo::ui::app::handlers
