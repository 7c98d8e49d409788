#pragma once
// Named layer states saved by this program: the XRECORDs of the "ACAD_ORVO_LAYERSTATES"
// dictionary become the drawing's layer states.

#include <orvo/core/document/document.hpp>

#include <tarsk/sections/document.hpp>

#include <cstdint>

namespace orvo::cad::dxf::import {

// A state of the same name (ASCII case ignored) is replaced in place; returns how many were read.
std::uint64_t import_layer_states(const tarsk::DxfDocument& source, core::document::Document& doc);

}  // namespace orvo::cad::dxf::import
