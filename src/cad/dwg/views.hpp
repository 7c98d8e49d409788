#pragma once
// The saved views of a DWG drawing (its VPORT records) in the form the DXF import's view passes
// read, so the drawing opens at the view it was saved with and keeps its viewport configurations.

#include <brenk/document.hpp>

#include <tarsk/sections/tables.hpp>

#include <vector>

namespace orvo::cad::dwg {

// One record per VPORT record of the drawing, in the drawing's order. Angles become degrees.
std::vector<tarsk::DxfVPort> vport_records(const brenk::DwgDocument& dwg);

}  // namespace orvo::cad::dwg
