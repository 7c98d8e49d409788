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
