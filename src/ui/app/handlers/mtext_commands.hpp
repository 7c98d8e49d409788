#pragma once
// MTEXT on the command line: two corners of the text box (or the first corner and a typed width),
// then the in-place editor takes the text.

#include <kit/vec.hpp>

namespace orvo::ui::app {
class App;
}

namespace orvo::ui::app::handlers {

void start_mtext(App& app);
// A point while MTEXT waits for a corner; false when it does not.
bool mtext_point(App& app, kit::Vec2 at);
// The first corner is stored; the second opens the editor on the box between the two.
void handle_mtext_corner_point(App& app, kit::Vec2 at);
// The Width option after the first corner: the box is that wide.
void handle_mtext_width_set(App& app, double width);
// Opens the editor on a new MTEXT whose box has its top-left corner at (x, y) and the given width
// (0 none), with the answers given to MTEXT's options; the command ends.
void create_mtext_at(App& app, double x, double y, double width);

}  // namespace orvo::ui::app::handlers
