#pragma once
// Typed points and the point-list options of the draw modes: a typed point goes to the active
// mode (entering the mode of the active command when none is active yet), Close closes a LINE run
// or a polyline, Undo takes back the last point, and Finish ends the mode with what remains.

namespace orvo::ui::app {
class App;
}

namespace orvo::ui::app::handlers {

void handle_point_input(App& app, double x, double y, bool relative);
void close_current_shape(App& app);
void undo_last_point(App& app);
void finish_drawing(App& app);

}  // namespace orvo::ui::app::handlers
