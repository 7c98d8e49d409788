#pragma once
// RENAME carried out on the active drawing: a layer, a block, a text style or a dimension style
// gets a new name and everything that names it follows.

#include <cstdint>
#include <string>

namespace orvo::ui::app {
class App;
}

namespace orvo::ui::app::handlers {

// 0 layer, 1 block, 2 text style, 3 dimension style, 4 linetype; anything else is unknown.
using NamedObjectKind = std::uint8_t;

struct RenameRequest {
  std::string old_name;
  std::string new_name;
  NamedObjectKind kind = 0;
};

// Renames in the active drawing and reports the outcome on the command line; a refusal is an
// error line and changes nothing. Any typed RENAME sequence under way ends.
void carry_out_rename(App& app, const RenameRequest& request);

}  // namespace orvo::ui::app::handlers
