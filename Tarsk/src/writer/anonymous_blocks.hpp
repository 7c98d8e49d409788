#pragma once
// R12 stand-ins held in anonymous blocks: an MTEXT, hatch, leader, table or multileader written
// for R12 goes into a "*U" block ("*X" for a hatch) and an INSERT at the origin takes its place,
// so other programs keep its pieces together as one object (internal to writer/).
#include <tarsk/sections/document.hpp>
#include <tarsk/sections/header.hpp>

#include <cstddef>

namespace tarsk::writer::detail {

// True when the version is R12 or older and some entity would move into a block.
[[nodiscard]] bool needs_anonymous_blocks(const DxfDocument& doc, DxfVersion version);

// Moves every such entity of the model space, the paper space and the existing blocks into a
// block of its own; returns the number of INSERTs made. Nothing happens after R12.
std::size_t move_into_anonymous_blocks(DxfDocument& doc, DxfVersion version);

}  // namespace tarsk::writer::detail
