#pragma once
// Anonymous "*D" blocks for R10 and R12 files: a dimension there is shown only through the
// block it names, so a dimension made in the program, or read from a newer file without its
// block, gets one drawn from its definition points (internal to writer/).
#include <tarsk/sections/document.hpp>
#include <tarsk/sections/header.hpp>

#include <string>
#include <vector>

namespace tarsk::writer::detail {

// True when the version shows dimensions by their blocks and some dimension lacks its block.
[[nodiscard]] bool needs_dimension_blocks(const DxfDocument& doc, DxfVersion version);

// Gives every dimension of the model space, the paper space and the existing blocks a "*D"
// block that exists; nothing happens for versions after R12. Returns the names of the blocks made.
std::vector<std::string> add_dimension_blocks(DxfDocument& doc, DxfVersion version);

}  // namespace tarsk::writer::detail
