#pragma once
// HATCH on the command line: one solid hatch filling the closed objects of the selection
// (circles, closed polylines, full ellipses); other objects are named and skipped.

namespace orvo::ui::app {
class App;
}

namespace orvo::ui::app::handlers {

void start_hatch(App& app);
void hatch_from_selection(App& app);
// Enter after the object prompt; false when HATCH does not wait for a selection.
bool hatch_accept_default(App& app);

}  // namespace orvo::ui::app::handlers
