#pragma once
// The drawing area's record and its plain painting path: the active drawing's model-space
// entities drawn through a Painter over the area, with the document's view (centre in drawing
// units, zoom in points per unit). The GPU world mesh replaces the entity pass once it is there;
// this path stays for headless runs and as the fallback.

#include <orvo/core/document/document.hpp>
#include <orvo/core/paint/painter.hpp>
#include <orvo/core/paint/screen_map.hpp>
#include <orvo/ui/app/renderers/paper_cache.hpp>
#include <orvo/ui/app/renderers/text_entities.hpp>
#include <orvo/ui/viewport/panes.hpp>
#include <orvo/ui/viewport/world_mesh_paint.hpp>
#include <orvo/ui/viewport/paint/extension_overlay.hpp>
#include <orvo/ui/viewport/paint/grip_records.hpp>
#include <orvo/ui/viewport/paint/paint_pass.hpp>
#include <orvo/ui/viewport/paint/tracking_overlay.hpp>

#include <kit/vec.hpp>

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orvo::ui::viewport {

using core::paint::RectF;
using core::paint::Rgba8;

inline constexpr std::size_t kPreviousViewLimit = 20;

struct Viewport {
  std::optional<RectF> rect;           // the area as last laid out, in points
  core::document::ViewState view;      // the active view during a frame (read from the document, written back)
  std::optional<kit::Vec2f> last_centre;  // the area's centre in the previous frame
  std::uint8_t current_visual_style = 0;
  paint::SunSettings sun;
  kit::Vec2 cursor_world{0, 0};        // the pointer in drawing units (kept when the pointer leaves)
  std::optional<kit::Vec2f> pointer_screen;
  bool cursor_inside = false;
  bool pointer_over_area = false;      // no other window lies over the area under the pointer
  bool crosshair_visible = true;       // the drawn cursor replaces the system one over the pane
  bool ucs_icon_on = true;
  std::uint32_t frame_counter = 0;
  double last_frame_ms = 0.0;
  float click_tolerance_px = 3.0f;
  bool primary_was_down = false;
  std::optional<kit::Vec2f> press_at;  // a primary press inside the area, consumed by the release
  std::optional<cad::entities::EntityId> hovered_entity;
  std::optional<kit::Vec2f> hover_probe;  // where the last hover pick was made
  paint::TrackingState tracking;          // object snap tracking: acquired points and dwell
  float pick_aperture = 5.0f;             // points around the pointer a pick reaches
  // The object snap found for the pointer this frame: its kind and point (world).
  std::optional<std::pair<cad::entities::SnapPointKind, kit::Vec2>> snap;
  std::optional<cad::entities::EntityId> snap_entity;  // the entity that snap lies on
  paint::ExtensionState extension;                    // Extension snap: acquired ends, reported path
  paint::TrackingResult tracking_result;              // the tracking path the cursor runs on
  std::size_t extension_picked = 0;                   // the command's points when the sources were acquired
  paint::NavigationState navigation;  // ViewCube, corner controls, navigation bar, view transition
  paint::GripRecords grips;             // grip under the pointer or with its popup open, menu defaults
  std::optional<std::string> pending_command;  // a command the viewport asks the application to run
  bool zoom_extents_requested = false;         // a view change from the cube asks for extents
  bool pointer_on_control = false;             // last frame the pointer was over a corner control
  bool dark_background = true;
  // Flags the drawing-area handler rewrites every frame.
  bool pointer_blocked = false;
  bool dyn_input_blocked = false;
  bool esc_enter_claimed = false;
  bool command_picks_active = false;
  bool snap_requested = false;
  std::uint64_t painted_entities = 0;  // entities drawn by the last paint
  std::deque<core::document::ViewState> previous_views;  // ZOOM Previous, newest last
  std::vector<Pane> panes;             // empty: one view over the whole area
  std::size_t active_pane = 0;
  bool pane_env_done = false;
  WorldMeshState world_mesh;           // the GPU path's mesh, rebuilt on edits
  bool gpu_mesh_path = false;          // the last paint went through the GPU world mesh
  app::renderers::PaperCacheState paper_cache;  // the page of a paper-space layout, replayed across frames

  // Remembers the current view for ZOOM Previous (whether or not the fit changes it), then fits
  // the rectangle into the pane (ViewState::zoom_to_rect).
  void zoom_to_rect(float min_x, float min_y, float max_x, float max_y, float width, float height);
};

// The plan view: looking straight down the world Z axis (exact angles).
bool is_plan_view(const core::document::ViewState& view);

// The world -> screen map of `view` over `area` (y up in the drawing, down on screen); other
// views are orthographic along the camera's right and up vectors.
core::paint::ScreenMap view_screen_map(const core::document::ViewState& view, RectF area);
// The drawing point under a screen point.
kit::Vec2 screen_to_world(const core::document::ViewState& view, RectF area, kit::Vec2f screen);

// The drawing-area background of the dark or light preset.
Rgba8 canvas_color(bool dark);

// Fills the area with `background` and draws the visible model-space entities of `doc`
// in draw order, clipped to the area. Returns the number of entities drawn.
std::uint64_t paint_model_space(core::paint::Painter& painter, const core::document::Document& doc, RectF area,
                                Rgba8 background);
// Only the text entities (TEXT, MTEXT, attribute definitions) and the selected entities
// (highlighted), drawn over a GPU world mesh that has neither; no background fill.
// TEXT, MTEXT and dimensions without a geometry block through the screen text and dimension
// renderers, in `colour` (the caller's selection colour included); false for every other entity.
// A TEXT or MTEXT whose grip is being dragged is drawn with `drag` applied.
bool paint_text_entity(core::paint::Painter& painter, const core::document::Document& doc,
                       const cad::entities::Entity& e, const core::document::ViewState& view, RectF area, Rgba8 colour,
                       bool selected, const std::optional<app::renderers::TextDrag>& drag = std::nullopt);

std::uint64_t paint_model_text(core::paint::Painter& painter, const core::document::Document& doc,
                               const core::document::ViewState& view, RectF area, Rgba8 background);

// The same through `view` in place of the document's stored view (one pane of several).
std::uint64_t paint_model_space(core::paint::Painter& painter, const core::document::Document& doc,
                                const core::document::ViewState& view, RectF area, Rgba8 background);
// The entities alone, over what the area already shows (`background` only steers contrast).
std::uint64_t paint_model_entities(core::paint::Painter& painter, const core::document::Document& doc,
                                   const core::document::ViewState& view, RectF area, Rgba8 background);

}  // namespace orvo::ui::viewport
