#pragma once
// A table style: the look of the title, header and data cells of a table (text height, text and
// fill colour, horizontal alignment), one cell margin and one border description.

#include <tarsk/sections/objects.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace orvo::core::document {

using TableRgb = std::array<std::uint8_t, 3>;

struct TableStyle {
  std::string name;
  std::string description;
  std::string text_style = "Standard";
  double data_text_height = 2.5;
  double header_text_height = 2.5;
  double title_text_height = 3.5;
  double cell_margin = 1.5;  // both axes
  std::optional<TableRgb> title_fill_color, header_fill_color, data_fill_color;
  std::optional<TableRgb> data_text_color, header_text_color, title_text_color;
  std::optional<TableRgb> border_color;
  float border_width = 1.0f;  // screen pixels
  std::uint8_t data_alignment = 1, header_alignment = 1, title_alignment = 1;  // 0 left, 1 centre, 2 right
  std::uint8_t border_mode = 0;  // 3: borders shown, 0: not
  std::uint64_t handle = 0;  // the handle the drawing gave it; 0 for a style made here
  bool operator==(const TableStyle&) const = default;

  // A style of that name with the values of a new table style.
  static TableStyle named(std::string style_name);
};

// The colour of a palette index; none for by-block (0), by-layer (256) and anything outside 1..255.
std::optional<TableRgb> table_palette_color(int index);

// A lineweight in hundredths of a millimetre as a border width in screen pixels (96 per inch),
// at least 0.1; by-layer, by-block and default (negative) give 1.
float border_width_from_lineweight(int lineweight);

// A cell attachment (1 top left ... 9 bottom right, in rows of three) as a horizontal alignment.
std::uint8_t alignment_from_attachment(int attachment);

// A DXF TABLESTYLE object under the name its dictionary entry gives it: description, cell margin
// (code 40), and the data, title and header cell groups (each opened by a code 7) with their
// text heights, attachments, text and fill colours; the data group's first border gives the
// border colour, width and visibility. Values the object lacks keep those of a new style.
TableStyle table_style_from_dxf(std::string style_name, const tarsk::DxfObject::TableStyle& record);

}  // namespace orvo::core::document
