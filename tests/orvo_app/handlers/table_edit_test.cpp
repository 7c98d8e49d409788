// Table row and column edits through the handler: one undo step each; a refusal says so.

#include <orvo/ui/app/app.hpp>
#include <orvo/ui/app/handlers/command.hpp>
#include <orvo/ui/app/handlers/table_commands.hpp>

#include <orvo/cad/editing/table_cell_text.hpp>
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

namespace orvo::ui::app::handlers {
namespace {

const ent::Table& table_of(const App& app, ent::EntityId id) {
  auto docs = app.documents->read();
  return *ent::entity_cast<ent::Table>(*docs->active_document()->entity(id));
}

std::string last_notice(const App& app) { return app.command_line.history.back().text; }

TEST(TableCellText, FormulasWrappersAndPlainText) {
  TableDrawing d;
  commit_table_cell_text(d.app, d.id, 0, 0, "  =1+2", 255);
  ent::TableCell c = table_of(d.app, d.id).rows[0].cells[0];
  EXPECT_EQ(c.formula, "=1+2");
  EXPECT_FALSE(c.number_format);
  commit_table_cell_text(d.app, d.id, 1, 0, "{\\fArial|b1;=SUM(A1:A1)}", 255);
  c = table_of(d.app, d.id).rows[1].cells[0];
  EXPECT_EQ(c.formula, "=SUM(A1:A1)");
  ASSERT_TRUE(c.number_format);
  EXPECT_EQ(c.number_format->first, "{\\fArial|b1;");
  EXPECT_EQ(c.number_format->second, "}");
  EXPECT_EQ(cad::editing::cell_editable_content(c), "{\\fArial|b1;=SUM(A1:A1)}");
  commit_table_cell_text(d.app, d.id, 0, 1, "Door", 255);
  c = table_of(d.app, d.id).rows[0].cells[1];
  EXPECT_EQ(c.text, "Door");
  EXPECT_FALSE(c.formula);

  for (const auto& [text, wrapped] : std::vector<std::pair<std::string, bool>>{
           {"{\\fArial|b1;=SUM(A1:A3)}", true}, {"{=SUM(A1:A3)}", false}, {"{\\fA;x}{y}", false}, {"{\\fA=1}", false}}) {
    EXPECT_EQ(cad::editing::has_format_wrapper(text), wrapped) << text;
  }
}

TEST(TableCellText, SameTextRecordsNothingAndRowsGrowOnly) {
  TableDrawing d;
  commit_table_cell_text(d.app, d.id, 0, 0, "a\\Pb\\Pc", 255);  // three lines at height 4.5, margin 1.5
  EXPECT_NEAR(table_of(d.app, d.id).rows[0].height, 24.0, 1e-9);
  commit_table_cell_text(d.app, d.id, 0, 0, "x", 255);
  EXPECT_NEAR(table_of(d.app, d.id).rows[0].height, 24.0, 1e-9);
  d.typed("UNDO");
  EXPECT_EQ(last_notice(d.app), "Undo: Edit table cell");
  commit_table_cell_text(d.app, d.id, 0, 0, "a\\Pb\\Pc", 255);  // the same again: no step
  d.typed("UNDO");
  EXPECT_EQ(table_of(d.app, d.id).rows[0].cells[0].text, "");
}

TEST(TableCellText, NavigationMovesTheEditorAndAppendsARow) {
  TableDrawing d;  // 3 rows, 2 columns
  commit_table_cell_text(d.app, d.id, 2, 1, "last", 2);
  EXPECT_EQ(table_of(d.app, d.id).rows.size(), 4u);
  ASSERT_TRUE(d.app.handlers.cell_editor.open);
  EXPECT_EQ(d.app.handlers.cell_editor.cell, (TableCellRef{d.id, 3, 0}));
  d.typed("UNDO");
  EXPECT_EQ(last_notice(d.app), "Undo: Insert table row");
  commit_table_cell_text(d.app, d.id, 1, 0, "", 3);
  EXPECT_EQ(d.app.handlers.cell_editor.cell, (TableCellRef{d.id, 0, 1}));
  commit_table_cell_text(d.app, d.id, 0, 0, "", 3);
  EXPECT_FALSE(d.app.handlers.cell_editor.open);
  commit_table_cell_text(d.app, d.id, 0, 0, "", 0);
  EXPECT_EQ(d.app.handlers.cell_editor.cell, (TableCellRef{d.id, 1, 0}));
}

TEST(TableCellText, EditorOnAMergedCellAndAlignment) {
  App app{AppInit{nullptr, false}};
  ent::EntityId id;
  {
    auto docs = app.documents->write();
    auto& doc = docs->new_drawing();
    id = doc.next_entity_id();
    auto t = ent::Table::with_size(id, {10, 0}, 2, 3, 25.0, 8.0);
    t.rows[0].cells[0].col_span = 2;
    t.rows[1].cells[0].h_align = 2;
    t.rows[1].cells[0].v_align = 1;
    t.rows[1].cells[0].text = "one\\Ptwo";
    doc.add_entity(std::make_unique<ent::Table>(std::move(t)));
  }
  open_table_cell_editor(app, id, 0, 0);
  const TableCellEditor& ed = app.handlers.cell_editor;
  ASSERT_TRUE(ed.open);
  EXPECT_DOUBLE_EQ(ed.reference_width, 72.0);
  EXPECT_DOUBLE_EQ(ed.anchor.x, 11.5);
  open_table_cell_editor(app, id, 1, 0);
  EXPECT_EQ(ed.attachment, 6);
  EXPECT_EQ(ed.alignment, 2);
  EXPECT_EQ(ed.text, "one\ntwo");
  open_table_cell_editor(app, id, 1, 4);  // beyond the columns: left where it was
  EXPECT_EQ(ed.cell, (TableCellRef{id, 1, 0}));
}

}  // namespace
}  // namespace orvo::ui::app::handlers
