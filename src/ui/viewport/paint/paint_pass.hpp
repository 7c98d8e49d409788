#pragma once
// One pane's paint pass in its fixed layer order: background, grid, world mesh, screen-space
// entities with the grips of the selection, UCS icon, crosshair, object snap marker, the view
// transition, viewport controls, ViewCube and navigation bar, extension and tracking overlays,
// rubber bands, frames of the selection, command preview, drafting guides and the grip popups.
// The world mesh
// is the caller's layer (the GPU paint callback in the GUI, a plain 2D paint without a GPU);
// everything else goes through the painter clipped to the pane, so a recording painter shows
// exactly what a frame draws.

#include <orvo/ui/viewport/paint/crosshair.hpp>
#include <orvo/ui/viewport/paint/drafting_guides.hpp>
#include <orvo/ui/viewport/paint/extension_overlay.hpp>
#include <orvo/ui/viewport/paint/grip_popups.hpp>
#include <orvo/ui/viewport/paint/grid_painter.hpp>
#include <orvo/ui/viewport/paint/hover_highlight.hpp>
#include <orvo/ui/viewport/paint/overlays.hpp>
#include <orvo/ui/viewport/paint/previews.hpp>
#include <orvo/ui/viewport/paint/screen_entities.hpp>
#include <orvo/ui/viewport/paint/selected_frames.hpp>
#include <orvo/ui/viewport/paint/selection_bands.hpp>
#include <orvo/ui/viewport/paint/tracking_overlay.hpp>
#include <orvo/ui/viewport/paint/ucs_icon.hpp>
#include <orvo/ui/viewport/paint/view_cube.hpp>
#include <orvo/ui/viewport/paint/viewport_controls.hpp>

#include <orvo/core/document/view_state.hpp>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orvo::ui::viewport::paint {

struct SnapMark {
  cad::entities::SnapPointKind kind = cad::entities::SnapPointKind::Endpoint;
  kit::Vec2 world;
};

struct WorldGrip {
  kit::Vec2 world;
  GripState state = GripState::Cold;
};

struct PaneScene {
  core::document::ViewState view;
  RectF pane{{0, 0}, {800, 600}};
  bool dark_background = true;
  std::optional<Rgba8> background;  // the theme's colour when the viewport follows the theme
  bool grid_on = false;
  bool model_layout = true;         // the grid shows on the model layout only
  GridSettings grid;
  std::optional<GridUcs> ucs;
  std::optional<std::array<double, 4>> limits;  // given when the grid stays inside the limits
  // The UCS icon, drawn after the screen-space entities when given (`ucs` is the current UCS).
  std::optional<UcsIconSettings> ucs_icon;
  // The drawn cursor, when the pointer is over the pane; the pass fills in the view, the pane, the
  // layout kind, the hovered grip and (with object snaps on) the snap it is pulled to.
  std::optional<CrosshairInput> crosshair;
  bool osnap_on = false;
  std::optional<SnapMark> snap;
  std::optional<kit::Vec2> marked_point;
  float marker_size = 10.0f;  // points
  std::vector<WorldGrip> grips;
  float grip_size = 8.0f;  // points
  // Object snap tracking: acquired points, the snap about to be acquired, the tracking result.
  std::optional<TrackingOverlay> tracking;
  // Selection rectangle, lasso and zoom window, drawn after the snap marker; the zoom window runs
  // to the pointer.
  SelectionBands bands;
  std::optional<kit::Vec2f> pointer;
  std::optional<PreviewContext> preview;
  // Base-point band, ortho guides and polar ray, after the preview; `pointer_world` is the
  // pointer's drawing point while it is over the pane.
  DraftingGuides guides;
  std::optional<kit::Vec2> pointer_world;  // its view, centre and tone are the pane's
  const core::document::Document* document = nullptr;  // tier-2 entities, and previews that read entities
  // The entity under the pointer, outlined over the screen-space entities unless the filter drops
  // it (ORVO_SHOT_HOVER and ORVO_SHOT_NO_HOVER force or clear it after the filter).
  std::optional<cad::entities::EntityId> hovered;
  HoverFilter hover_filter;
  std::optional<kit::Vec2> hovered_grip;
  std::optional<GripBeingDragged> dragged_grip;
  std::optional<app::renderers::TableCellSelection> table_cell;  // the cell a pick selected, in the active pane
  // The world mesh layer, drawn after the grid; given the painter clipped to the pane.
  std::function<void(Painter&)> world_mesh;
  // A world mesh build is running: "Rebuilding…" shows on the pane centre, over the mesh layer
  // when one is given (the previous mesh of the drawing).
  bool rebuilding = false;
  // The world mesh already draws the line work: block references contribute only their texts,
  // and selected entities are drawn again in the selection colour over it.
  bool line_work_on_gpu = false;
  // The GPU selection overlay marks the whole selection: selected entities are not drawn again.
  bool selection_on_gpu = false;
  // The world mesh layer drew every entity (the 2D paint): the screen-space pass adds only the
  // grips of the selection.
  bool entities_drawn = false;
  // Frame shapes of the selected entities, outlined after the rubber bands.
  std::vector<FrameShape> selected_frames;
  // Corner controls: the bracketed view and style buttons (model layouts only), the ViewCube and
  // the navigation bar (while the cube is switched on, and on a paper layout only through an
  // active layout viewport).
  bool show_viewport_controls = true;
  bool navbar_display = true;
  bool layout_viewport_active = false;
  std::uint8_t visual_style = 0;
  UcsMenuInput ucs_menu;
  // Extension snap: the mode is running, and the snap found this frame with its entity.
  bool extension_on = false;
  std::optional<ExtensionSnap> extension_snap;
};

// The cube, corner controls and navigation bar keep these between frames, with the view change
// they have started.
struct NavigationState {
  std::optional<ViewTransition> transition;
  bool transitions_off = false;
  bool view_cube_on = true;
  ViewCubeUi cube;
  ViewportControlsUi controls;
  NavBarUi nav_bar;
};

// What the pass reads and writes beyond the scene: the state the overlays keep, this frame's
// input, and what the frame must do afterwards. Absent state leaves its overlays out.
struct PaneLive {
  core::document::ViewState* view = nullptr;  // the pane's view, moved by transitions and the cube
  NavigationState* navigation = nullptr;
  GripRecords* grips = nullptr;
  ExtensionState* extension = nullptr;
  OverlayPointer pointer;      // the pointer for the corner controls (the active pane only)
  GripPopupInput popup_input;  // keys and clicks for an open grip popup

  // Results of the frame.
  ViewportFrameRequests requests;
  std::optional<core::document::ViewState> previous_view;  // a view change pushes this view
  std::optional<std::string> pending_command;               // "PAN", "ZOOM", "3DORBIT"
  std::optional<std::string> set_ucs;                       // "World" or a named system
  std::optional<std::uint8_t> visual_style;                 // a different style was chosen
  bool zoom_extents = false;
  bool repaint = false;
  bool pointer_on_control = false;  // the pointer is over a control: no pick or selection
};

// Paints the pane; with a document, its screen-space entities and the selection's grips are drawn
// after the grid (unless ORVO_BENCH_NO_TIER2 is "1"). Returns that pass's time in milliseconds
// (0 when it did not run).
double paint_pane(Painter& painter, const PaneScene& scene);
double paint_pane(Painter& painter, const PaneScene& scene, PaneLive& live);

}  // namespace orvo::ui::viewport::paint
