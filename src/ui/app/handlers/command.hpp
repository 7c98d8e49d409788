#pragma once
// The one place a command request is carried out. The request is logged, refused when it cannot
// run now (no drawing open; file and save commands inside the block editor), and otherwise handed
// to its handler. Main thread only; no documents lock is held while a handler runs, so a handler
// may hand on a follow-up request.

#include <orvo/ui/command_line/command_event.hpp>

namespace orvo::ui::app {
class App;
}

namespace orvo::ui::app::handlers {

void handle_command_event(App& app, command_line::CommandEvent event);

// Runs every event the command line has queued, in order (handlers may queue more).
void drain_command_events(App& app);

}  // namespace orvo::ui::app::handlers
