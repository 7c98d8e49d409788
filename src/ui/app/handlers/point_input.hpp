#pragma once
// Typed points and the point-list options of the draw modes: a typed point goes to the active
// mode (entering the mode of the active command when none is active yet), Close closes a LINE run
// or a polyline, Undo takes back the last point, and Finish ends the mode with what remains.

namespace orvo::ui::app {
class App;
}

namespace orvo::ui::app::handlers {

void handle_point_input(App& app, double x, double y, bool relative);
// A length at an angle (degrees, in the UCS) from the last point of a LINE or polyline.
void handle_polar_input(App& app, double angle_deg, double length);
// A length from the last point towards the cursor.
void handle_length_input(App& app, double length);
// LINE's FROM result: a point in UCS coordinates.
void handle_line_from_point(App& app, double x, double y);
void close_current_shape(App& app);
void undo_last_point(App& app);
void finish_drawing(App& app);

}  // namespace orvo::ui::app::handlers
