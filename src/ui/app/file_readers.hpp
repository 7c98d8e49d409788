#pragma once
// The drawing readers of the background open, by file extension.

#include <orvo/ui/app/file_loads.hpp>

namespace orvo::ui::app {

// "dxf": the DXF import; "dwg", "dws", "dwt": the DWG import; any other extension has no reader yet.
DrawingReader drawing_reader_for(std::string_view extension);

// The view a loaded drawing opens with: its saved view fitted to a drawing area `area_height`
// points high, else its extents, else unchanged; on a paper layout its whole sheet.
void apply_initial_view(core::document::Document& doc, const std::optional<kit::Vec2>& view_center,
                        std::optional<double> view_height, kit::Vec2f area_size);

}  // namespace orvo::ui::app
