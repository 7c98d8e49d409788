#pragma once
// ZOOM: the window picked corner by corner, and the options that need no pointer (Extents, All,
// Object, Scale, Center, In, Out, Previous). The fits keep the pane's view and the drawing's
// stored view together; every fit remembers the view it leaves for ZOOM Previous.

#include <orvo/ui/command_line/command_event.hpp>

#include <kit/vec.hpp>

namespace orvo::ui::app {
class App;
}

namespace orvo::ui::app::handlers {

// The zoom events; false for any other event.
bool handle_zoom_event(App& app, const command_line::CommandEvent& event);
// ZOOM Window waits for its corners (typed points and drawing-area clicks go here).
bool zoom_window_pending(const App& app);
void zoom_window_point(App& app, kit::Vec2 at);

}  // namespace orvo::ui::app::handlers
