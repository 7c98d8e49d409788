#pragma once
// The command line belongs to the active drawing: its history, recall list and last command are
// kept per drawing and swapped when another drawing becomes active, and a command running in the
// drawing that is left ends there.

namespace orvo::ui::app {
class App;
}

namespace orvo::ui::app::handlers {

// Brings the command line in line with the active drawing; nothing happens when that drawing's
// lines are already shown. Call after anything that may change the active drawing.
void sync_active_document_state(App& app);

}  // namespace orvo::ui::app::handlers
