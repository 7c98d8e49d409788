// The table cell editor on the canvas: opened by a double-click on a cell, laid over it, moving
// on with Tab and dropping the text with Escape.

#include "headless_app.hpp"

#include <orvo/cad/entities/table.hpp>
#include <orvo/ui/app/handlers/table_commands.hpp>

#include <gtest/gtest.h>

#include <imgui.h>
#include <imgui_internal.h>

namespace orvo::ui::app::test {
namespace {

using gui::Key;
namespace ent = cad::entities;

TEST(TableCellField, SizeAndRows) {
  struct Case {
    kit::Vec2f cell, size;
    int rows;
  };
  const Case cases[] = {{{30, 10}, {56, 22}, 1}, {{100, 40}, {100, 40}, 2}, {{100, 15}, {100, 22}, 1}};
  for (const Case& c : cases) {
    int rows = 0;
    const kit::Vec2f size = table_cell_field_size(c.cell, rows);
    EXPECT_FLOAT_EQ(size.x, c.size.x);
    EXPECT_FLOAT_EQ(size.y, c.size.y);
    EXPECT_EQ(rows, c.rows);
  }
}

TEST(TableCellEditor, DoubleClickOpensOverTheCellTabMovesOnEscapeDrops) {
  HeadlessApp h;
  h.start();
  ent::EntityId id{};
  {
    auto docs = h.app().documents->write();
    auto& d = *docs->active_document();
    d.view.center = {30, -12};
    d.view.zoom = 4.0f;
    id = d.next_entity_id();
    d.add_entity(std::make_unique<ent::Table>(ent::Table::with_size(id, {0, 0}, 3, 2, 30.0, 8.0)));
  }
  h.frame(2);
  const auto area = *h.app().viewport.rect;
  const kit::Vec2f c{(area.min.x + area.max.x) * 0.5f, (area.min.y + area.max.y) * 0.5f};
  // Cell (1, 0) spans x 0..30, y -8..-16: on screen 120 x 32 points left of the centre.
  const kit::Vec2f in_cell = c + kit::Vec2f{-60, 0};
  h.click(in_cell);
  h.click(in_cell);
  ASSERT_TRUE(h.app().handlers.cell_editor.open);
  EXPECT_EQ(h.app().handlers.cell_editor.cell, (handlers::TableCellRef{id, 1, 0}));
  h.frame();
  const ImGuiWindow* field = ImGui::FindWindowByName("##table_cell_editor");
  ASSERT_NE(field, nullptr);
  EXPECT_NEAR(field->Pos.x, c.x - 120.0f, 1.0f);
  EXPECT_NEAR(field->Pos.y, c.y - 16.0f, 1.0f);

  h.type("abc");
  h.frame(2);
  h.key(Key::Tab);
  h.frame(2);
  {
    const auto docs = h.app().documents->read();
    const auto* t = ent::entity_cast<ent::Table>(*docs->active_document()->entity(id));
    EXPECT_EQ(t->rows[1].cells[0].text, "abc");
  }
  ASSERT_TRUE(h.app().handlers.cell_editor.open);
  EXPECT_EQ(h.app().handlers.cell_editor.cell, (handlers::TableCellRef{id, 1, 1}));

  h.type("lost");
  h.frame(2);
  h.key(Key::Escape);
  h.frame(2);
  EXPECT_FALSE(h.app().handlers.cell_editor.open);
  const auto docs = h.app().documents->read();
  const auto* t = ent::entity_cast<ent::Table>(*docs->active_document()->entity(id));
  EXPECT_EQ(t->rows[1].cells[1].text, "");
}

TEST(TableCellEditor, ClosesWhenTheTableIsErased) {
  HeadlessApp h;
  h.start();
  ent::EntityId id{};
  {
    auto docs = h.app().documents->write();
    auto& d = *docs->active_document();
    id = d.next_entity_id();
    d.add_entity(std::make_unique<ent::Table>(ent::Table::with_size(id, {0, 0}, 2, 2, 30.0, 8.0)));
  }
  handlers::open_table_cell_editor(h.app(), id, 0, 0);
  h.frame(2);
  ASSERT_TRUE(h.app().handlers.cell_editor.open);
  {
    auto docs = h.app().documents->write();
    (void)docs->active_document()->remove_entity(id);
  }
  h.frame(2);
  EXPECT_FALSE(h.app().handlers.cell_editor.open);
}

}  // namespace
}  // namespace orvo::ui::app::test
