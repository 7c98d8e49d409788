#pragma once
// The saved views of a DWG drawing (its VPORT records) in the form the DXF import's view passes
// read, so the drawing opens at the view it was saved with and keeps its viewport configurations.

#include <orvo/core/document/document.hpp>

#include <brenk/document.hpp>

#include <tarsk/sections/tables.hpp>

#include <vector>

namespace orvo::cad::dwg {

// One record per VPORT record of the drawing, in the drawing's order. Angles become degrees.
std::vector<tarsk::DxfVPort> vport_records(const brenk::DwgDocument& dwg);

// The grid settings of the current viewport (the first "*Active" record, else the first record):
// spacing per axis when above 0, the grid flag always, the display flags when 0 or more and the
// major-line count when 1 or more; a value that fails its test leaves the document's setting.
// Nothing changes without VPORT records.
void apply_vport_grid(const brenk::DwgDocument& dwg, core::document::Document& doc);

}  // namespace orvo::cad::dwg
