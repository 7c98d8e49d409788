#pragma once
// ADDSELECTED: starts the draw command that makes an object of the picked one's kind, with the
// picked object's layer, colour, linetype and lineweight made current until that command ends.

#include <orvo/ui/command_line/command_event.hpp>

namespace orvo::ui::app {
class App;
}

namespace orvo::ui::app::handlers {

void start_addselected(App& app);
// Enter after "Select object:"; false when ADDSELECTED does not wait for a selection.
bool addselected_accept_default(App& app);
// Puts the stashed current properties back and empties the stash; nothing without one.
void restore_addselected_stash(App& app);
// The events a drawing command started by ADDSELECTED takes without ending the override.
bool keeps_addselected_override(command_line::CommandEventKind kind);

}  // namespace orvo::ui::app::handlers
