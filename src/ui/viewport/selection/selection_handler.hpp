#pragma once
// The pointer handler of a pane in selection mode: picks, double clicks, window and crossing
// rectangles (two clicks or press and drag), lassos, rollover, and grip drags of the selected
// entities. It never changes the selection set: requests go to the frame output, which the
// drawing-area handler applies after the frame.

#include <orvo/ui/viewport/input/draw_state.hpp>
#include <orvo/ui/viewport/selection/grips.hpp>
#include <orvo/ui/viewport/selection/lasso_selection.hpp>

#include <orvo/core/document/document.hpp>
#include <orvo/core/document/view_state.hpp>

#include <optional>
#include <vector>

namespace orvo::ui::viewport::selection {

enum class WindowSelectionMethod : std::uint8_t { TwoClicks, PressAndDrag, Both };

struct SelectionOptions {
  WindowSelectionMethod window_selection = WindowSelectionMethod::Both;
  bool press_and_drag = true;
  bool lasso = true;
  bool preview_when_command_active = true;
  std::uint32_t grip_obj_limit = 100;
  bool grip_dynamic_menu = true;
};

// A grip under the cursor and its multi-function grip menu.
struct GripMenuState {
  GripTarget kind = grip::Plain{};
  double since = 0.0;  // seconds, when the cursor came onto this grip
  EntityId entity;
  std::uint64_t grip_index = 0;
  kit::Vec2f screen;
  kit::Vec2 world;
  bool open = false, opened_by_click = false, opened_by_hover = false;
  std::uint8_t role = 0, grip_kind = 0;
};

// The screen rectangle (min x, min y, max x, max y) an open grip menu occupies; none when closed
// or for kinds without a menu.
std::optional<std::array<float, 4>> grip_menu_rect(const GripMenuState& menu);

struct GripDrag {
  std::vector<GripDragItem> items;
  kit::Vec2 origin, last;
  bool click_mode = true;
  bool held = false;
};

// What the pane reports for this frame (the output's clicked, pressed and released flags are read
// from the frame output itself).
struct SelectionInput {
  bool drag_started = false, dragged = false, drag_stopped = false;
  bool primary_down = false;        // the primary button is held now
  bool primary_released = false;    // a primary release is among this frame's pointer events
  bool secondary_released = false;  // a secondary click release is among this frame's pointer events
  bool double_click = false;
  bool escape = false;
  double now = 0.0;  // seconds, monotonic
  kit::Vec2 cursor_world;
  kit::Vec2f cursor_screen;
  std::optional<kit::Vec2> snap_point;  // present when a snap is shown and snapping is active
  float pick_box_px = 3.0f;
  float grip_size_px = 5.0f;
  core::document::ViewState view;
  kit::Vec2f pane_centre;
};

// Selection fields kept by the viewport between frames.
struct SelectionState {
  std::optional<kit::Vec2f> sel_press_screen;
  std::optional<kit::Vec2> sel_press_world;
  std::optional<std::array<float, 4>> sel_rect;  // screen min x, min y, max x, max y
  bool sel_crossing = false;
  bool two_click_pending = false;
  std::vector<kit::Vec2> lasso_points;
  bool lasso_dir_locked = false;
  std::vector<EntityId> selection_preview;
  std::optional<EntityId> hover_entity;
  std::optional<kit::Vec2> hover_cache;
  std::optional<GripDrag> grip_drag;
  std::optional<kit::Vec2> post_grip_drop_pos;
  std::optional<GripMenuState> grip_menu;
  std::optional<kit::Vec2> grip_hover_cache;
  bool skip_next_select_click = false;
  bool pick_mode = false;
  bool hover_suppressed = false;
  OutlineCache outline_cache;
  std::vector<GripCommit> grip_commits;  // this frame's finished grip moves
  GripChoices grip_choices;              // the grip menus' current entries
};

// Live previews stop above this many entities.
inline constexpr std::size_t kMaxPreviewEntities = 50000;

// One frame in selection mode. `doc` is the active document (null when none), read only.
void handle_selection_input(SelectionState& state, const SelectionInput& in, input::ViewportFrameOutput& out,
                            const SelectionOptions& options, const core::document::Document* doc);

}  // namespace orvo::ui::viewport::selection
