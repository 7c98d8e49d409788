#pragma once
// The draw order a DWG drawing keeps apart from its entity list: a SORTENTSTABLE per space gives
// some entities a sort handle of their own ("bring to front", "send to back"); every other entity
// sorts by its own handle. Left out, a hatch sent behind its lines or a text brought in front of a
// wipeout would be drawn in file order instead.

#include <orvo/core/document/document.hpp>

#include <brenk/document.hpp>

#include <cstdint>

namespace orvo::cad::dwg {

// Orders the entities of model space and of every paper space that has a table with at least one
// entity sorted apart from its handle. Returns how many tables were applied.
std::uint64_t apply_draw_order(const brenk::DwgDocument& dwg, core::document::Document& doc);

}  // namespace orvo::cad::dwg
