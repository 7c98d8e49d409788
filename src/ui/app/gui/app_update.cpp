#include <orvo/ui/app/gui/app_update.hpp>

#include <orvo/ui/app/automation.hpp>
#include <orvo/ui/app/file_readers.hpp>
#include <orvo/ui/app/handlers/document_switch.hpp>
#include <orvo/ui/app/handlers/edit_commands.hpp>
#include <orvo/ui/app/image_file.hpp>
#include <orvo/ui/app/window_events.hpp>
#include <orvo/ui/gui/imgui_painter.hpp>
#include <orvo/ui/settings/options_settings.hpp>

#include <kit/diag.hpp>
#include <kit/env.hpp>
#include <kit/log.hpp>
#include <kit/num_text.hpp>
#include <kit/stopwatch.hpp>

#include <imgui.h>

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cctype>
#include <cmath>

namespace orvo::ui::app {
namespace {

constexpr std::string_view kLogTarget = "orvo::ui::app";

using gui::Key;
using gui::Mods;

std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

float round32(float v) { return std::round(v * 32.0f) / 32.0f; }

const char* pending_text(const std::optional<PendingClose>& p) {
  if (!p) return "None";
  switch (*p) {
    case PendingClose::CloseActive: return "Some(CloseActive)";
    case PendingClose::CloseAll: return "Some(CloseAll)";
    case PendingClose::ExitApp: return "Some(ExitApp)";
  }
  return "None";
}

// Frame step 7: the exit trace's frame line.
void exit_trace_frame(App& app, bool close_requested) {
  if (!kit::env::get("ORVO_EXIT_TRACE")) return;
  const std::uint64_t n = ++app.exit_trace_frames;
  if (n == 1 || n == 2 || n % 60 == 0) {
    kit::diag::eprintln("[EXIT] nabiz kare={} close_requested={} exit_confirmed={} pending={} welcome={}", n,
                        close_requested, app.exit_confirmed, pending_text(app.pending_close), false);
  }
}

// Frame step 10: the exit trace's close line.
void exit_trace_close(App& app, bool close_requested) {
  if (!kit::env::get("ORVO_EXIT_TRACE") || !(close_requested || app.exit_confirmed)) return;
  kit::diag::eprintln("[EXIT] close_requested={} exit_confirmed={} has_unsaved={} doc_modified={} pending={}",
                      close_requested, app.exit_confirmed, app.has_unsaved, app.any_document_modified(),
                      pending_text(app.pending_close));
}

// Frame step 8 and 9: the start-up switches.
void start_switches(App& app) {
  if (const auto q = kit::env::get("ORVO_QUIT_ON_START")) {
    if (const auto n = parse_u64_strict(*q)) {
      ++app.quit_on_start_frames;
      if (*n != 0 && app.quit_on_start_frames == *n) {
        if (app.has_unsaved || app.any_document_modified()) {
          app.pending_close = PendingClose::ExitApp;
        } else {
          app.exit_confirmed = true;
        }
      }
    }
  }
  if (!app.start_switches_done) {
    app.start_switches_done = true;
    if (kit::env::is_exactly("ORVO_DIRTY_ON_START", "1")) {
      app.has_unsaved = true;
      auto docs = app.documents->write();
      if (auto* d = docs->active_document()) d->mark_dirty();
    }
    if (kit::env::is_exactly("ORVO_SHOW_UNSAVED", "1")) app.pending_close = PendingClose::CloseActive;
  }
}

// Frame step 11.
void close_handling(App& app, gui::Frame& frame, bool close_requested) {
  if (close_requested && !app.exit_confirmed) {
    if (app.has_unsaved || app.any_document_modified()) {
      frame.send({gui::ViewportCommand::Kind::CancelClose, {}, {}, false});
      app.pending_close = PendingClose::ExitApp;
    } else {
      app.exit_confirmed = true;
    }
  } else if (!close_requested && app.exit_confirmed && !app.close_sent) {
    app.close_sent = true;
    frame.send({gui::ViewportCommand::Kind::Close, {}, {}, false});
  }
}

// Frame step 12: maximised at start, on the monitor of ORVO_WINDOW_POS when given.
void window_placement(App& app, gui::Frame& frame) {
  std::optional<kit::Vec2f> pos;
  if (const auto v = kit::env::get("ORVO_WINDOW_POS")) {
    const std::size_t comma = v->find(',');
    if (comma != std::string::npos) {
      const auto x = kit::parse_f64(trim(std::string_view(*v).substr(0, comma)));
      const auto y = kit::parse_f64(trim(std::string_view(*v).substr(comma + 1)));
      if (x && y) pos = kit::Vec2f{static_cast<float>(*x), static_cast<float>(*y)};
    }
  }
  const std::uint32_t limit = pos ? 2 : 1;
  if (app.window_setup_frames >= limit) return;
  const bool first = app.window_setup_frames == 0;
  ++app.window_setup_frames;
  if (first && pos) {
    frame.send({gui::ViewportCommand::Kind::OuterPosition, {}, *pos, false});
  } else {
    frame.send({gui::ViewportCommand::Kind::Maximized, {}, {}, true});
  }
}

void draw_splash(App& app, gui::Frame& frame) {
  app.splash_elapsed += static_cast<float>(frame.time_step());
  if (app.splash_elapsed > 0.8f) app.splash_active = false;
  const ImGuiIO& io = ImGui::GetIO();
  const theme::ThemePalette pal = theme::theme_palette(app.theme_choice, app.theme_tone == theme::Tone::Dark);
  ImDrawList* list = ImGui::GetForegroundDrawList();
  const ImVec2 c(io.DisplaySize.x * 0.5f, io.DisplaySize.y * 0.5f);
  auto centred = [&](const char* text, float size, float y, theme::Rgba8 col) {
    const ImVec2 s = ImGui::GetFont()->CalcTextSizeA(size, FLT_MAX, 0.0f, text);
    list->AddText(ImGui::GetFont(), size, ImVec2(c.x - s.x * 0.5f, y), gui::to_imgui_color(col), text);
  };
  centred("Talvern", 48.0f, c.y - 80.0f, pal.text);
  centred("Professional CAD Application", 16.0f, c.y - 22.0f, pal.weak_text);
  centred("Loading...", 13.0f, c.y + 24.0f, pal.text);
  const float t = app.splash_elapsed * 6.0f;
  const ImVec2 spin(c.x - 48.0f, c.y + 31.0f);
  list->PathArcTo(spin, 6.0f, t, t + 4.2f, 16);
  list->PathStroke(gui::to_imgui_color(pal.accent), ImDrawFlags_None, 2.0f);
  centred("Version 0.1.0", 11.0f, c.y + 46.0f, pal.weak_text);
  frame.request_repaint();
}

void first_frame_initialisation(App& app) {
  app.initialised = true;
  {
    auto docs = app.documents->write();
    docs->new_drawing();
  }
  KIT_LOG_INFO(kLogTarget, "Orvo initialized successfully");
  for (const std::string& m : std::exchange(app.startup_messages, {})) app.command_line.push_error(m);
}

void poll_loads(App& app, gui::Frame& frame) {
  for (const std::string& w : app.loads.take_warnings()) app.command_line.push_error(w);
  // A drawing is fitted to the drawing area, whose size is known only once the main window has
  // been laid out (not while the splash shows); until then a finished load waits.
  const bool area_known = app.viewport_size.x > 0 && app.viewport_size.y > 0;
  if (auto outcome = area_known ? app.loads.poll() : std::nullopt) {
    if (outcome->kind == LoadOutcome::Kind::Failed) {
      app.command_line.push_error(outcome->message);
    } else {
      install_loaded_document(app, std::move(outcome->document), outcome->path, outcome->elapsed_ms,
                              std::move(outcome->dxf_source), std::move(outcome->baseline));
    }
  }
  if (app.loads.in_progress()) {
    const auto& p = *app.loads.pending();
    const ImGuiIO& io = ImGui::GetIO();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - p.started).count();
    const std::string text = "Loading '" + p.display_name + "'  " + kit::fixed(seconds, 1) + " s";
    ImDrawList* list = ImGui::GetForegroundDrawList();
    const ImVec2 s = ImGui::CalcTextSize(text.c_str());
    const ImVec2 at(io.DisplaySize.x * 0.5f - s.x * 0.5f, io.DisplaySize.y * 0.5f - s.y * 0.5f);
    list->AddRectFilled(ImVec2(at.x - 12, at.y - 8), ImVec2(at.x + s.x + 12, at.y + s.y + 8), IM_COL32(30, 30, 30, 230));
    list->AddRect(ImVec2(at.x - 12, at.y - 8), ImVec2(at.x + s.x + 12, at.y + s.y + 8), IM_COL32(200, 200, 200, 255));
    list->AddText(at, IM_COL32(235, 235, 235, 255), text.c_str());
    frame.request_repaint_after(0.1);
  }
}

// A click in the drawing area answers the pick a modify command (TRIM, EXTEND, OFFSET, FILLET)
// waits for, within a few pixels.
void edit_pick_from_click(App& app) {
  if (!app.frame_result.click || !handlers::edit_pick_pending(app)) return;
  app.frame_result.click = false;  // answered once, even when the drawing area is not drawn next frame
  double zoom = 1.0;
  {
    const auto docs = app.documents->read();
    if (const auto* doc = docs->active_document()) zoom = std::max<double>(doc->view.zoom, 1e-9);
  }
  handlers::handle_edit_pick(app, app.viewport.cursor_world, 5.0 / zoom);
}

// A click in the drawing area gives a waiting Insert its point or the Block Definition its base point.
void block_pick_from_click(App& app) {
  if (!app.frame_result.click || !(app.insert_on_screen || app.handlers.block_dialog.pick_base_point)) return;
  if (block_window_pick(app, app.viewport.cursor_world)) app.frame_result.click = false;
}

void interface_zoom(gui::Frame& frame) {
  const float scale = std::clamp(settings::OptionsSettings::current().ui_font_scale, 0.75f, 1.75f);
  if (std::fabs(scale - frame.zoom_factor()) > 0.001f) frame.set_zoom_factor(scale);
}

void offscreen_hook(App& app, gui::Frame& frame, bool load_pending) {
  const auto out = kit::env::get("ORVO_OFFSCREEN_OUT");
  if (!out) return;
  frame.request_repaint();
  if (load_pending) return;
  if (app.offscreen_frame_counter != UINT32_MAX) ++app.offscreen_frame_counter;
  if (app.offscreen_frame_counter < 30) return;
  std::uint32_t w = 1600, h = 1200;
  if (const auto s = kit::env::get("ORVO_OFFSCREEN_SIZE")) {
    if (const auto size = parse_pixel_size(*s)) std::tie(w, h) = *size;
  }
  gui::GpuServices* gpu = frame.gpu();
  if (gpu == nullptr) {
    kit::diag::eprintln("[OFFSCREEN] no GPU render state (is the OpenGL back end active?)");
    frame.exit_process(1);
  }
  const theme::ThemePalette pal = theme::theme_palette(app.theme_choice, app.theme_tone == theme::Tone::Dark);
  theme::Rgba8 hi = pal.accent;
  if (app.theme_tone == theme::Tone::Soft) hi = theme::move_toward(pal.accent, 255, 0.45f);
  const std::array<double, 4> clear{hi.r / 255.0, hi.g / 255.0, hi.b / 255.0, hi.a / 255.0};
  std::optional<kit::Vec2f> reference;
  if (app.drawing_area_centre) {
    reference = app.viewport_size * frame.pixels_per_point();
  }
  auto pixels = gpu->render_offscreen(w, h, clear, reference);
  if (!pixels) {
    kit::diag::eprintln("[OFFSCREEN] render failed: {}", pixels.error());
    frame.exit_process(1);
  }
  if (auto written = save_offscreen_png(*out, w, h, *pixels); !written) {
    kit::diag::eprintln("[OFFSCREEN] FAILED to write {}: {}", *out, written.error());
    frame.exit_process(1);
  }
  kit::diag::eprintln("[OFFSCREEN] wrote {}x{} offscreen render to {}", w, h, *out);
  frame.exit_process(0);
}

// The status strip's UCS name and the cursor in that UCS.
void refresh_status_values(App& app) {
  const kit::Vec2 c = app.viewport.cursor_world;
  const auto docs = app.documents->read();
  const core::document::Document* doc = docs->active_document();
  if (doc == nullptr) {
    app.status_ucs_name.clear();
    app.status_cursor = {c.x, c.y, 0};
    return;
  }
  const core::document::UserCoordinateSystem ucs = doc->current_ucs();
  app.status_ucs_name = ucs.name;
  const double dx = c.x - ucs.origin.x, dy = c.y - ucs.origin.y, dz = -ucs.origin.z;
  app.status_cursor = {dx * ucs.x_axis.x + dy * ucs.x_axis.y + dz * ucs.x_axis.z,
                       dx * ucs.y_axis.x + dy * ucs.y_axis.y + dz * ucs.y_axis.z, 0};
}

}  // namespace

void autosave_step(App& app, double frame_seconds) {
  namespace dx = cad::dxf::dxf_export;
  const auto now = std::chrono::system_clock::now();
  const auto unix_seconds = std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
  const dx::AutosaveFrame step{app.autosave_enabled, frame_seconds, app.autosave_interval_secs, app.autosave_dir,
                               static_cast<std::int64_t>(unix_seconds)};
  const auto docs = app.documents->read();
  const core::document::Document* doc = docs->active_document();
  if (doc == nullptr) {
    // No drawing: the interval still runs out and starts again, writing nothing.
    if (app.autosave_enabled) (void)app.autosave_clock.advance(frame_seconds, app.autosave_interval_secs);
    return;
  }
  std::optional<std::filesystem::path> file;
  if (doc->file_path) file = std::filesystem::path(*doc->file_path);
  const auto outcome = dx::autosave_on_frame(app.autosave_clock, step, *doc, file);
  if (outcome && *outcome && **outcome) app.last_autosave = now;  // the save logs its own line
}

void update_app(App& app, gui::Context& ctx, gui::Frame& frame) {
  if (app.restyle_pending) {
    app.restyle_pending = false;
    apply_gui_style(app.theme_choice, app.theme_tone);
  }
  const ImGuiIO& io = ImGui::GetIO();
  app.content_width = round32(io.DisplaySize.x) - round32(0.0f);
  const bool close_requested = ctx.input.close_requested() || std::exchange(app.close_button_pressed, false);
  exit_trace_frame(app, close_requested);
  start_switches(app);
  exit_trace_close(app, close_requested);
  close_handling(app, frame, close_requested);
  window_placement(app, frame);
  if (app.splash_active) {
    draw_splash(app, frame);
    return;
  }
  if (!app.initialised) first_frame_initialisation(app);
  poll_loads(app, frame);
  const bool load_pending = app.loads.in_progress();
  keyboard_shortcuts(app, ctx);
  handlers::sync_active_document_state(app);  // a tab may have been switched since the last frame
  // The LISP exchange runs every frame, file dialogs open or not; a busy worker keeps frames coming.
  if (exchange_lisp(app)) frame.request_repaint();
  frame.send({gui::ViewportCommand::Kind::Title, app.block_editor_block ? "Talvern - Block Editor: " + *app.block_editor_block
                                                                       : std::string("Talvern"),
              {}, false});
  interface_zoom(frame);
  const kit::Stopwatch watch;
  render_main_ui(app, ctx, frame);
  run_command_events(app);  // events of commands run while the command line is hidden
  edit_pick_from_click(app);
  block_pick_from_click(app);
  autosave_step(app, frame.time_step());
  ++app.perf_frame_counter;
  if (app.perf_frame_counter % 60 == 0) {
    kit::diag::eprintln("[PERF-APP] render_main_ui: {}ms", kit::fixed(watch.elapsed_ms(), 1));
  }
  refresh_status_values(app);
  {
    const auto docs = app.documents->read();
    app.dxf_sources.prune(*docs);
  }
  // The window sequence: the prompt first, so that a Yes that needs a file name opens the
  // browser in this same frame.
  unsaved_changes_prompt(app, ctx);
  dim_style_step(app);
  text_style_step(app);
  text_inplace_step(app, ctx, frame);
  table_cell_editor_step(app, ctx);
  file_browser_step(app, ctx);
  layer_manager_step(app);
  block_windows_step(app);
  app.popup_open_last_frame = ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId);
  if (const auto shot = kit::env::get("ORVO_SHOTPATH")) run_screenshot_automation(app, ctx, frame, *shot, load_pending);
  offscreen_hook(app, frame, load_pending);
}

void install_loaded_document(App& app, std::unique_ptr<core::document::Document> doc, const std::filesystem::path& path,
                             double elapsed_ms, std::shared_ptr<tarsk::DxfDocument> dxf_source,
                             std::optional<cad::dxf::dxf_export::ChangeBaseline> baseline) {
  const std::string name = display_name_of(path);
  const std::size_t count = doc->entities().size();
  // A saved view arrives with its height in place of the zoom (negative), which needs the area.
  std::optional<double> view_height;
  if (doc->view.zoom < 0) view_height = -double(doc->view.zoom);
  doc->view.zoom = std::max(doc->view.zoom, doc->view.min_zoom);
  apply_initial_view(*doc, view_height ? std::optional<kit::Vec2>(doc->view.center) : std::nullopt, view_height,
                     app.viewport_size);
  {
    auto docs = app.documents->write();
    if (dxf_source) app.dxf_sources.record(*doc, std::move(dxf_source), std::move(baseline));
    docs->documents.push_back(std::move(doc));
    docs->active = docs->documents.size() - 1;
  }
  handlers::sync_active_document_state(app);
  app.command_line.push_history(fmt::format("Opened '{}': {} entities loaded ({}ms)", name, count,
                                            static_cast<long long>(elapsed_ms)),
                                command_line::HistoryKind::Notice);
  app.command_line.push_history(fmt::format("Opened '{}'.", name), command_line::HistoryKind::Notice);
  const std::filesystem::path normal = path.lexically_normal();
  std::erase_if(app.recent_files, [&](const std::filesystem::path& p) { return p.lexically_normal() == normal; });
  app.recent_files.insert(app.recent_files.begin(), path);
  const std::size_t limit = settings::OptionsSettings::recent_files_limit();
  if (app.recent_files.size() > limit) app.recent_files.resize(limit);
}

}  // namespace orvo::ui::app
