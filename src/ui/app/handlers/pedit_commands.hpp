#pragma once
// PEDIT: the target polyline (a line or an arc is converted first) and the options of its edit
// loop, each one undo step. The command line turns option words into events and keeps the loop's
// flags; these handlers change the drawing and write the prompts and notices.

#include <orvo/ui/command_line/command_event.hpp>

#include <kit/vec.hpp>

namespace orvo::ui::app {
class App;
}

namespace orvo::ui::app::handlers {

void start_pedit(App& app);
// One option event of the edit loop; false for an event that is not PEDIT's.
bool handle_pedit_option(App& app, command_line::CommandEventKind kind);
// The answer to the width prompt (Enter gives 0); false when no width is asked for.
bool pedit_width_answer(App& app, double width);
// Insert or Delete waits for a pick in the drawing.
bool pedit_vertex_pick_pending(const App& app);
void pedit_vertex_pick(App& app, kit::Vec2 at);
// Escape, or the drawing went away: the edit loop ends.
void cancel_pedit(App& app);

}  // namespace orvo::ui::app::handlers
