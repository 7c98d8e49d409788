#pragma once
// Selecting with the pointer in a plan view: a click (PICKADD and Shift decide whether it adds,
// removes or replaces) and a window or crossing rectangle, both widened to whole groups and, when
// asked for, to the boundaries of associative hatches.

#include <orvo/cad/entities/table.hpp>
#include <orvo/core/document/document.hpp>
#include <orvo/ui/app/handlers/handler_state.hpp>

#include <kit/vec.hpp>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orvo::ui::app {

class App;

// The first group (in the groups' order) that holds the entity.
std::optional<std::string> group_of_entity(const core::document::Document& doc, cad::entities::EntityId id);

// The ids with the other members of their groups (group selection on) and the boundary objects of
// associative hatches (associative hatch on), first seen first, each once.
std::vector<cad::entities::EntityId> expand_selection_by_pickstyle(const core::document::Document& doc,
                                                                   const std::vector<cad::entities::EntityId>& ids);

// Takes the ids out of the selection; the generation advances once, also for none.
void deselect_ids(core::document::Document& doc, const std::vector<cad::entities::EntityId>& ids);

// The first table of the current space with a cell under (x, y): the table and the cell.
std::optional<handlers::TableCellRef> pick_table_cell_at(const core::document::Document& doc, double x, double y);

// The row and column handles of a table on the screen (beside its extent's minimum and maximum
// corners), for a drawing area centred at `screen_centre`; none without rows or columns.
std::optional<std::pair<kit::Vec2f, kit::Vec2f>> table_handle_positions(const core::document::ViewState& view,
                                                                        const cad::entities::Table& table,
                                                                        kit::Vec2f screen_centre);

// A click at `p` within `tolerance` drawing units. Without Shift a click on a handle of a
// selected table appends a row or a column; a click inside a cell of a table (selected, or with
// nothing else under the pointer) makes that cell current. Otherwise, with PICKADD on it adds
// (Shift: removes) the entity there; with PICKADD off it replaces the selection (Shift: adds).
// Empty space clears the selection unless Shift is held.
void select_at_click(App& app, kit::Vec2 p, bool shift, double tolerance);

// A plan-view rectangle (min corner x1, y1; max corner x2, y2): window mode takes what lies
// inside, crossing mode what touches it; `remove` takes them out of the selection instead.
void select_by_window_plan(App& app, double x1, double y1, double x2, double y2, bool crossing, bool remove);

}  // namespace orvo::ui::app
