#pragma once
// The TABLE record (ACAD_TABLE): a grid of rows of cells with the table-level settings, and the
// per-cell values a file gives, which the readers place into the grid.
#include <tarsk/entities/entity.hpp>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace tarsk {

enum class TableCellContentType : std::uint8_t { Empty = 0, Value = 1, Field = 2, Block = 4 };
enum class TableCellDataType : std::uint8_t { Text = 1, Integer = 2, Double = 4 };
enum class TableFlowDirection : std::uint8_t { Down = 0, Up = 1 };

struct TableCellState {
  bool content_locked = false;
  bool content_readonly = false;
  bool format_locked = false;
  bool format_readonly = false;
  bool operator==(const TableCellState&) const = default;
};

// One cell as a file gives it: every value optional.
struct TableCellOverrides {
  std::optional<double> text_height;
  std::optional<double> rotation;
  std::optional<std::string> text;
  std::optional<std::int32_t> merge_columns;
  std::optional<std::int32_t> merge_rows;
  std::optional<std::int32_t> content_color;
  std::optional<std::int32_t> background_color;
  std::optional<std::int32_t> cell_type;
  bool merged = false;
  std::optional<bool> background_fill;
  bool operator==(const TableCellOverrides&) const = default;
};

struct TableCell {
  TableCellContentType content_type = TableCellContentType::Empty;
  TableCellDataType data_type = TableCellDataType::Text;
  TableCellState state;
  std::string text_value;
  double numeric_value = 0.0;
  Handle block_handle = 0;
  double block_scale = 1.0;
  double text_height = 0.18;
  double rotation = 0.0;
  std::int32_t content_color = 256;
  std::int32_t background_color = 256;
  bool background_enabled = false;
  std::array<double, 4> border_width{};
  std::array<std::int32_t, 4> border_color{256, 256, 256, 256};
  std::array<bool, 4> border_visible{true, true, true, true};
  std::int32_t merge_right = 0;
  std::int32_t merge_down = 0;
  Handle cell_style_handle = 0;
  Handle field_handle = 0;

  // Writes what the file gave for this cell into it.
  void apply_overrides(const TableCellOverrides& o);
  bool operator==(const TableCell&) const = default;
};

struct TableRow {
  std::vector<TableCell> cells;
  double height = 0.0;
  bool operator==(const TableRow&) const = default;
};

struct Table {
  EntityCommon common;
  std::string block_name;
  Point3D insertion_point;
  Point3D horizontal_direction{1.0, 0.0, 0.0};
  Handle table_style_handle = 0;
  std::int32_t table_flag = 0;
  TableFlowDirection flow_direction = TableFlowDirection::Down;
  std::vector<TableRow> rows;
  std::vector<double> column_widths;
  std::vector<double> row_heights;
  std::int32_t override_flag = 0;
  std::int32_t border_color_override = 256;
  std::int32_t border_lineweight_override = -1;
  bool border_visibility_override = true;
  bool has_title_row = true;
  bool has_header_row = true;
  bool suppress_title = false;
  bool suppress_header = false;
  std::int32_t version = 0;
  std::vector<std::string> binary_data;
  std::optional<std::int64_t> binary_data_size;
  Handle handle_343 = 0;
  std::int32_t table_flags_93 = 0;
  std::int32_t flags_94 = 0;
  std::int32_t flags_95 = 0;
  std::int32_t flags_96 = 0;
  double margin_h = 0.0;
  double margin_v = 0.0;
  std::vector<double> border_sizes;
  std::vector<std::vector<RawPair>> cell_raw_pairs;   // one list per cell, in file order
  std::int32_t raw_row_count = 0;
  std::int32_t raw_merged_count = 0;
  std::vector<double> raw_row_heights;

  // `rows` rows of `columns` default cells (height 0) and one 2.5 width per column.
  [[nodiscard]] static Table with_grid(std::size_t rows, std::size_t columns);
  bool operator==(const Table&) const = default;
};

// The values one cell's pairs (in file order, values trimmed) give; never fails.
[[nodiscard]] TableCellOverrides parse_table_cells(const std::vector<RawPair>& pairs);

DxfEntityKind kind_of(const Table&);
std::optional<BoundingBox> bounds_of(const Table&);

}  // namespace tarsk
