#pragma once
// Colours, content formats, borders and cell styles as table styles and tables store them.

#include <cstdint>
#include <string>
#include <vector>

namespace brenk {

// A colour as table data and DBCOLOR objects store it.
struct CellColor {
  std::int16_t color_index = 0;
  std::uint32_t true_color = 0;
  std::uint8_t color_flags = 0;
  std::string color_name, book_name;  // present when flag bit 0 / bit 1 is set
};

struct ContentFormat {
  std::int32_t property_override_flags = 0, property_flags = 0, value_data_type = 0, value_unit_type = 0;
  std::string value_format;
  double rotation = 0, block_scale = 0;
  std::int32_t cell_alignment = 0;
  CellColor content_color;
  std::uint64_t text_style = 0;
  double text_height = 0;
};

struct CellBorder {
  std::int32_t edge_flags = 0, property_overrides = 0, border_type = 0;
  CellColor color;
  std::int32_t line_weight = 0;
  std::uint64_t linetype = 0;
  bool invisible = false;
  double double_line_spacing = 0;
};

struct CellStyle {
  std::int32_t style_type = 0;
  bool has_data = false;
  std::int32_t property_override_flags = 0, merge_flags = 0;
  CellColor background_color;
  std::int32_t content_layout_flags = 0;
  ContentFormat content_format;
  std::int16_t margin_override_flags = 0;
  double vertical_margin = 0, horizontal_margin = 0, bottom_margin = 0, right_margin = 0,
         margin_horizontal_spacing = 0, margin_vertical_spacing = 0;
  std::vector<CellBorder> borders;  // at most 6
};

struct NamedCellStyle {
  std::int32_t lead_value = 0;
  CellStyle cell_style;
  std::int32_t style_id = 0, style_class = 0;
  std::string style_name;
};

}  // namespace brenk
