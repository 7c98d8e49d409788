#pragma once
// The sub-options of the draw commands (CIRCLE 3P/2P, RECTANG values, POLYGON, ELLIPSE, ARC and
// PLINE options): each checks that its command is the one running, switches the construction
// and asks the next question. An option for a command that is not running is ignored.

#include <orvo/ui/command_line/command_event.hpp>

namespace orvo::ui::app {
class App;
}

namespace orvo::ui::app::handlers {

// True when the event is a draw option (handled here), false when it is some other kind.
bool handle_draw_option(App& app, const command_line::CommandEvent& event);

}  // namespace orvo::ui::app::handlers
