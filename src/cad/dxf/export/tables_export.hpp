#pragma once
// The drawing's named tables as DXF table records: dimension styles (with the header's dimension
// variables following the current style), UCSs, saved views and the viewport table.

#include <orvo/core/document/dimension_styles.hpp>
#include <orvo/core/document/document.hpp>

#include <tarsk/sections/document.hpp>
#include <tarsk/sections/tables.hpp>

#include <optional>
#include <string_view>

namespace orvo::cad::dxf::dxf_export {

// The DIMSTYLE record of one style (handle 0).
tarsk::DxfDimStyle dimstyle_to_record(const core::document::DimensionStyle& style);

// Every dimension style; the document's "Standard" replaces the library's STANDARD record.
// $DIMSTYLE names the current style and the header's dimension variables take its values.
void export_dimension_styles(const core::document::Document& doc, tarsk::DxfDocument& out);

// One UCS record per named UCS ("WORLD" included) and $UCSNAME for the current one.
void export_ucs_table(const core::document::Document& doc, tarsk::DxfDocument& out);

// One VIEW record per saved view.
void export_named_views(const core::document::Document& doc, tarsk::DxfDocument& out);

// The view the user was looking at: its centre and the height of drawing it shows.
struct ActiveView {
  double center_x = 0.0;
  double center_y = 0.0;
  double height = 0.0;
};

// The "*ACTIVE" viewport from the given view (a view of no height is not written), and one VPORT
// record per pane of each named viewport configuration.
void export_viewports(const core::document::Document& doc, const std::optional<ActiveView>& active,
                      tarsk::DxfDocument& out);

}  // namespace orvo::cad::dxf::dxf_export
