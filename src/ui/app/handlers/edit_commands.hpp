#pragma once
// TRIM, EXTEND, OFFSET, FILLET and CHAMFER between their start and their end: the edge and object picks,
// the typed values and Enter answers of their steps, and the commits with their undo records.
// A pick is a world point: a click in the drawing area or a point typed at the prompt.

#include <orvo/ui/command_line/command_event.hpp>

#include <kit/vec.hpp>

#include <optional>

namespace orvo::ui::app {
class App;
}

namespace orvo::ui::app::handlers {

void start_trim(App& app);
void start_extend(App& app);
void start_offset(App& app, std::optional<double> distance);
void start_fillet(App& app);
void start_chamfer(App& app);
void offset_set_multiple(App& app);
void offset_exit(App& app);
void offset_undo(App& app);

// True when a command waits for a pick (the drawing area then hands its clicks here): a modify
// command's object or point, objects to select, ARRAY's centre, CENTERMARK's circles.
bool edit_pick_pending(const App& app);
// The picks of TRIM, EXTEND, OFFSET, FILLET, CHAMFER, PEDIT, paste and -BLOCK alone.
bool modify_pick_pending(const App& app);
// One pick at `at`, found within `tolerance` drawing units.
void handle_edit_pick(App& app, kit::Vec2 at, double tolerance);
// The pick tolerance of a typed point.
double typed_pick_tolerance(const App& app);

// A typed number or an Enter for the running modify command; false when none takes it.
bool edit_numeric_input(App& app, double x);
bool edit_accept_default(App& app);

// Escape: the modify command's picks are dropped.
void cancel_edit(App& app);

}  // namespace orvo::ui::app::handlers
