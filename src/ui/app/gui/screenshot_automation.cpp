#include <orvo/ui/app/gui/app_update.hpp>

#include <orvo/ui/app/window_events.hpp>
#include <orvo/ui/app/automation.hpp>
#include <orvo/ui/app/handlers/command.hpp>
#include <orvo/ui/app/image_file.hpp>

#include <kit/diag.hpp>
#include <kit/env.hpp>
#include <kit/fs.hpp>
#include <kit/log.hpp>
#include <kit/num_text.hpp>

#include <algorithm>
#include <cmath>

namespace orvo::ui::app {
namespace {

std::uint32_t frame_setting(std::string_view name, std::uint32_t fallback) {
  if (const auto v = kit::env::get(name)) {
    if (const auto n = parse_frame_number(*v)) return *n;
  }
  return fallback;
}

void write_history_dump(const App& app, const std::string& file, bool report) {
  auto written = kit::write_atomically(file, history_text(app.command_line.history));
  if (!report) return;
  if (written) {
    kit::diag::eprintln("[SHOT] wrote command-line history to {}", file);
  } else {
    kit::diag::eprintln("[SHOT] FAILED to write {}: {}", file, written.error().to_string());
  }
}

void deliver(App& app, gui::Frame& frame, const gui::RgbaImage& image, const std::string& shot_path) {
  if (auto w = save_color_image(shot_path, image.width, image.height, image.pixels); w) {
    kit::diag::eprintln("[SHOT] wrote {}x{} screenshot to {}", image.width, image.height, shot_path);
  } else {
    kit::diag::eprintln("[SHOT] FAILED to write {}: {}", shot_path, w.error());
  }
  if (const auto dump = kit::env::get("ORVO_CMDLINE_DUMP")) write_history_dump(app, *dump, true);
  std::int16_t tilemode = -1;
  std::string ctab;
  {
    const auto docs = app.documents->read();
    if (const auto* doc = docs->active_document()) {
      tilemode = tilemode_of(*doc);
      ctab = current_layout_name(*doc);
    }
  }
  kit::diag::eprintln("[SHOT] tab tilemode={} ctab={}", tilemode, ctab);
  const std::string tab_file = shot_path + ".tab.txt";
  if (auto w = kit::write_atomically(tab_file, fmt::format("tilemode={}\nctab={}\n", tilemode, ctab)); !w) {
    kit::diag::eprintln("[SHOT] FAILED to write {}: {}", tab_file, w.error().to_string());
  }
  frame.exit_process(0);
}

void pan_steps(App& app, std::uint32_t f) {
  const auto value = kit::env::get("ORVO_SHOT_PAN");
  if (!value) return;
  const std::uint32_t pan_at = frame_setting("ORVO_SHOT_PAN_AT", 20);
  const std::vector<std::string> steps = split_steps(*value);
  for (std::size_t i = 0; i < steps.size(); ++i) {
    if (f != static_cast<std::uint32_t>(pan_at + 3u * static_cast<std::uint32_t>(i))) continue;
    const std::vector<double> n = parse_numbers(steps[i]);
    if (n.size() != 2) continue;
    auto docs = app.documents->write();
    // Infinite or NaN steps would poison the stored view (and a saved drawing): they move nothing.
    const bool usable = std::isfinite(n[0]) && std::isfinite(n[1]);
    if (auto* doc = docs->active_document(); doc != nullptr && usable) {
      const double z = std::max<double>(doc->view.zoom, 1e-9);
      doc->view.center = {doc->view.center.x - n[0] / z, doc->view.center.y + n[1] / z};
      doc->view.center_f = {static_cast<float>(doc->view.center.x), static_cast<float>(doc->view.center.y)};
    }
    kit::diag::eprintln("[SHOT] pan #{} by ({},{}) px (frame {})", i, kit::disp(n[0]), kit::disp(n[1]), f);
  }
}

void view_step(App& app, std::uint32_t f) {
  if (f != frame_setting("ORVO_SHOT_VIEW_AT", 10)) return;
  const auto value = kit::env::get("ORVO_SHOT_VIEW");
  if (!value) return;
  const std::vector<double> n = parse_numbers(*value);
  if (n.size() != 3) return;
  auto docs = app.documents->write();
  // A view that is not finite, or a zoom that is not positive, would poison the stored view.
  const float zoom = static_cast<float>(n[2]);
  const bool usable = std::isfinite(n[0]) && std::isfinite(n[1]) && std::isfinite(zoom) && zoom > 0.0f;
  if (auto* doc = docs->active_document(); doc != nullptr && usable) {
    doc->view.center = {n[0], n[1]};
    doc->view.center_f = {static_cast<float>(n[0]), static_cast<float>(n[1])};
    doc->view.zoom = static_cast<float>(n[2]);
  }
  const kit::Vec2f size = app.viewport_size;
  const kit::Vec2f centre = app.drawing_area_centre.value_or(kit::Vec2f{size.x / 2, size.y / 2});
  kit::diag::eprintln("[SHOT] view center=({},{}) zoom={} (frame {}) vp_center_px=({},{}) vp_size_px=({},{})",
                      kit::disp(n[0]), kit::disp(n[1]), kit::disp(n[2]), f, kit::fixed(centre.x, 1),
                      kit::fixed(centre.y, 1), kit::fixed(size.x, 1), kit::fixed(size.y, 1));
}

void click_step(App& app, std::uint32_t f) {
  const std::uint32_t view_at = frame_setting("ORVO_SHOT_VIEW_AT", 10);
  if (f != frame_setting("ORVO_SHOT_CLICK_AT", view_at + 5)) return;
  const auto value = kit::env::get("ORVO_SHOT_CLICK");
  if (!value) return;
  for (const std::string& step : split_steps(*value)) {
    const std::vector<double> n = parse_numbers(step);
    if (n.size() < 2) continue;
    const double x = static_cast<float>(n[0]);
    const double y = static_cast<float>(n[1]);
    std::vector<std::string> listed;
    {
      auto docs = app.documents->write();
      if (auto* doc = docs->active_document()) {
        doc->clear_selection();
        // The ordinary click: the first entity under a pick box of 5 points.
        const double tol = 5.0 / std::max<double>(doc->view.zoom, 1e-9);
        const auto hits = doc->pick_entities({x, y}, tol, false);
        if (!hits.empty()) doc->selection.insert(hits.front());
        for (const auto& id : doc->selection) listed.push_back(selection_entry_text(*doc, id));
      }
    }
    std::string list;
    for (std::size_t i = 0; i < listed.size(); ++i) list += (i > 0 ? " " : "") + listed[i];
    kit::diag::eprintln("[SHOT] tik ({},{}) -> secim {} [{}] mspace_vp=None", kit::fixed(x, 4), kit::fixed(y, 4),
                        listed.size(), list);
  }
}

void command_frame(App& app, std::uint32_t f) {
  if (f != frame_setting("ORVO_SHOT_CMD_AT", 10)) return;
  if (const auto value = kit::env::get("ORVO_SHOT_CMD")) {
    const auto dump = kit::env::get("ORVO_CMDLINE_DUMP");
    for (const std::string& piece : split_steps(*value)) {
      kit::diag::eprintln("[SHOT] typing '{}' (frame {})", piece, f);
      app.command_line.input = piece == "#" ? std::string() : piece;
      app.command_line.submit();
      run_command_events(app);
      if (dump) write_history_dump(app, *dump, false);
    }
  }
}

}  // namespace

void run_screenshot_automation(App& app, gui::Context& ctx, gui::Frame& frame, const std::string& shot_path,
                               bool load_pending) {
  frame.request_repaint();
  if (const gui::RgbaImage* image = ctx.input.screenshot()) deliver(app, frame, *image, shot_path);
  if (load_pending) return;
  if (app.automation_frame_counter != UINT32_MAX) ++app.automation_frame_counter;
  const std::uint32_t f = app.automation_frame_counter;
  pan_steps(app, f);
  view_step(app, f);
  click_step(app, f);
  command_frame(app, f);
  if (f != frame_setting("ORVO_SHOT_AT_FRAME", 30)) return;
  kit::diag::eprintln("[SHOT] requesting screenshot (frame {})", f);
  frame.send({gui::ViewportCommand::Kind::Screenshot, {}, {}, false});
}

}  // namespace orvo::ui::app
