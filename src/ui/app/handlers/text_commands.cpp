#include <orvo/ui/app/handlers/text_commands.hpp>

#include <orvo/cad/entities/text.hpp>
#include <orvo/ui/app/app.hpp>
#include <orvo/ui/app/handlers/add_selected.hpp>
#include <orvo/ui/app/handlers/draw_prompts.hpp>
#include <orvo/ui/app/handlers/entity_commit.hpp>

#include <kit/text/utf8.hpp>

#include <fmt/format.h>

#include <cmath>

namespace orvo::ui::app::handlers {

namespace {

namespace ent = cad::entities;
using command_line::HistoryKind;
using core::document::Document;

constexpr double kDegToRad = 0.017453292519943295;
constexpr std::string_view kEntryPrompt = "Enter text (Enter = new line, empty Enter = finish):";

bool text_running(const App& app) { return app.command_line.active_command == std::optional<std::string>("TEXT"); }

}  // namespace

void start_text(App& app) {
  {
    auto docs = app.documents->write();
    if (Document* doc = docs->active_document()) doc->clear_selection();
  }
  const double height = app.handlers.text.height;
  app.handlers.text = TextCommandState{};
  app.handlers.text.height = height;
  app.command_line.pending.text_entry_mode = false;
  app.command_line.pending.text_prompt_stage = 0;
  enter_mode(app.handlers.draw, ViewportMode::DrawText);
}

bool text_point(App& app, kit::Vec2 at) {
  if (!text_running(app) || app.handlers.text.entry_active) return false;
  command_line::CommandLineState& cl = app.command_line;
  const std::uint8_t stage = cl.pending.text_prompt_stage;
  if (stage == 0) {
    handle_text_start_point(app, at);
    return true;
  }
  const auto& base = app.handlers.text.insertion_point;
  if (!base) return false;
  // A second point shows the height as its distance, the rotation as its direction.
  const kit::Vec2 d = at - *base;
  const double value = stage == 1 ? std::hypot(d.x, d.y) : std::atan2(d.y, d.x) / kDegToRad;
  cl.text_prompt_step(fmt::format("{:.6f}", value));
  return true;
}

void handle_text_start_point(App& app, kit::Vec2 at) {
  std::optional<double> fixed;
  double default_height = 2.5;
  {
    auto docs = app.documents->read();
    if (const Document* doc = docs->active_document()) {
      default_height = doc->settings.textsize;
      if (const auto* style = doc->text_styles.get(doc->text_styles.current); style != nullptr && style->height > 1e-9) {
        fixed = style->height;
      }
    }
  }
  command_line::CommandLineState& cl = app.command_line;
  app.handlers.text.insertion_point = at;
  cl.set_active_command("TEXT");
  if (fixed) {
    app.handlers.text.height = *fixed;
    cl.pending.text_prompt_stage = 2;
    cl.push_history("Specify rotation angle of text <0>:", HistoryKind::Message);
    return;
  }
  app.handlers.text.height = default_height;
  cl.pending.text_prompt_stage = 1;
  cl.pending.text_default_height = default_height;
  cl.push_history(fmt::format("Specify height <{:.4f}>:", default_height), HistoryKind::Message);
}

void handle_text_height_set(App& app, double height) {
  if (std::isfinite(height) && height > 0.0) app.handlers.text.height = height;
}

void handle_text_rotation_set(App& app, double rotation_deg) {
  TextCommandState& t = app.handlers.text;
  if (!t.insertion_point) return;
  std::string style = "Standard";
  {
    auto docs = app.documents->read();
    if (const Document* doc = docs->active_document()) style = doc->text_styles.current;
  }
  t.entry_active = true;
  t.entry_point = *std::exchange(t.insertion_point, std::nullopt);
  if (std::isfinite(t.height) && t.height > 0.0) t.entry_height = t.height;
  t.entry_rotation = rotation_deg;
  t.entry_style = style;
  app.command_line.pending.text_entry_mode = true;
  app.command_line.push_history(kEntryPrompt, HistoryKind::Message);
  reset_draw_state(app.handlers.draw);
}

void handle_text_entry_line(App& app, std::string_view line) {
  TextCommandState& t = app.handlers.text;
  if (!t.entry_active) {
    app.command_line.pending.text_entry_mode = false;
    return;
  }
  if (kit::utf8::trim(line).empty()) {
    finish_text(app);
    return;
  }
  const bool made = commit(app, "Add Entity", [&](Document& doc, Commit& c) {
    auto text = std::make_unique<ent::Text>(doc.next_entity_id(), std::string(line),
                                            ent::Point2{t.entry_point.x, t.entry_point.y}, t.entry_height);
    doc.apply_current_properties(text->properties_mut());
    text->style = t.entry_style;
    text->rotation = t.entry_rotation;
    text->width_factor = 1.0;
    // The next TEXT offers the height used last.
    doc.settings.textsize = t.entry_height;
    c.added.push_back(std::move(text));
    return true;
  });
  if (!made) {
    finish_text(app);
    return;
  }
  // The next line starts below this one, square to its baseline.
  const double r = t.entry_rotation * kDegToRad, k = 5.0 / 3.0 * t.entry_height;
  t.entry_point = {t.entry_point.x + k * std::sin(r), t.entry_point.y - k * std::cos(r)};
}

void finish_text(App& app) {
  const double height = app.handlers.text.height;
  app.handlers.text = TextCommandState{};
  app.handlers.text.height = height;
  app.command_line.pending.text_entry_mode = false;
  app.command_line.pending.text_prompt_stage = 0;
  if (text_running(app)) app.command_line.clear_active_command();
  reset_draw_state(app.handlers.draw);
  restore_addselected_stash(app);
}

}  // namespace orvo::ui::app::handlers
