#pragma once
// The application state: the one record behind every frame. Built once by the creator with what
// the shell offers (its key-value storage, whether a GPU is there), driven by the per-frame
// update on the main thread, and written back to the storage by save().

#include <orvo/cad/dxf/export/autosave.hpp>
#include <orvo/core/document/open_documents.hpp>
#include <orvo/ui/app/block_windows.hpp>
#include <orvo/ui/app/command_line_panel_state.hpp>
#include <orvo/ui/app/dxf_sources.hpp>
#include <orvo/ui/app/file_browser.hpp>
#include <orvo/ui/app/file_loads.hpp>
#include <orvo/ui/app/grip_modes.hpp>
#include <orvo/ui/app/handlers/file_dialog.hpp>
#include <orvo/ui/app/handlers/handler_state.hpp>
#include <orvo/ui/app/layer_actions.hpp>
#include <orvo/ui/app/lisp_exchange.hpp>
#include <orvo/ui/app/properties_edit.hpp>
#include <orvo/ui/app/ribbon.hpp>
#include <orvo/ui/app/style_managers.hpp>
#include <orvo/ui/app/text_inplace.hpp>
#include <orvo/ui/command_line/command_line_state.hpp>
#include <orvo/ui/theme/theme_palette.hpp>
#include <orvo/ui/viewport/viewport.hpp>
#include <orvo/ui/viewport/viewport_frame.hpp>

#include <kit/vec.hpp>

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace orvo::platform {
class KvStorage;
}

namespace orvo::ui::app {

enum class PendingClose : std::uint8_t { CloseActive = 0, CloseAll = 1, ExitApp = 2 };

// Environment overrides of the theme: "choice[,tone]" with each piece trimmed and ASCII
// lower-cased; an unknown piece leaves that part alone.
void apply_theme_override(std::string_view value, theme::ThemeChoice& choice, theme::Tone& tone);

struct AppInit {
  const platform::KvStorage* storage = nullptr;  // none: every key takes its default
  bool has_gpu = false;
};

// A grip of a selected entity being dragged: which entity, which of its grips, where it was.
struct GripDrag {
  cad::entities::EntityId id{};
  std::size_t index = 0;
  kit::Vec2 from{0, 0};
};

class App {
 public:
  explicit App(AppInit init);
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // Writes the persisted fields back into the storage (not flushed here).
  void save(platform::KvStorage& storage) const;

  // The window clear colour: the theme palette's background, channels / 255.
  std::array<float, 4> clear_color() const;

  // Any open document modified?
  bool any_document_modified() const;

  // --- Theme and appearance ---
  theme::ThemeChoice theme_choice = theme::ThemeChoice::Graphite;
  theme::Tone theme_tone = theme::Tone::Dark;
  bool light_interface = false;
  bool restyle_pending = true;
  std::vector<std::filesystem::path> recent_files;
  bool welcome_dismissed = false;
  bool show_welcome_at_start = true;
  bool show_command_line = true;

  // --- Documents and command line ---
  core::document::SharedDocuments documents;
  command_line::CommandLineState command_line;
  CommandLinePanelState panel;
  FileLoads loads;
  handlers::HandlerState handlers;  // drawing input and the undo history of each drawing
  handlers::FileDialogHandOff file_dialog;  // the file browser's request and what runs on its choice
  FileBrowser file_browser;                 // the shared in-app browser that serves it
  DxfSources dxf_sources;                   // parsed files of drawings opened from DXF
  command_line::SaveFormat save_dxf_version = command_line::SaveFormat::DxfR2018;  // SAVE's format
  bool dxf_binary = false;  // DXF saves are written binary (set by DXFOUT binary, cleared by a DWG Save As)
  std::uint8_t pickadd = 2;  // PICKADD: nonzero, a click adds to the selection (Shift removes)
  std::optional<std::array<double, 4>> last_crossing_window;  // x1, y1, x2, y2 of the last crossing selection
  std::optional<kit::Vec2f> selection_drag_from;  // a primary press in the drawing area that may become a window
  std::optional<GripDrag> grip_drag;               // a press on a grip: the release moves it there
  std::optional<HotGrip> hot_grip;                 // a grip clicked without dragging
  GripMode grip_mode = GripMode::Stretch;
  std::optional<kit::Vec2f> grip_menu_at;          // the grip shortcut menu is open there (points)

  // --- Ribbon, panels and dialogs ---
  RibbonState ribbon = RibbonState::from_environment();
  PanelVisibility panels;
  bool lpm_open = false;                       // the Layer Properties Manager
  LayerManagerState lpm_state;
  bool lpm_new_layer_open = false;
  bool lpm_new_group_filter_open = false;
  bool lpm_new_property_filter_open = false;
  std::optional<std::string> lpm_color_target;  // the layer whose colour the Select Color dialog sets
  TextStyleManagerState text_style_manager;
  DimStyleManagerState dimstyle_manager;
  TextInplaceState text_inplace;               // the TEXT editor on the canvas
  BlockWindowState block_window;               // the Block Definition window's values
  InsertDialogState insert_dialog;             // the Insert window's values
  std::optional<InsertRequest> insert_on_screen;  // an Insert OK waiting for its point
  std::optional<handlers::TableCellRef> cell_editor_shown;  // the cell the canvas field was drawn for
  std::optional<cad::entities::EntityId> editing_entity_written;  // what the drawing was last told is being edited

  // --- Drafting modes and keyboard state ---
  bool osnap_on = true, grid_on = false, ortho_on = false, snap_on = false, polar_on = false, otrack_on = false;
  bool dynamic_input_on = false, dynamic_ucs_on = false, isodraft_on = false;
  std::uint8_t isoplane = 0;  // 0 Left, 1 Top, 2 Right
  bool text_window_open = false;
  bool help_open = false;
  bool selection_cycling = true;
  bool lineweight_display = false;
  bool transparency_display = false;
  std::uint8_t workspace = 0;  // 0 Drafting & Annotation, 1 3D Basics, 2 3D Modeling
  std::uint8_t ui_mode = 0;    // 0 Ribbon, 1 Classic
  std::vector<cad::entities::EntityId> cycle_candidates;
  std::size_t cycle_index = 0;

  // --- Saving ---
  bool autosave_enabled = false;
  double autosave_interval_secs = 300.0;  // 30 to 3600
  std::string autosave_dir;               // blank: the default autosave folder
  bool autopurge_on_save = false;         // purge unreferenced named objects before each save
  cad::dxf::dxf_export::AutosaveClock autosave_clock;
  std::optional<std::chrono::system_clock::time_point> last_autosave;

  // --- Drawing area ---
  viewport::Viewport viewport;
  std::optional<kit::Vec2f> drawing_area_centre;  // points
  viewport::ViewportFrameResult frame_result;     // the drawing area's report of this frame, read by later stages
  bool popup_open_last_frame = false;
  std::string status_ucs_name;            // the active drawing's current UCS
  kit::Vec3 status_cursor{0, 0, 0};       // the cursor in that UCS
  kit::Vec2f viewport_size{0, 0};                 // points

  // --- Frame spine ---
  bool initialised = false;
  bool splash_active = true;
  float splash_elapsed = 0.0f;
  std::vector<std::string> startup_messages;
  std::uint32_t window_setup_frames = 0;
  std::uint64_t exit_trace_frames = 0;
  std::uint64_t quit_on_start_frames = 0;
  bool start_switches_done = false;
  bool has_unsaved = false;
  bool exit_confirmed = false;
  bool close_sent = false;
  std::optional<PendingClose> pending_close;
  std::optional<PendingClose> close_after_save;  // a Yes to the Unsaved Changes prompt that waits for Save As
  std::optional<std::string> block_editor_block;
  float content_width = 0.0f;
  std::uint32_t perf_frame_counter = 0;
  bool has_gpu = false;
  bool close_button_pressed = false;  // the title bar's close button: a close request next frame

  // --- Automation ---
  std::uint32_t automation_frame_counter = 0;
  std::uint32_t offscreen_frame_counter = 0;
  bool lisp_file_scheduled = false;
  LispExchange lisp;  // requests to the LISP worker and its answers, exchanged once per frame
  bool plot_output_written = false;
};

}  // namespace orvo::ui::app
