// Template body: the TABLE (ACAD_TABLE) reader: table-level codes, then one pair list per cell,
// placed into the grid when the entity ends. Included only through entities_section.ipp by the
// instance files under reader/instances/.
#pragma once

#include <tarsk/reader/entity_parsers.ipp>

#include <charconv>

namespace tarsk::detail {

// The most rows, columns and cells a file may make a table grid hold.
inline constexpr std::int64_t kMaxTableGrid = 100000;

// 160: a decimal count, 0 when it is none or overflows.
inline std::int64_t decimal_i64_or_zero(std::string_view t) {
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  std::int64_t v = 0;
  const auto res = std::from_chars(t.data(), t.data() + t.size(), v);
  return res.ec == std::errc() && res.ptr == t.data() + t.size() && !t.empty() ? v : 0;
}

}  // namespace tarsk::detail

namespace tarsk {

template <PairSource R>
DxfResult<Table> parse_table(R& r) {
  Table head;   // the table-level values until the grid is built
  std::int32_t row_count = 0;
  std::int32_t column_count = 0;
  std::vector<double> row_heights;
  std::vector<double> column_widths;
  std::vector<std::vector<RawPair>> cells;
  auto loop = detail::entity_loop(r, head.common, detail::FullCommon{}, [&](const DxfPair& p) -> DxfResult<void> {
    if (p.code == 310) {
      head.binary_data.emplace_back(p.value_str());
      return {};
    }
    if (p.code == 171) cells.emplace_back();
    if (!cells.empty()) {
      cells.back().push_back({p.code, std::string(p.value_str())});
      return {};
    }
    switch (p.code) {
      case 2: head.block_name = std::string(p.value_str()); return {};
      case 10: case 20: case 30: return detail::coord_into(head.insertion_point, p);
      case 11: case 21: case 31: return detail::coord_into(head.horizontal_direction, p);
      case 40: return detail::f64_into(head.margin_h, p);
      case 41: return detail::f64_into(head.margin_v, p);
      case 90: return detail::i32_into(head.raw_row_count, p);
      case 91: return detail::i32_into(row_count, p);
      case 92:
        KIT_TRY(detail::i32_into(column_count, p));
        head.raw_merged_count = column_count;
        return {};
      case 93: return detail::i32_into(head.table_flags_93, p);
      case 94: return detail::i32_into(head.flags_94, p);
      case 95: return detail::i32_into(head.flags_95, p);
      case 96: return detail::i32_into(head.flags_96, p);
      case 140: {
        KIT_TRY_ASSIGN(double v, p.as_f64());
        head.border_sizes.push_back(v);
        return {};
      }
      case 141: {
        KIT_TRY_ASSIGN(double v, p.as_f64());
        row_heights.push_back(v);
        return {};
      }
      case 142: {
        KIT_TRY_ASSIGN(double v, p.as_f64());
        column_widths.push_back(v);
        return {};
      }
      case 160: head.binary_data_size = detail::decimal_i64_or_zero(p.value_str()); return {};
      case 170: {
        KIT_TRY_ASSIGN(std::int16_t v, p.as_i16());
        head.flow_direction = v == 1 ? TableFlowDirection::Up : TableFlowDirection::Down;
        return {};
      }
      case 280: return detail::i32_into(head.version, p);
      case 281: return detail::flag_into(head.suppress_title, p);
      case 282: return detail::flag_into(head.suppress_header, p);
      case 342: head.table_style_handle = detail::handle_or_zero(p); return {};
      case 343: head.handle_343 = detail::handle_or_zero(p); return {};
      default: return {};
    }
  });
  if (!loop) return kit::Err(std::move(loop).error());

  // The grid: by the column count and the cells given, bounded so a file cannot make it huge.
  std::int64_t rows = 0;
  std::int64_t columns = 0;
  if (column_count < 1) {
    columns = 1;
    rows = std::clamp<std::int64_t>(row_count, 0, detail::kMaxTableGrid);
  } else {
    columns = std::min<std::int64_t>(column_count, detail::kMaxTableGrid);
    const auto n = static_cast<std::int64_t>(cells.size());
    rows = std::clamp<std::int64_t>((n + columns - 1) / columns, 0, detail::kMaxTableGrid);
  }
  if (rows * columns > detail::kMaxTableGrid) rows = detail::kMaxTableGrid / columns;

  Table t = Table::with_grid(static_cast<std::size_t>(rows), static_cast<std::size_t>(columns));
  t.common = std::move(head.common);
  t.block_name = std::move(head.block_name);
  t.insertion_point = head.insertion_point;
  t.horizontal_direction = head.horizontal_direction;
  t.table_style_handle = head.table_style_handle;
  t.flow_direction = head.flow_direction;
  t.suppress_title = head.suppress_title;
  t.suppress_header = head.suppress_header;
  t.version = head.version;
  t.binary_data = std::move(head.binary_data);
  t.binary_data_size = head.binary_data_size;
  t.handle_343 = head.handle_343;
  t.table_flags_93 = head.table_flags_93;
  t.flags_94 = head.flags_94;
  t.flags_95 = head.flags_95;
  t.flags_96 = head.flags_96;
  t.margin_h = head.margin_h;
  t.margin_v = head.margin_v;
  t.border_sizes = std::move(head.border_sizes);
  t.raw_row_count = head.raw_row_count;
  t.raw_merged_count = head.raw_merged_count;
  for (std::size_t i = 0; i < row_heights.size() && i < t.rows.size(); ++i) t.rows[i].height = row_heights[i];
  t.raw_row_heights = row_heights;
  t.row_heights = std::move(row_heights);
  if (!column_widths.empty()) t.column_widths = std::move(column_widths);

  const auto cols = static_cast<std::size_t>(columns);
  for (std::size_t k = 0; k < cells.size(); ++k) {
    const std::size_t row = k / cols;
    if (row >= t.rows.size()) break;   // cells beyond the grid change nothing
    TableCell& cell = t.rows[row].cells[k % cols];
    const auto field = std::find_if(cells[k].begin(), cells[k].end(), [](const RawPair& p) { return p.code == 344; });
    if (field != cells[k].end()) {
      if (auto h = parse_handle_hex(field->value)) cell.field_handle = *h;
    }
    cell.apply_overrides(parse_table_cells(cells[k]));
  }
  t.cell_raw_pairs = std::move(cells);
  return t;
}

}  // namespace tarsk
