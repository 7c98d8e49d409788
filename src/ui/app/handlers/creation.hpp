#pragma once
// Entities from typed draw points: once the collected points complete the active mode's shape, the
// entity is built with the drawing's current properties, added to the active drawing, reported on
// the command line and recorded for undo in that drawing's history.

namespace orvo::ui::app {
class App;
}

namespace orvo::ui::app::handlers {

void create_entity_from_draw_points(App& app);

}  // namespace orvo::ui::app::handlers
