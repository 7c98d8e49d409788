#include <tarsk/entities/table.hpp>

#include <kit/num_text.hpp>

#include <cctype>
#include <charconv>
#include <cmath>

namespace tarsk {

namespace {

// An optional sign and decimal digits within the i32 range; nothing else.
std::optional<std::int32_t> strict_i32(std::string_view t) {
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  if (t.empty() || t.front() == '+') return std::nullopt;
  std::int32_t v = 0;
  const auto res = std::from_chars(t.data(), t.data() + t.size(), v);
  if (res.ec != std::errc() || res.ptr != t.data() + t.size()) return std::nullopt;
  return v;
}

std::string_view trimmed(std::string_view t) {
  while (!t.empty() && std::isspace(static_cast<unsigned char>(t.front()))) t.remove_prefix(1);
  while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back()))) t.remove_suffix(1);
  return t;
}

std::int32_t merge_span(std::optional<std::int32_t> count) {
  return count && *count >= 2 ? *count - 1 : 0;
}

}  // namespace

Table Table::with_grid(std::size_t rows, std::size_t columns) {
  Table t;
  t.rows.assign(rows, TableRow{std::vector<TableCell>(columns), 0.0});
  t.column_widths.assign(columns, 2.5);
  return t;
}

void TableCell::apply_overrides(const TableCellOverrides& o) {
  if (o.text) {
    content_type = TableCellContentType::Value;
    text_value = *o.text;
  } else if (o.cell_type == 2) {
    content_type = TableCellContentType::Block;
  }
  if (o.text_height) text_height = *o.text_height;
  if (o.rotation) rotation = *o.rotation;
  if (!o.merged) {
    if (o.merge_columns) merge_right = merge_span(o.merge_columns);
    if (o.merge_rows) merge_down = merge_span(o.merge_rows);
  }
  if (o.content_color) content_color = *o.content_color;
  if (o.background_color) background_color = *o.background_color;
  if (o.background_fill) background_enabled = *o.background_fill;
}

TableCellOverrides parse_table_cells(const std::vector<RawPair>& pairs) {
  TableCellOverrides o;
  std::optional<std::string> plain;
  std::string value;
  bool in_value = false;
  for (const RawPair& p : pairs) {
    const std::string_view v = trimmed(p.value);
    switch (p.code) {
      case 140: o.text_height = kit::parse_f64(v); break;
      case 145: o.rotation = kit::parse_f64(v); break;
      case 63: o.background_color = strict_i32(v); break;
      case 64: o.content_color = strict_i32(v); break;
      case 171: o.cell_type = strict_i32(v); break;
      case 173: o.merged = strict_i32(v).value_or(0) != 0; break;
      case 175: o.merge_columns = strict_i32(v); break;
      case 176: o.merge_rows = strict_i32(v); break;
      case 283: o.background_fill = strict_i32(v).value_or(0) != 0; break;
      case 301: if (v == "CELL_VALUE") in_value = true; break;
      case 304: if (v == "ACVALUE_END") in_value = false; break;
      case 1:
        if (in_value) {
          if (value.empty()) value = v;
        } else if (!plain) {
          plain = std::string(v);
        }
        break;
      case 2: if (!in_value && plain) *plain += v; break;
      case 302: if (in_value && !v.empty()) value = v; break;
      default: break;
    }
  }
  if (!value.empty()) {
    o.text = std::move(value);
  } else if (plain && !plain->empty()) {
    o.text = std::move(plain);
  }
  return o;
}

DxfEntityKind kind_of(const Table&) { return DxfEntityKind::Table; }

std::optional<BoundingBox> bounds_of(const Table& t) {
  // The grid from the insertion point: columns along x, rows down or up by the flow direction;
  // without row heights each row counts half a unit.
  double width = 0.0;
  for (double w : t.column_widths) width += w;
  double height = 0.0;
  for (double h : t.row_heights) height += h;
  if (t.row_heights.empty()) height = 0.5 * static_cast<double>(t.rows.size());
  if (width == 0.0 || height == 0.0) return std::nullopt;
  const Point3D& p = t.insertion_point;
  const double far_y = t.flow_direction == TableFlowDirection::Up ? p.y + height : p.y - height;
  const double far_x = p.x + width;
  return BoundingBox{{std::fmin(p.x, far_x), std::fmin(p.y, far_y), p.z}, {std::fmax(p.x, far_x), std::fmax(p.y, far_y), p.z}};
}

}  // namespace tarsk
