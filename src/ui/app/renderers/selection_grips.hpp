#pragma once
// The grip layer of a pane: the grips of every selected entity while the selection is within the
// grip limit, and for a selected table cell its frame with spreadsheet-like header strips
// (column letters, row numbers) around the table.

#include <orvo/ui/app/renderers/grip_rendering.hpp>

#include <orvo/cad/entities/table.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace orvo::core::document {
class Document;
}

namespace orvo::ui::app::renderers {

struct TableCellSelection {
  cad::entities::EntityId table;
  std::size_t row = 0, column = 0;
};

struct CellRect {
  double x_min = 0, y_min = 0, x_max = 0, y_max = 0;
  bool operator==(const CellRect&) const = default;
};

// A cell's rectangle with its merge spans, in the table's own frame (rotation not applied); an
// index one past the last column or row gives a zero-wide rectangle at that edge.
std::optional<CellRect> cell_bounds(const cad::entities::Table& table, std::size_t row, std::size_t column);

// A, B, ..., Z, AA, AB, ...
std::string column_label(std::size_t column);

// The pane points of a table's two handles, where a click appends a row or a column: 15 pixels
// right of and below the bottom-left corner of its first-and-last-cell extent, and 15 pixels
// right of and above the top-right corner; none for a table without rows or columns.
struct TableHandlePoints {
  kit::Vec2f row, column;
};
std::optional<TableHandlePoints> table_resize_handle_points(const GripPaneInput& pane, const cad::entities::Table& table);

// The selected entity and grip index whose grip lies at a drawing point (lowest entity id first,
// as the pointer's grip hit test orders them).
std::optional<std::pair<cad::entities::EntityId, std::size_t>> selected_grip_at(const core::document::Document& doc,
                                                                                 kit::Vec2 world);

// `grip_obj_limit` 0 means no limit.
void draw_selection_grips(Painter& painter, const core::document::Document& doc, const GripPaneInput& pane,
                          std::uint64_t grip_obj_limit, const std::optional<TableCellSelection>& cell);

}  // namespace orvo::ui::app::renderers
