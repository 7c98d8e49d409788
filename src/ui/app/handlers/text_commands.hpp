#pragma once
// TEXT on the command line: the start point, the height (unless the style fixes it), the
// rotation, then one text per typed line, each on the line below the last; an empty line ends it.

#include <kit/vec.hpp>

#include <string_view>

namespace orvo::ui::app {
class App;
}

namespace orvo::ui::app::handlers {

void start_text(App& app);
// A point while TEXT runs: the start point, or a height or rotation shown by a second point.
// False when TEXT does not wait for one.
bool text_point(App& app, kit::Vec2 at);
void handle_text_start_point(App& app, kit::Vec2 at);
void handle_text_height_set(App& app, double height);
void handle_text_rotation_set(App& app, double rotation_deg);
void handle_text_entry_line(App& app, std::string_view line);
// Ends TEXT: its answers and the line entry are dropped; texts already made stay.
void finish_text(App& app);

}  // namespace orvo::ui::app::handlers
