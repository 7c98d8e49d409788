#pragma once
// The one place a command request is carried out. The request is logged, refused when it cannot
// run now (no drawing open; file and save commands inside the block editor), and otherwise handed
// to its handler. Main thread only; no documents lock is held while a handler runs, so a handler
// may hand on a follow-up request.

#include <orvo/ui/command_line/command_event.hpp>

#include <cstdint>

namespace orvo::ui::app {
class App;
enum class PendingClose : std::uint8_t;
}

namespace orvo::ui::app::handlers {

void handle_command_event(App& app, command_line::CommandEvent event);

// The answer to the Unsaved Changes prompt for the pending close: Yes saves first and closes (or
// exits) only once the drawing is written; No drops the changes.
void answer_unsaved_changes(App& app, bool save);
// Carries out a close or exit whose drawing has just been saved.
void carry_out_pending_close(App& app, PendingClose action);

// Ends the running command and its drawing input; the drawing and its selection stay as they are.
void end_running_command(App& app);

// Runs every event the command line has queued, in order (handlers may queue more).
void drain_command_events(App& app);

}  // namespace orvo::ui::app::handlers
