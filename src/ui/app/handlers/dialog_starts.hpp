#pragma once
// RENAME, BDEFINE and DDINSERT: their windows are opened with what they show; the windows do the
// work. A rename typed on the command line is carried out without the window.

namespace orvo::ui::app {
class App;
}

namespace orvo::ui::app::handlers {

void start_rename(App& app);
void start_block_dialog(App& app);
void start_insert_dialog(App& app);

}  // namespace orvo::ui::app::handlers
