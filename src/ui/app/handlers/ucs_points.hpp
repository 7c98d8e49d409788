#pragma once
// The UCS point options: three points, a new origin, or an origin and a Z direction make a named
// UCS of the drawing and set it current.

namespace orvo::ui::app {
class App;
}

namespace orvo::ui::app::handlers {

// Runs when the UCS mode has its points; false in any other mode.
bool ucs_from_draw_points(App& app);

}  // namespace orvo::ui::app::handlers
