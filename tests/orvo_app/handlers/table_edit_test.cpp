// Table row and column edits through the handler: one undo step each; a refusal says so.

#include <orvo/ui/app/app.hpp>
#include <orvo/ui/app/handlers/command.hpp>
#include <orvo/ui/app/handlers/table_commands.hpp>

#include <orvo/cad/entities/table.hpp>

#include <gtest/gtest.h>

namespace orvo::ui::app::handlers {
namespace {

namespace ent = cad::entities;
using cad::editing::TableRowColumnOp;

struct TableDrawing {
  App app{AppInit{nullptr, false}};
  ent::EntityId id;
  TableDrawing() {
    auto docs = app.documents->write();
    core::document::Document& doc = docs->new_drawing();
    id = doc.next_entity_id();
    doc.add_entity(std::make_unique<ent::Table>(ent::Table::with_size(id, {0, 0}, 3, 2, 30.0, 8.0)));
  }
  std::size_t rows() const {
    auto docs = app.documents->read();
    return ent::entity_cast<ent::Table>(*docs->active_document()->entity(id))->rows.size();
  }
  void typed(const char* line) {
    app.command_line.input = line;
    app.command_line.submit();
    drain_command_events(app);
  }
};

TEST(TableEdit, RowEditIsOneUndoStep) {
  TableDrawing d;
  ASSERT_TRUE(apply_table_row_column(d.app, d.id, 1, 0, TableRowColumnOp::InsertRowBelow));
  EXPECT_EQ(d.rows(), 4u);
  EXPECT_TRUE(d.app.has_unsaved);
  d.typed("UNDO");
  EXPECT_EQ(d.rows(), 3u);
  EXPECT_EQ(d.app.command_line.history.back().text, "Undo: Table row/column edit");
  d.typed("REDO");
  EXPECT_EQ(d.rows(), 4u);
}

TEST(TableEdit, RefusalIsANotice) {
  TableDrawing d;
  EXPECT_FALSE(apply_table_row_column(d.app, d.id, 0, 0, TableRowColumnOp::UnmergeCells));
  EXPECT_FALSE(apply_table_row_column(d.app, ent::EntityId{999}, 0, 0, TableRowColumnOp::DeleteRow));
  EXPECT_EQ(d.app.command_line.history.back().text, "Table: that row/column operation is not possible here.");
  EXPECT_EQ(d.app.command_line.history.back().kind, command_line::HistoryKind::Notice);
  EXPECT_EQ(d.rows(), 3u);
}

}  // namespace
}  // namespace orvo::ui::app::handlers
