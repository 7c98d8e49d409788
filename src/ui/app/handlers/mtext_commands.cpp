#include <orvo/ui/app/handlers/mtext_commands.hpp>

#include <orvo/ui/app/app.hpp>
#include <orvo/ui/app/handlers/draw_prompts.hpp>

#include <cmath>
#include <string>

namespace orvo::ui::app::handlers {
namespace {

using command_line::HistoryKind;
using core::document::Document;

bool mtext_running(const App& app) { return app.command_line.active_command == std::optional<std::string>("MTEXT"); }

}  // namespace

void start_mtext(App& app) {
  command_line::CommandLineState& cl = app.command_line;
  if (!mtext_running(app)) {
    cl.set_active_command("MTEXT");
    cl.push_history("Specify first corner:", HistoryKind::Message);
  }
  app.handlers.mtext_first_corner.reset();
  cl.pending.mtext_prompt_stage = 0;
  double height = 2.5;
  {
    auto docs = app.documents->read();
    if (const Document* doc = docs->active_document(); doc != nullptr && doc->settings.textsize > 0) {
      height = doc->settings.textsize;
    }
  }
  app.handlers.text.height = height;
  enter_mode(app.handlers.draw, ViewportMode::DrawText);
}

bool mtext_point(App& app, kit::Vec2 at) {
  if (!mtext_running(app) || app.handlers.draw.mode != ViewportMode::DrawText) return false;
  handle_mtext_corner_point(app, at);
  return true;
}

void handle_mtext_corner_point(App& app, kit::Vec2 at) {
  std::optional<kit::Vec2>& first = app.handlers.mtext_first_corner;
  if (!first) {
    first = at;
    app.command_line.push_history("Specify opposite corner or [Height/Rotation/Style/Width]:", HistoryKind::Message);
    return;
  }
  const kit::Vec2 a = *first;
  const double left = std::isnan(std::fmin(a.x, at.x)) ? a.x : std::fmin(a.x, at.x);
  const double top = std::isnan(std::fmax(a.y, at.y)) ? a.y : std::fmax(a.y, at.y);
  const double span = std::fabs(at.x - a.x);
  create_mtext_at(app, left, top, span > 1e-6 ? span : 0.0);
}

void handle_mtext_width_set(App& app, double width) {
  if (!app.handlers.mtext_first_corner) {
    app.command_line.push_history("Specify first corner:", HistoryKind::Message);
    return;
  }
  const kit::Vec2 corner = *app.handlers.mtext_first_corner;
  create_mtext_at(app, corner.x, corner.y, width);
}

void create_mtext_at(App& app, double x, double y, double width) {
  command_line::PendingPrompt& p = app.command_line.pending;
  double height = 2.5;
  std::string style = p.mtext_style;
  {
    auto docs = app.documents->read();
    const Document* doc = docs->active_document();
    if (p.mtext_height > 0) {
      height = p.mtext_height;
    } else if (doc != nullptr && doc->settings.textsize > 0) {
      height = doc->settings.textsize;
    }
    if (style.empty()) style = doc != nullptr ? doc->text_styles.current : std::string("Standard");
  }
  NewMTextBox box;
  box.width = width;
  box.attachment = (p.mtext_justification >= 1 && p.mtext_justification <= 9) ? p.mtext_justification : 1;
  box.line_spacing = p.mtext_line_spacing > 0 ? p.mtext_line_spacing : 1.0;
  start_mtext_inplace(app.text_inplace, {x, y}, std::isfinite(height) && height > 0 ? height : 2.5,
                      p.mtext_rotation, style, box);
  // The command is over; the editor owns the text until it commits or is dropped.
  reset_draw_state(app.handlers.draw);
  app.command_line.clear_active_command();
  p.mtext_prompt_stage = 0;
  app.handlers.mtext_first_corner.reset();
  p.mtext_style.clear();
  p.mtext_height = 0.0;
  p.mtext_rotation = 0.0;
}

}  // namespace orvo::ui::app::handlers
