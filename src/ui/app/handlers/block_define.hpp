#pragma once
// -BLOCK on the command line: the selected entities become a named block whose origin is the
// base point picked last, and are replaced by a reference to it (one undo step).

#include <kit/vec.hpp>

#include <cstdint>
#include <string>

namespace orvo::ui::app {
class App;
}

namespace orvo::ui::app::handlers {

// What becomes of the selected entities once the block is made.
enum class BlockObjectAction : std::uint8_t { Retain = 0, ConvertToBlock = 1, Delete = 2 };

void start_block_define(App& app);
// Enter after "Select objects:"; false when -BLOCK is not waiting for a selection.
bool block_define_accept_default(App& app);
// The base point answer; false when -BLOCK is not waiting for it.
bool block_base_point(App& app, kit::Vec2 at);
void create_block_from_selection(App& app, const std::string& name, kit::Vec2 base, BlockObjectAction action);
void cancel_block_define(App& app);

}  // namespace orvo::ui::app::handlers
