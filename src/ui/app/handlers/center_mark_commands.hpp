#pragma once
// CENTERMARK: an associative centre mark on each selected circle or arc, or on those picked next;
// its Layer option sets the drawing's layer for new marks.

#include <kit/vec.hpp>

#include <string_view>

namespace orvo::ui::app {
class App;
}

namespace orvo::ui::app::handlers {

void center_mark(App& app);
void center_mark_layer_prompt(App& app);
void center_mark_layer(App& app, std::string_view answer);
// A point while CENTERMARK waits for picks: the circle or arc there gets a mark. False when
// CENTERMARK does not wait.
bool center_mark_pick(App& app, kit::Vec2 at, double tolerance);
// Enter ends CENTERMARK's picking; false when CENTERMARK does not run.
bool center_mark_accept_default(App& app);
// At most 255 characters, none of " * , / : ; < = > ? \ ` |.
bool is_valid_layer_name(std::string_view name);

}  // namespace orvo::ui::app::handlers
