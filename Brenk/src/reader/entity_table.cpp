// Tables: the block-reference part, then the R13-R2007 cell grid with its override blocks, or
// the R2010 table content. The table's handles are read here, beside its data, from a second
// reader at the handle stream.

#include <brenk/reader/entity_kinds.hpp>
#include <brenk/sections/table_style.hpp>

#include <algorithm>

namespace brenk::reader::detail {

namespace {

using namespace brenk::entities;
using sections::read_cell_color;
using sections::read_cell_style;
using sections::read_content_format;

constexpr std::int32_t kMaxAttributes = 4'096;
constexpr std::int32_t kMaxColumns = 1'024;
constexpr std::int32_t kMaxRows = 16'384;
constexpr std::int64_t kMaxCells = 65'536;
constexpr std::int32_t kMaxCellAttributes = 1'024;
constexpr std::int32_t kMaxItems = 4'096;
constexpr std::uint32_t kMaxDateBytes = 64;
constexpr std::uint32_t kMaxUtf16Bytes = 65'536;

bool at_least(DwgVersion v, DwgVersion min) { return version_index(v) >= version_index(min); }

// The two readers of a table and the handle its references are relative to.
struct Streams {
  BitReader& data;
  BitReader& handles;
  DwgVersion version;
  std::uint64_t self;
  DwgResult<std::uint64_t> handle() { return sections::read_resolved_handle(handles, self); }
};

// A BL count taken as signed and accepted from 0 to `limit`.
DwgResult<std::uint32_t> read_count(BitReader& r, std::int32_t limit) {
  KIT_TRY_ASSIGN(auto raw, r.read_bl());
  const auto n = static_cast<std::int32_t>(raw);
  if (n < 0 || n > limit) return kit::Err(DwgError::eof(r.position()));
  return static_cast<std::uint32_t>(n);
}

DwgResult<Point3> read_scale(BitReader& r, DwgVersion v) {
  if (!at_least(v, DwgVersion::R2000)) return r.read_3bd();
  KIT_TRY_ASSIGN(auto high, r.read_b());
  KIT_TRY_ASSIGN(auto low, r.read_b());
  Point3 s{1, 1, 1};
  if (!high && !low) {
    KIT_TRY_ASSIGN(s.x, r.read_rd());
    KIT_TRY_ASSIGN(s.y, r.read_dd(s.x));
    KIT_TRY_ASSIGN(s.z, r.read_dd(s.x));
  } else if (!high && low) {
    KIT_TRY_ASSIGN(s.y, r.read_dd(1.0));
    KIT_TRY_ASSIGN(s.z, r.read_dd(1.0));
  } else if (high && !low) {
    KIT_TRY_ASSIGN(s.x, r.read_rd());
    s.y = s.z = s.x;
  }
  return s;
}

DwgResult<std::string> read_utf16_text(BitReader& r) {
  KIT_TRY_ASSIGN(auto n, r.read_bl());
  if (n > kMaxUtf16Bytes) return kit::Err(DwgError::eof(r.position()));
  KIT_TRY_ASSIGN(auto bytes, r.read_bytes(n));
  std::vector<std::uint16_t> units;
  const std::size_t count = n < 4 ? 0 : (n - 2) / 2;
  for (std::size_t i = 0; i < count; ++i) {
    units.push_back(static_cast<std::uint16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8)));
  }
  return utf16_to_utf8(units);
}

enum class ValueText : std::uint8_t { ByVersion, Utf16 };

DwgResult<DwgTableValue> read_table_value(Streams& s, ValueText value_text) {
  BitReader& r = s.data;
  DwgTableValue value;
  KIT_TRY_ASSIGN(value.flags, r.read_bl());
  KIT_TRY_ASSIGN(value.data_type, r.read_bl());
  std::string candidate;
  if ((value.flags & 1) == 0) {
    switch (value.data_type) {
      case 0:
      case 1: {
        KIT_TRY_ASSIGN(auto n, r.read_bl());
        value.number = static_cast<std::int32_t>(n);
        break;
      }
      case 2: {
        KIT_TRY_ASSIGN(value.number, r.read_bd());
        break;
      }
      case 4:
      case 512: {
        KIT_TRY_ASSIGN(candidate, read_utf16_text(r));
        break;
      }
      case 8: {
        KIT_TRY_ASSIGN(auto n, r.read_bl());
        if (n > kMaxDateBytes) return kit::Err(DwgError::eof(r.position()));
        KIT_TRY(r.read_bytes(n));
        break;
      }
      case 16: {
        KIT_TRY_ASSIGN(auto n, r.read_bl());
        if (n > 0) {
          KIT_TRY(r.read_2rd());
        }
        break;
      }
      case 32: {
        KIT_TRY_ASSIGN(auto n, r.read_bl());
        if (n > 0) {
          for (int i = 0; i < 3; ++i) {
            KIT_TRY(r.read_rd());
          }
        }
        break;
      }
      case 64: {
        KIT_TRY_ASSIGN(value.handle, s.handle());
        break;
      }
      default: return kit::Err(DwgError::eof(r.position()));
    }
  }
  KIT_TRY_ASSIGN(value.unit_type, r.read_bl());
  KIT_TRY_ASSIGN(value.format, r.read_tu());
  std::string text;
  if (value_text == ValueText::Utf16) {
    KIT_TRY_ASSIGN(text, r.read_tu());
  } else {
    KIT_TRY_ASSIGN(text, r.read_text(s.version));
  }
  value.text = candidate.empty() ? std::move(text) : std::move(candidate);
  return value;
}

DwgResult<DwgCustomDataItem> read_custom_data_item(Streams& s) {
  DwgCustomDataItem item;
  KIT_TRY_ASSIGN(item.name, s.data.read_tu());
  KIT_TRY_ASSIGN(item.value, read_table_value(s, ValueText::ByVersion));
  return item;
}

DwgResult<std::vector<DwgCustomDataItem>> read_custom_items(Streams& s) {
  KIT_TRY_ASSIGN(auto n, read_count(s.data, kMaxItems));
  std::vector<DwgCustomDataItem> items;
  items.reserve(n);
  for (std::uint32_t i = 0; i < n; ++i) {
    KIT_TRY_ASSIGN(auto item, read_custom_data_item(s));
    items.push_back(std::move(item));
  }
  return items;
}

DwgResult<DwgCellContent> read_cell_content(Streams& s) {
  BitReader& r = s.data;
  DwgCellContent c;
  KIT_TRY_ASSIGN(auto type, r.read_bl());
  switch (type) {
    case 0: break;
    case 1: {
      KIT_TRY_ASSIGN(c.value, read_table_value(s, ValueText::ByVersion));
      break;
    }
    case 2: {
      KIT_TRY_ASSIGN(c.field_handle, s.handle());
      break;
    }
    case 3: {
      KIT_TRY_ASSIGN(c.block_handle, s.handle());
      break;
    }
    default: return kit::Err(DwgError::eof(r.position()));
  }
  c.content_type = static_cast<std::uint8_t>(type);
  KIT_TRY_ASSIGN(auto n, read_count(r, kMaxItems));
  c.attributes.reserve(n);
  for (std::uint32_t i = 0; i < n; ++i) {
    DwgContentAttribute a;
    KIT_TRY_ASSIGN(a.attdef_handle, s.handle());
    KIT_TRY_ASSIGN(a.text, r.read_tu());
    KIT_TRY_ASSIGN(a.trailing_value, r.read_bl());
    c.attributes.push_back(std::move(a));
  }
  KIT_TRY_ASSIGN(auto has_format, r.read_bs());
  c.has_format = has_format != 0;
  if (c.has_format) {
    KIT_TRY_ASSIGN(c.format, read_content_format(r, s.handles, s.version, s.self));
  }
  return c;
}

DwgResult<DwgContentCell> read_table_cell(Streams& s) {
  BitReader& r = s.data;
  DwgContentCell cell;
  KIT_TRY_ASSIGN(cell.flags, r.read_bl());
  KIT_TRY_ASSIGN(cell.tooltip, r.read_tu());
  KIT_TRY_ASSIGN(cell.custom_data, r.read_bl());
  KIT_TRY_ASSIGN(cell.custom_items, read_custom_items(s));
  KIT_TRY_ASSIGN(auto linked, r.read_bl());
  cell.has_linked_data = linked == 1;
  if (cell.has_linked_data) {
    KIT_TRY_ASSIGN(cell.data_link_handle, s.handle());
    KIT_TRY_ASSIGN(cell.linked_rows, r.read_bl());
    KIT_TRY_ASSIGN(cell.linked_columns, r.read_bl());
    KIT_TRY_ASSIGN(cell.linked_value, r.read_bl());
  }
  KIT_TRY_ASSIGN(auto n, read_count(r, kMaxItems));
  cell.contents.reserve(n);
  for (std::uint32_t i = 0; i < n; ++i) {
    KIT_TRY_ASSIGN(auto content, read_cell_content(s));
    cell.contents.push_back(std::move(content));
  }
  KIT_TRY_ASSIGN(cell.cell_style, read_cell_style(r, s.handles, s.version, s.self));
  KIT_TRY_ASSIGN(cell.style_id, r.read_bl());
  KIT_TRY_ASSIGN(auto geometry, r.read_bl());
  cell.has_geometry = geometry != 0;
  if (cell.has_geometry) {
    KIT_TRY_ASSIGN(cell.geometry_flags, r.read_bl());
    KIT_TRY_ASSIGN(cell.geometry_width, r.read_bd());
    KIT_TRY_ASSIGN(cell.geometry_height, r.read_bd());
    KIT_TRY_ASSIGN(cell.geometry_record_flag, r.read_bl());
    KIT_TRY_ASSIGN(cell.geometry_handle, s.handle());
    if (cell.geometry_record_flag != 0) {
      DwgCellGeometry g;
      for (double& d : g.values) {
        KIT_TRY_ASSIGN(d, r.read_bd());
      }
      KIT_TRY_ASSIGN(g.trailing_value, r.read_bl());
      cell.geometry = g;
    }
  }
  return cell;
}

DwgResult<DwgTableContent> read_table_content(Streams& s) {
  BitReader& r = s.data;
  DwgTableContent c;
  KIT_TRY_ASSIGN(c.preamble_byte, r.read_rc());
  KIT_TRY_ASSIGN(c.preamble_handle, s.handle());
  KIT_TRY_ASSIGN(c.preamble_value, r.read_bl());
  if (s.version == DwgVersion::R2010) {
    KIT_TRY_ASSIGN(c.preamble_flag, r.read_b());
  } else {
    KIT_TRY_ASSIGN(c.preamble_value2, r.read_bl());
  }
  KIT_TRY_ASSIGN(c.name, r.read_tu());
  KIT_TRY_ASSIGN(c.description, r.read_tu());
  KIT_TRY_ASSIGN(auto columns, read_count(r, kMaxColumns));
  c.columns.reserve(columns);
  for (std::uint32_t i = 0; i < columns; ++i) {
    DwgTableColumn col;
    KIT_TRY_ASSIGN(col.name, r.read_tu());
    KIT_TRY_ASSIGN(col.custom_data, r.read_bl());
    KIT_TRY_ASSIGN(col.custom_items, read_custom_items(s));
    KIT_TRY_ASSIGN(col.cell_style, read_cell_style(r, s.handles, s.version, s.self));
    KIT_TRY_ASSIGN(col.style_id, r.read_bl());
    KIT_TRY_ASSIGN(col.width, r.read_bd());
    c.columns.push_back(std::move(col));
  }
  KIT_TRY_ASSIGN(auto rows, read_count(r, kMaxRows));
  c.rows.reserve(rows);
  for (std::uint32_t i = 0; i < rows; ++i) {
    DwgTableRow row;
    KIT_TRY_ASSIGN(auto cells, read_count(r, kMaxItems));
    row.cells.reserve(cells);
    for (std::uint32_t j = 0; j < cells; ++j) {
      KIT_TRY_ASSIGN(auto cell, read_table_cell(s));
      row.cells.push_back(std::move(cell));
    }
    KIT_TRY_ASSIGN(row.custom_data, r.read_bl());
    KIT_TRY_ASSIGN(row.custom_items, read_custom_items(s));
    KIT_TRY_ASSIGN(row.cell_style, read_cell_style(r, s.handles, s.version, s.self));
    KIT_TRY_ASSIGN(row.style_id, r.read_bl());
    KIT_TRY_ASSIGN(row.height, r.read_bd());
    c.rows.push_back(std::move(row));
  }
  KIT_TRY_ASSIGN(auto refs, read_count(r, kMaxItems));
  c.field_refs.reserve(refs);
  for (std::uint32_t i = 0; i < refs; ++i) {
    KIT_TRY_ASSIGN(auto h, s.handle());
    c.field_refs.push_back(h);
  }
  KIT_TRY_ASSIGN(c.cell_style, read_cell_style(r, s.handles, s.version, s.self));
  KIT_TRY_ASSIGN(auto ranges, read_count(r, kMaxItems));
  c.merged_ranges.reserve(ranges);
  for (std::uint32_t i = 0; i < ranges; ++i) {
    DwgMergedRange m;
    KIT_TRY_ASSIGN(m.top_row, r.read_bl());
    KIT_TRY_ASSIGN(m.left_column, r.read_bl());
    KIT_TRY_ASSIGN(m.bottom_row, r.read_bl());
    KIT_TRY_ASSIGN(m.right_column, r.read_bl());
    c.merged_ranges.push_back(m);
  }
  KIT_TRY_ASSIGN(c.table_style_handle, s.handle());
  KIT_TRY_ASSIGN(c.trailer_short, r.read_bs());
  KIT_TRY_ASSIGN(c.direction, r.read_3bd());
  KIT_TRY_ASSIGN(auto has_break, r.read_bl());
  c.has_break_data = has_break == 1;
  if (c.has_break_data) {
    KIT_TRY_ASSIGN(c.break_flags, r.read_bl());
    KIT_TRY_ASSIGN(c.break_flow_direction, r.read_bl());
    KIT_TRY_ASSIGN(c.break_spacing, r.read_bd());
    KIT_TRY_ASSIGN(c.break_value1, r.read_bl());
    KIT_TRY_ASSIGN(c.break_value2, r.read_bl());
    KIT_TRY_ASSIGN(auto heights, read_count(r, kMaxItems));
    c.break_heights.reserve(heights);
    for (std::uint32_t i = 0; i < heights; ++i) {
      DwgBreakHeight b;
      KIT_TRY_ASSIGN(b.position, r.read_3bd());
      KIT_TRY_ASSIGN(b.height, r.read_bd());
      KIT_TRY_ASSIGN(b.flags, r.read_bl());
      c.break_heights.push_back(b);
    }
  }
  KIT_TRY_ASSIGN(auto row_ranges, read_count(r, kMaxItems));
  c.break_row_ranges.reserve(row_ranges);
  for (std::uint32_t i = 0; i < row_ranges; ++i) {
    DwgBreakRowRange b;
    KIT_TRY_ASSIGN(b.position, r.read_3bd());
    KIT_TRY_ASSIGN(b.start_row, r.read_bl());
    KIT_TRY_ASSIGN(b.end_row, r.read_bl());
    c.break_row_ranges.push_back(b);
  }
  return c;
}

DwgResult<std::int16_t> read_bs_signed(BitReader& r) {
  KIT_TRY_ASSIGN(auto v, r.read_bs());
  return static_cast<std::int16_t>(v);
}

DwgResult<DwgTableCellOverrides> read_cell_overrides(Streams& s) {
  BitReader& r = s.data;
  DwgTableCellOverrides o;
  KIT_TRY_ASSIGN(o.override_flags, r.read_bl());
  KIT_TRY_ASSIGN(o.virtual_edge, r.read_rc());
  const std::uint32_t f = o.override_flags;
  if (f & 0x01) {
    KIT_TRY_ASSIGN(o.alignment, r.read_bs());
  }
  if (f & 0x02) {
    KIT_TRY_ASSIGN(o.background_fill_none, r.read_b());
  }
  if (f & 0x04) {
    KIT_TRY_ASSIGN(o.background_color, read_cell_color(r, s.version));
  }
  if (f & 0x08) {
    KIT_TRY_ASSIGN(o.content_color, read_cell_color(r, s.version));
  }
  if (f & 0x10) {
    KIT_TRY_ASSIGN(o.text_style_handle, s.handle());
  }
  if (f & 0x20) {
    KIT_TRY_ASSIGN(o.text_height, r.read_bd());
  }
  struct Side {
    CellColor* color;
    std::int16_t* lineweight;
    std::int16_t* visibility;
    std::uint32_t color_bit;
  };
  const Side sides[] = {{&o.top_color, &o.top_lineweight, &o.top_visibility, 0x40},
                        {&o.right_color, &o.right_lineweight, &o.right_visibility, 0x80},
                        {&o.bottom_color, &o.bottom_lineweight, &o.bottom_visibility, 0x100},
                        {&o.left_color, &o.left_lineweight, &o.left_visibility, 0x200}};
  for (const Side& side : sides) {
    // Each side's colour, lineweight and visibility bits are 0x40 << i, 0x400 << i, 0x4000 << i.
    if (f & side.color_bit) {
      KIT_TRY_ASSIGN(*side.color, read_cell_color(r, s.version));
    }
    if (f & (side.color_bit << 4)) {
      KIT_TRY_ASSIGN(*side.lineweight, read_bs_signed(r));
    }
    if (f & (side.color_bit << 8)) {
      KIT_TRY_ASSIGN(*side.visibility, read_bs_signed(r));
    }
  }
  return o;
}

DwgResult<DwgTableOverrides> read_table_overrides(Streams& s) {
  BitReader& r = s.data;
  DwgTableOverrides o;
  KIT_TRY_ASSIGN(o.override_flags, r.read_bl());
  const std::uint32_t f = o.override_flags;
  if (f & 0x01) {
    KIT_TRY_ASSIGN(o.title_suppressed, r.read_b());
  }
  if (f & 0x04) {
    KIT_TRY_ASSIGN(o.flow_direction, r.read_bs());
  }
  if (f & 0x08) {
    KIT_TRY_ASSIGN(o.horizontal_margin, r.read_bd());
  }
  if (f & 0x10) {
    KIT_TRY_ASSIGN(o.vertical_margin, r.read_bd());
  }
  CellColor* row_colors[] = {&o.title_row_color, &o.header_row_color, &o.data_row_color};
  for (int i = 0; i < 3; ++i) {
    if (f & (0x20U << i)) {
      KIT_TRY_ASSIGN(*row_colors[i], read_cell_color(r, s.version));
    }
  }
  bool* fill_none[] = {&o.title_fill_none, &o.header_fill_none, &o.data_fill_none};
  for (int i = 0; i < 3; ++i) {
    if (f & (0x100U << i)) {
      KIT_TRY_ASSIGN(*fill_none[i], r.read_b());
    }
  }
  CellColor* fill_colors[] = {&o.title_fill_color, &o.header_fill_color, &o.data_fill_color};
  for (int i = 0; i < 3; ++i) {
    if (f & (0x800U << i)) {
      KIT_TRY_ASSIGN(*fill_colors[i], read_cell_color(r, s.version));
    }
  }
  std::uint16_t* alignments[] = {&o.title_alignment, &o.header_alignment, &o.data_alignment};
  for (int i = 0; i < 3; ++i) {
    if (f & (0x4000U << i)) {
      KIT_TRY_ASSIGN(*alignments[i], r.read_bs());
    }
  }
  std::uint64_t* styles[] = {&o.title_text_style, &o.header_text_style, &o.data_text_style};
  for (int i = 0; i < 3; ++i) {
    if (f & (0x20000U << i)) {
      KIT_TRY_ASSIGN(*styles[i], s.handle());
    }
  }
  double* heights[] = {&o.title_row_height, &o.header_row_height, &o.data_row_height};
  for (int i = 0; i < 3; ++i) {
    if (f & (0x100000U << i)) {
      KIT_TRY_ASSIGN(*heights[i], r.read_bd());
    }
  }
  return o;
}

DwgResult<DwgBorderColorOverrides> read_border_colors(Streams& s) {
  DwgBorderColorOverrides o;
  KIT_TRY_ASSIGN(o.flags, s.data.read_bl());
  for (std::uint32_t j = 0; j < o.colors.size(); ++j) {
    if (o.flags & (1U << j)) {
      KIT_TRY_ASSIGN(o.colors[j], read_cell_color(s.data, s.version));
    }
  }
  return o;
}

DwgResult<DwgBorderValueOverrides> read_border_values(Streams& s) {
  DwgBorderValueOverrides o;
  KIT_TRY_ASSIGN(o.flags, s.data.read_bl());
  for (std::uint32_t j = 0; j < o.values.size(); ++j) {
    if (o.flags & (1U << j)) {
      KIT_TRY_ASSIGN(o.values[j], read_bs_signed(s.data));
    }
  }
  return o;
}

DwgResult<DwgTableCell> read_grid_cell(Streams& s) {
  BitReader& r = s.data;
  DwgTableCell cell;
  KIT_TRY_ASSIGN(cell.cell_type, r.read_bs());
  KIT_TRY_ASSIGN(cell.flags, r.read_rc());
  KIT_TRY_ASSIGN(cell.merged, r.read_b());
  KIT_TRY_ASSIGN(cell.autofit, r.read_b());
  KIT_TRY_ASSIGN(cell.merged_width, r.read_bl());
  KIT_TRY_ASSIGN(cell.merged_height, r.read_bl());
  KIT_TRY_ASSIGN(cell.rotation, r.read_bd());
  if (cell.cell_type != 1 && cell.cell_type != 2) return kit::Err(DwgError::eof(r.position()));
  KIT_TRY_ASSIGN(cell.content_handle, s.handle());
  if (cell.cell_type == 1) {
    if (cell.content_handle == 0 && s.version != DwgVersion::R2007) {
      KIT_TRY_ASSIGN(cell.text, r.read_text(s.version));
    }
  } else {
    KIT_TRY_ASSIGN(cell.block_scale, r.read_bd());
    KIT_TRY_ASSIGN(auto has_attributes, r.read_b());
    if (has_attributes) {
      KIT_TRY_ASSIGN(auto raw, r.read_bs());
      const auto n = static_cast<std::int16_t>(raw);
      if (n < 0 || n > kMaxCellAttributes) return kit::Err(DwgError::eof(r.position()));
      cell.attributes.reserve(static_cast<std::size_t>(n));
      for (std::int16_t i = 0; i < n; ++i) {
        DwgCellAttribute a;
        KIT_TRY_ASSIGN(a.attdef_handle, s.handle());
        KIT_TRY_ASSIGN(a.index, read_bs_signed(r));
        KIT_TRY_ASSIGN(a.text, r.read_text(s.version));
        cell.attributes.push_back(std::move(a));
      }
    }
  }
  KIT_TRY_ASSIGN(auto has_overrides, r.read_b());
  if (has_overrides) {
    KIT_TRY_ASSIGN(cell.overrides, read_cell_overrides(s));
  }
  if (s.version == DwgVersion::R2007) {
    KIT_TRY(r.read_bl());
    KIT_TRY_ASSIGN(auto value, read_table_value(s, ValueText::Utf16));
    if (cell.text.empty()) cell.text = std::move(value.text);
  }
  return cell;
}

DwgResult<void> read_grid(Streams& s, DwgTable& t) {
  BitReader& r = s.data;
  KIT_TRY_ASSIGN(t.table_value_flags, r.read_bs());
  KIT_TRY_ASSIGN(t.horizontal_direction, r.read_3bd());
  KIT_TRY_ASSIGN(auto raw_columns, r.read_bl());
  const auto columns = static_cast<std::int32_t>(raw_columns);
  if (columns < 0 || columns > kMaxColumns) return kit::Err(DwgError::eof(r.position()));
  KIT_TRY_ASSIGN(auto raw_rows, r.read_bl());
  const auto rows = static_cast<std::int32_t>(raw_rows);
  if (rows <= 0 || rows > kMaxRows || columns == 0 || std::int64_t{columns} * rows > kMaxCells) {
    return kit::Err(DwgError::eof(r.position()));
  }
  t.column_widths.reserve(static_cast<std::size_t>(columns));
  for (std::int32_t i = 0; i < columns; ++i) {
    KIT_TRY_ASSIGN(auto w, r.read_bd());
    t.column_widths.push_back(w);
  }
  t.row_heights.reserve(static_cast<std::size_t>(rows));
  for (std::int32_t i = 0; i < rows; ++i) {
    KIT_TRY_ASSIGN(auto h, r.read_bd());
    t.row_heights.push_back(h);
  }
  KIT_TRY_ASSIGN(t.table_style_handle, s.handle());
  // Reserved for what the bits left can hold: a cell takes far more than 16 bits.
  t.cells.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(std::uint64_t(columns) * rows, r.bits_left() / 16)));
  for (std::int64_t i = 0; i < std::int64_t{columns} * rows; ++i) {
    KIT_TRY_ASSIGN(auto cell, read_grid_cell(s));
    t.cells.push_back(std::move(cell));
  }
  KIT_TRY_ASSIGN(auto has_table, r.read_b());
  if (has_table) {
    KIT_TRY_ASSIGN(t.table_overrides, read_table_overrides(s));
  }
  KIT_TRY_ASSIGN(auto has_colors, r.read_b());
  if (has_colors) {
    KIT_TRY_ASSIGN(t.border_color_overrides, read_border_colors(s));
  }
  KIT_TRY_ASSIGN(auto has_weights, r.read_b());
  if (has_weights) {
    KIT_TRY_ASSIGN(t.border_lineweight_overrides, read_border_values(s));
  }
  KIT_TRY_ASSIGN(auto has_visibility, r.read_b());
  if (has_visibility) {
    KIT_TRY_ASSIGN(t.border_visibility_overrides, read_border_values(s));
  }
  return {};
}

}  // namespace

DwgResult<kit::Box<DwgTable>> decode_table(BitReader& r, DwgEntityHeader header, DwgVersion v,
                                           std::optional<std::uint64_t> handle_stream_start,
                                           const EntityCommonData& common) {
  if (!handle_stream_start) return kit::Err(DwgError::eof(r.position()));
  BitReader handles(r.data(), 0, 0, r.bit_limit());
  handles.seek_bit(*handle_stream_start);
  kit::Box<DwgTable> box;
  DwgTable& t = *box;
  t.header = std::move(header);
  DwgEntityHeader scratch;
  read_entity_handles(handles, common, v, scratch);
  Streams s{r, handles, v, common.handle};

  KIT_TRY_ASSIGN(t.insertion_point, r.read_3bd());
  KIT_TRY_ASSIGN(t.scale, read_scale(r, v));
  KIT_TRY_ASSIGN(t.rotation, r.read_bd());
  KIT_TRY_ASSIGN(t.extrusion, r.read_3bd());
  KIT_TRY_ASSIGN(t.has_attribs, r.read_b());
  std::uint32_t owned = 0;
  if (at_least(v, DwgVersion::R2004) && t.has_attribs) {
    KIT_TRY_ASSIGN(owned, read_count(r, kMaxAttributes));
  }
  KIT_TRY_ASSIGN(t.block_header_handle, s.handle());
  if (t.has_attribs) {
    const std::uint32_t attribute_handles = at_least(v, DwgVersion::R2004) ? owned : 2;
    for (std::uint32_t i = 0; i < attribute_handles; ++i) {
      KIT_TRY(s.handle());
    }
    KIT_TRY(s.handle());
  }
  if (!at_least(v, DwgVersion::R2010)) {
    KIT_TRY(read_grid(s, t));
    r.seek_bit(*handle_stream_start);
    t.decoded = true;
    return box;
  }
  KIT_TRY_ASSIGN(auto content, read_table_content(s));
  t.column_widths.clear();
  for (const auto& col : content.columns) t.column_widths.push_back(col.width);
  t.row_heights.clear();
  for (const auto& row : content.rows) t.row_heights.push_back(row.height);
  t.table_style_handle = content.table_style_handle;
  t.horizontal_direction = content.direction;
  t.content = std::move(content);
  t.decoded = true;
  return box;
}

}  // namespace brenk::reader::detail
