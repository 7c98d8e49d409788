#pragma once
// Drawing input of the draw modes: each primary press takes one point through the point pipeline
// (M2P, FROM, typed angle and length, ortho, polar tracking) and lets the mode's completion step
// build entities; a secondary click or Enter finishes the line-like modes; Escape steps back.
// Also the per-frame drawing aids (polar tracking and the ortho direction).

#include <orvo/ui/viewport/input/draw_state.hpp>

#include <orvo/core/document/document.hpp>

namespace orvo::ui::viewport::input {

struct SnapHit {
  cad::entities::SnapPointKind kind = cad::entities::SnapPointKind::Endpoint;
  kit::Vec2 point;
  std::optional<EntityId> entity;
};

// What the frame hands the drawing input.
struct DrawInput {
  bool secondary_click = false;  // a completed secondary click or a long touch
  bool enter = false, escape = false;
  bool enter_blocked = false;  // Enter is taken by another input
  bool keys_blocked = false;   // Enter and Escape are taken by a text field
  kit::Vec2f cursor_world;     // after grid snap and tracking
  kit::Vec2f cursor_raw;
  std::optional<SnapHit> snap;
  bool tracking_active = false;
  float zoom = 1.0f;  // pixels per world unit
};

// One frame of drawing input. `doc` is the active document (null when there is none); the caller
// holds the documents write lock for the call. Entities are created with the document's current
// properties.
void handle_draw_input(DrawState& state, const DrawInput& input, ViewportFrameOutput& out,
                       core::document::Document* doc);

// The completion step of the mode after point `p` (processed) from click point `c` was appended.
void complete_draw_click(DrawState& state, kit::Vec2 p, kit::Vec2 c, ViewportFrameOutput& out,
                         core::document::Document* doc);

// Modes in which polar tracking and the ortho direction apply.
bool drawing_aids_apply(ViewportMode mode);

// Polar tracking of the cursor from the last collected point: sets polar_hit and, without an
// active object snap, moves `cursor` onto the tracked ray (snapped in steps with polar snap).
void update_polar_tracking(DrawState& state, kit::Vec2& cursor, bool tracking_alignment, bool snap_active);
// The ortho direction from the last collected point (polar_hit); the cursor is not moved.
void update_ortho_direction(DrawState& state, kit::Vec2 cursor);

// Whether a secondary click during a mode opens the drawing-area context menu for a grip edit:
// there is a grip edit record (with its drag origin), and a grip drag is in progress or the mode
// is a transform whose base point is that origin.
bool grip_context_menu_allowed(std::optional<kit::Vec2> grip_edit_origin, bool grip_drag_in_progress, ViewportMode mode,
                               std::optional<kit::Vec2> command_base_point);

}  // namespace orvo::ui::viewport::input
