#include <orvo/ui/app/grip_modes.hpp>

#include <orvo/ui/app/app.hpp>
#include <orvo/ui/app/handlers/transform_commands.hpp>
#include <orvo/ui/app/window_events.hpp>

#include <kit/text/utf8.hpp>

#include <fmt/format.h>

namespace orvo::ui::app {
namespace {

using command_line::HistoryKind;

constexpr std::string_view kNames[] = {"Stretch", "Move", "Rotate", "Scale", "Mirror"};
constexpr std::string_view kCommands[] = {"STRETCH", "MOVE", "ROTATE", "SCALE", "MIRROR"};

void stop_grip_command(App& app) {
  if (!handlers::transform_active(app)) return;
  handlers::cancel_transform(app);
  app.command_line.active_command.reset();
  app.command_line.pending = command_line::PendingPrompt{};
  app.command_line.push_history("Transform: command completed", HistoryKind::Notice);
}

}  // namespace

std::string_view grip_mode_name(GripMode mode) { return kNames[static_cast<std::size_t>(mode)]; }

GripMode next_grip_mode(GripMode mode) { return static_cast<GripMode>((static_cast<int>(mode) + 1) % 5); }

void set_grip_mode(App& app, GripMode mode) {
  if (!app.hot_grip) return;
  app.grip_mode = mode;
  app.command_line.push_history(fmt::format("** {} **", kit::utf8::to_upper(grip_mode_name(mode))), HistoryKind::Notice);
  if (mode == GripMode::Stretch) {
    stop_grip_command(app);
    return;
  }
  const kit::Vec2 base = app.hot_grip->at;
  run_command_text(app, kCommands[static_cast<std::size_t>(mode)]);
  // The command asks for its base point first: the hot grip answers it.
  if (handlers::transform_active(app)) handlers::transform_point(app, base);
}

namespace {

// Runs `command` on the selection with the hot grip as its base point.
void start_from_grip(App& app, std::string_view command) {
  const kit::Vec2 base = app.hot_grip->at;
  run_command_text(app, command);
  if (handlers::transform_active(app)) handlers::transform_point(app, base);
}

}  // namespace

void grip_copy(App& app) {
  if (!app.hot_grip) return;
  switch (app.grip_mode) {
    case GripMode::Stretch:
    case GripMode::Move: start_from_grip(app, "COPY"); return;
    case GripMode::Rotate:
    case GripMode::Scale:
      if (!handlers::transform_active(app)) start_from_grip(app, kCommands[static_cast<std::size_t>(app.grip_mode)]);
      handlers::toggle_rotate_scale_copy(app);
      return;
    case GripMode::Mirror:
      if (!handlers::transform_active(app)) start_from_grip(app, "MIRROR");
      app.command_line.push_history("MIRROR: source objects are kept unless you answer Yes", HistoryKind::Notice);
      return;
  }
}

void grip_reference(App& app) {
  if (!app.hot_grip || (app.grip_mode != GripMode::Rotate && app.grip_mode != GripMode::Scale)) return;
  if (!handlers::transform_active(app)) start_from_grip(app, kCommands[static_cast<std::size_t>(app.grip_mode)]);
  handlers::start_transform_reference(app);
}

void grip_undo(App& app) {
  if (handlers::transform_active(app) && !app.handlers.transform.last_copy_ids.empty()) {
    handlers::undo_last_copy(app);
    return;
  }
  run_command_text(app, "UNDO");
}

void grip_base_point(App& app) {
  if (!app.hot_grip || app.grip_mode == GripMode::Stretch) return;
  stop_grip_command(app);
  // The command starts over and asks for its base point.
  run_command_text(app, kCommands[static_cast<std::size_t>(app.grip_mode)]);
}

void end_hot_grip(App& app) {
  if (!app.hot_grip) return;
  if (app.grip_mode != GripMode::Stretch) stop_grip_command(app);
  app.hot_grip.reset();
  app.grip_mode = GripMode::Stretch;
}

void settle_hot_grip(App& app) {
  if (app.hot_grip && app.grip_mode != GripMode::Stretch && !handlers::transform_active(app)) {
    app.hot_grip.reset();
    app.grip_mode = GripMode::Stretch;
  }
}

}  // namespace orvo::ui::app
