#pragma once
// Command events that open a window or switch a palette or bar: they only set App state, so they
// are carried out here; every other event goes to the command handlers.

#include <orvo/ui/command_line/command_event.hpp>

#include <string_view>

namespace orvo::ui::app {

class App;

// True when `event` opened or switched something here.
bool handle_window_event(App& app, const command_line::CommandEvent& event);

// Runs a command text as if it had been typed and entered: a running command is cancelled first
// (as Escape would), then its events run.
void run_command_text(App& app, std::string_view text);

// Runs every event the command line has queued, in order (handlers may queue more).
void run_command_events(App& app);

}  // namespace orvo::ui::app
