#pragma once
// The per-frame update of the application and the shell hooks that drive it.

#include <orvo/cad/entities/table.hpp>
#include <orvo/ui/app/app.hpp>
#include <orvo/ui/gui/context.hpp>
#include <orvo/ui/gui/shell_api.hpp>

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace orvo::ui::app {

// The keyboard step: chords, function keys, Escape, typed text to the command line, repeat,
// document switching and selection cycling.
void keyboard_shortcuts(App& app, gui::Context& ctx);

// One frame of the application, in the fixed order of the frame spine.
void update_app(App& app, gui::Context& ctx, gui::Frame& frame);

// The main window: the drawing area in the centre, the docked command line and status strip at
// the bottom.
void render_main_ui(App& app, gui::Context& ctx, gui::Frame& frame);

// The drawing area: the start page without a drawing, else the viewport frame, its paint and
// what the clicks and keys over it mean.
void handle_drawing_area(App& app, gui::Context& ctx, gui::Frame& frame, core::paint::RectF area);

// Whether a dropped file is a drawing to open: its extension, after the last dot, is dxf in any case.
bool has_dxf_extension(const std::filesystem::path& p);

// The title bar's text: "Talvern - Alpha", then the drawing and the block being edited.
std::string title_text(const App& app);

// The docked command-line panel over the region [min, max] (points).
void command_line_panel(App& app, gui::Context& ctx, gui::Frame& frame, kit::Vec2f min, kit::Vec2f max);

// The GUI style for the theme (colours, spacing, rounding).
void apply_gui_style(theme::ThemeChoice choice, theme::Tone tone);

// One frame of the screenshot run (ORVO_SHOTPATH).
void run_screenshot_automation(App& app, gui::Context& ctx, gui::Frame& frame, const std::string& shot_path,
                               bool load_pending);

// Installs a loaded drawing as the active document, with its notices. A drawing read from DXF
// keeps its parsed file and baseline for the saves that follow.
void install_loaded_document(App& app, std::unique_ptr<core::document::Document> doc, const std::filesystem::path& path,
                             double elapsed_ms, std::shared_ptr<tarsk::DxfDocument> dxf_source = nullptr,
                             std::optional<cad::dxf::dxf_export::ChangeBaseline> baseline = std::nullopt);

// The shared in-app file browser: opened for a queued file request, drawn while open; a chosen
// path runs the request's action, a cancel drops the request.
void file_browser_step(App& app, gui::Context& ctx);

// The Unsaved Changes prompt while a close waits on it: Yes saves first, No discards, Cancel
// keeps everything open.
void unsaved_changes_prompt(App& app, gui::Context& ctx);

// The ribbon over `area`: tab row and the selected tab's panels; a button runs its command.
void ribbon_step(App& app, core::paint::RectF area);

// The Properties palette along the right edge of `area`; returns its width.
float properties_palette_step(App& app, gui::Context& ctx, core::paint::RectF area);

// The Layer Properties Manager with its New Layer and Select Color dialogs; the layer changes they
// asked for reach the drawing at the end of the step.
void layer_manager_step(App& app);

// The Dimension Style Manager and its companion windows (while a drawing is open).
void dim_style_step(App& app);

// The Text Style Manager and its companion windows (while a drawing is open).
void text_style_step(App& app);

// The TEXT editor on the canvas while it is open: its field, Enter, Escape and clicks.
void text_inplace_step(App& app, gui::Context& ctx, gui::Frame& frame);

// Opens the canvas editor on the first TEXT or MTEXT within `tolerance` of `world`.
void open_text_editor_at(App& app, kit::Vec2 world, double tolerance);

// The table cell editor on the canvas while it is open: the field over the cell, its keys and
// the write-back.
void table_cell_editor_step(App& app, gui::Context& ctx);

// The world corners of cell (row, column), its merge span included; none for a cell beyond the
// table.
std::optional<std::array<kit::Vec2, 2>> table_cell_world_rect(const cad::entities::Table& table, std::size_t row,
                                                              std::size_t column);

// The cell editor's field for a cell of that screen size: at least 56 x 22 points, and how many
// text rows of 16 points it holds.
kit::Vec2f table_cell_field_size(kit::Vec2f cell_screen_size, int& rows);

// The Rename, Insert and Block Definition windows (and the Block Definition's bars) while open.
void block_windows_step(App& app);

// A point picked in the drawing for an Insert placed on screen or the Block Definition's base
// point; false when neither waits for one.
bool block_window_pick(App& app, kit::Vec2 at);

// Where the footer button `index_from_right` (0 the rightmost) of the Rename, Block Definition or
// Insert window sits, in points; (0, 0) when the window is not shown.
kit::Vec2f footer_button_centre(std::string_view window_title, std::size_t index_from_right);

// The periodic copy of the active drawing into the autosave folder.
void autosave_step(App& app, double frame_seconds);

// The creator handed to the shell: builds the App from the creation context and starts opening
// `first_argument` when it names something that exists.
gui::Creator make_app_creator(std::optional<std::string> first_argument);

// The hooks object the creator returns.
class AppShell final : public gui::AppHooks {
 public:
  explicit AppShell(std::unique_ptr<App> app) : app_(std::move(app)) {}
  void update(gui::Context& gui, gui::Frame& frame) override { update_app(*app_, gui, frame); }
  void save(platform::KvStorage& storage) override { app_->save(storage); }
  std::array<float, 4> clear_color() const override { return app_->clear_color(); }
  App& app() { return *app_; }

 private:
  std::unique_ptr<App> app_;
};

}  // namespace orvo::ui::app
