#pragma once
// COPYCLIP, CUTCLIP, PASTECLIP, PASTEORIG and PASTEBLOCK through the program's own clipboard,
// which keeps whole entity copies so a paste loses no property.

#include <orvo/cad/entities/entity.hpp>

#include <kit/vec.hpp>

#include <memory>
#include <string>
#include <vector>

namespace orvo::ui::app {
class App;
}

namespace orvo::ui::app::handlers {

void copy_clip(App& app, bool cut);
// What a copy puts on the operating system's clipboard: the count, then one line per kind.
std::string clipboard_summary(const std::vector<std::unique_ptr<cad::entities::Entity>>& entities);
void paste_clip(App& app);
void paste_original(App& app);
void paste_as_block(App& app);

// PASTECLIP waits for insertion points until Enter.
bool paste_pick_pending(const App& app);
void place_pasted_entities(App& app, kit::Vec2 at);
// Enter: a waiting COPYCLIP or CUTCLIP runs, or PASTECLIP ends; false when neither is running.
bool clipboard_accept_default(App& app);
void cancel_clipboard(App& app);

}  // namespace orvo::ui::app::handlers
