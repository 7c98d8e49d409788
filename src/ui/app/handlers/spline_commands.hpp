#pragma once
// SPLINE: points typed with the command make the curve at once; without them the points are
// collected in the drawing and Enter makes it. Fit points are interpolated; control vertices are
// used as given with clamped uniform knots.

#include <kit/vec.hpp>

#include <cstdint>
#include <vector>

namespace orvo::ui::app {
class App;
}

namespace orvo::ui::app::handlers {

void handle_spline(App& app, bool control_vertices, std::uint8_t degree, const std::vector<kit::Vec2>& points);
// Enter while SPLINE collects points; false when SPLINE is not drawing.
bool finish_spline(App& app);

}  // namespace orvo::ui::app::handlers
