// The table cell editor on the canvas: a field over the cell, recomputed every frame; Enter, Tab
// and their Shift forms write the text back and move on, Escape drops it, a click well outside
// writes it back and closes.

#include <orvo/ui/app/gui/app_update.hpp>

#include <orvo/cad/entities/table.hpp>
#include <orvo/ui/app/handlers/table_commands.hpp>
#include <orvo/ui/viewport/paint/screen_projection.hpp>

#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace orvo::ui::app {
namespace {

namespace ent = cad::entities;

// Navigation codes handed to the write-back.
constexpr std::uint8_t kDown = 0, kUp = 1, kNext = 2, kPrevious = 3, kNone = 255;

void close_editor(App& app) {
  app.handlers.cell_editor = handlers::TableCellEditor{};
  app.cell_editor_shown.reset();
}

}  // namespace

std::optional<std::array<kit::Vec2, 2>> table_cell_world_rect(const ent::Table& t, std::size_t row, std::size_t column) {
  const std::size_t rows = t.rows.size(), columns = t.column_widths.size();
  if (row >= rows || column >= columns) return std::nullopt;
  const ent::TableCell* cell = column < t.rows[row].cells.size() ? &t.rows[row].cells[column] : nullptr;
  // A merged cell covers its span.
  const std::size_t across = cell != nullptr ? static_cast<std::size_t>(std::max(cell->col_span, 0)) : 0;
  const std::size_t down = cell != nullptr ? static_cast<std::size_t>(std::max(cell->row_span, 0)) : 0;
  double x0 = 0.0, w = 0.0, y0 = 0.0, h = 0.0;
  for (std::size_t j = 0; j < columns; ++j) {
    if (j < column) x0 += t.column_widths[j];
    if (j >= column && j <= std::min(column + across, columns - 1)) w += t.column_widths[j];
  }
  for (std::size_t i = 0; i < rows; ++i) {
    if (i < row) y0 += t.rows[i].height;
    if (i >= row && i <= std::min(row + down, rows - 1)) h += t.rows[i].height;
  }
  const double sign = t.flow_up ? 1.0 : -1.0;
  const kit::Vec2 a{t.insertion.x + x0, t.insertion.y + sign * y0};
  const kit::Vec2 b{t.insertion.x + x0 + w, t.insertion.y + sign * (y0 + h)};
  if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y)) return std::nullopt;
  return std::array{a, b};
}

kit::Vec2f table_cell_field_size(kit::Vec2f cell_screen_size, int& rows) {
  const kit::Vec2f size{std::max(cell_screen_size.x, 56.0f), std::max(cell_screen_size.y, 22.0f)};
  rows = std::max(1, static_cast<int>(std::floor(size.y / 16.0f)));
  return size;
}

void table_cell_editor_step(App& app, gui::Context& ctx) {
  handlers::TableCellEditor& ed = app.handlers.cell_editor;
  if (!ed.open) {
    app.cell_editor_shown.reset();
    return;
  }
  if (!app.viewport.rect) return;
  const core::paint::RectF pane = viewport::active_rect(app.viewport, *app.viewport.rect);
  const kit::Vec2f centre{(pane.min.x + pane.max.x) * 0.5f, (pane.min.y + pane.max.y) * 0.5f};
  // 1. The cell, on screen; a table or cell that is gone closes the editor without a word.
  std::optional<std::array<kit::Vec2, 2>> world;
  {
    const auto docs = app.documents->read();
    const core::document::Document* doc = docs->active_document();
    const ent::Entity* e = doc != nullptr ? doc->entity(ed.cell.table) : nullptr;
    const auto* t = e != nullptr ? ent::entity_cast<ent::Table>(*e) : nullptr;
    if (t != nullptr) world = table_cell_world_rect(*t, ed.cell.row, ed.cell.column);
  }
  if (!world) {
    close_editor(app);
    return;
  }
  const kit::Vec2f a = viewport::paint::project_narrowed(app.viewport.view, (*world)[0], centre);
  const kit::Vec2f b = viewport::paint::project_narrowed(app.viewport.view, (*world)[1], centre);
  const kit::Vec2f lo{std::min(a.x, b.x), std::min(a.y, b.y)};
  const kit::Vec2f hi{std::max(a.x, b.x), std::max(a.y, b.y)};
  if (!std::isfinite(lo.x) || !std::isfinite(lo.y) || !std::isfinite(hi.x) || !std::isfinite(hi.y)) {
    close_editor(app);
    return;
  }
  const bool opening = app.cell_editor_shown != ed.cell;
  app.cell_editor_shown = ed.cell;

  // 2. Keys, taken before the field sees them: Ctrl+Enter does nothing, then one navigation key.
  gui::Input& in = ctx.input;
  (void)in.consume_key(gui::Key::Enter, gui::Mods::Ctrl);
  std::uint8_t navigation = kNone;
  if (in.consume_key(gui::Key::Enter, gui::Mods::Shift)) {
    navigation = kUp;
  } else if (in.consume_key(gui::Key::Enter, gui::Mods::None)) {
    navigation = kDown;
  } else if (in.consume_key(gui::Key::Tab, gui::Mods::Shift)) {
    navigation = kPrevious;
  } else if (in.consume_key(gui::Key::Tab, gui::Mods::None)) {
    navigation = kNext;
  }
  const bool escape = in.consume_key(gui::Key::Escape, gui::Mods::None);

  // 3. The field over the cell.
  int rows = 1;
  const kit::Vec2f size = table_cell_field_size(hi - lo, rows);
  const handlers::TableCellRef cell = ed.cell;
  ImGui::SetNextWindowPos(ImVec2(lo.x, lo.y));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
  ImVec2 field_min(lo.x, lo.y), field_max(lo.x + size.x, lo.y + size.y);
  if (ImGui::Begin("##table_cell_editor", nullptr,
                   ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings |
                       ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoFocusOnAppearing)) {
    ImGui::PushID("table_cell_editor");
    ImGui::PushID(static_cast<int>(cell.table.value));
    ImGui::PushID(static_cast<int>(cell.row));
    ImGui::PushID(static_cast<int>(cell.column));
    if (opening) ImGui::SetKeyboardFocusHere();
    ImGui::InputTextMultiline("##cell_text", &ed.text, ImVec2(size.x, size.y));
    field_min = ImGui::GetItemRectMin();
    field_max = ImGui::GetItemRectMax();
    ImGui::PopID();
    ImGui::PopID();
    ImGui::PopID();
    ImGui::PopID();
  }
  ImGui::End();
  ImGui::PopStyleVar(2);
  (void)rows;  // the field's height already holds that many lines

  // 4. What the frame decided.
  if (escape) {
    close_editor(app);
    ImGui::ClearActiveID();
    return;
  }
  if (navigation == kNone) {
    const ImGuiIO& io = ImGui::GetIO();
    const ImVec2 m = io.MouseClickedPos[0];
    const bool outside = !opening && io.MouseClicked[0] && !ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId) &&
                         (m.x < field_min.x - 6 || m.y < field_min.y - 6 || m.x > field_max.x + 6 || m.y > field_max.y + 6);
    if (!outside) return;
  }
  std::string text = std::move(ed.text);
  ed.text.clear();
  ImGui::ClearActiveID();
  app.cell_editor_shown.reset();
  app.handlers.cell_editor.open = false;
  handlers::commit_table_cell_text(app, cell.table, cell.row, cell.column, text, navigation);
}

}  // namespace orvo::ui::app
