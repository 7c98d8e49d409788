#include <brenk/sections/table_style.hpp>

#include <brenk/reader/object.hpp>
#include <brenk/sections/objects.hpp>

namespace brenk::sections {

namespace {

using reader::BitReader;

constexpr std::int32_t kMaxBorders = 6;
constexpr std::int32_t kMaxNamedCellStyles = 64;

bool at_least(DwgVersion v, DwgVersion min) { return version_index(v) >= version_index(min); }

DwgResult<std::int32_t> read_bl_signed(BitReader& r) {
  KIT_TRY_ASSIGN(auto value, r.read_bl());
  return static_cast<std::int32_t>(value);
}

enum class ColorName : std::uint8_t { ByVersion, AlwaysUtf16 };

DwgResult<CellColor> read_color(BitReader& r, DwgVersion v, ColorName name_form) {
  CellColor c;
  KIT_TRY_ASSIGN(auto index, r.read_bs());
  c.color_index = static_cast<std::int16_t>(index);
  KIT_TRY_ASSIGN(c.true_color, r.read_bl());
  KIT_TRY_ASSIGN(c.color_flags, r.read_rc());
  if (c.color_flags & 1) {
    if (name_form == ColorName::AlwaysUtf16 || at_least(v, DwgVersion::R2007)) {
      KIT_TRY_ASSIGN(c.color_name, r.read_tu());
    } else {
      KIT_TRY_ASSIGN(c.color_name, r.read_tv());
    }
  }
  if (c.color_flags & 2) {
    KIT_TRY_ASSIGN(c.book_name, r.read_text(v));
  }
  return c;
}

DwgResult<TableRowStyle> read_row_style(BitReader& r, DwgVersion v) {
  TableRowStyle row;
  KIT_TRY_ASSIGN(row.text_height, r.read_bd());
  KIT_TRY_ASSIGN(auto align, r.read_bs());
  row.text_alignment = static_cast<std::int16_t>(align);
  KIT_TRY_ASSIGN(auto text_color, read_cell_color(r, v));
  row.text_color = text_color.true_color;
  KIT_TRY_ASSIGN(auto fill_color, read_cell_color(r, v));
  row.fill_color = fill_color.true_color;
  KIT_TRY_ASSIGN(row.fill_enabled, r.read_b());
  for (int i = 0; i < 6; ++i) {
    KIT_TRY_ASSIGN(auto weight, r.read_bs());
    KIT_TRY_ASSIGN(auto visible, r.read_b());
    KIT_TRY_ASSIGN(auto color, read_cell_color(r, v));
    if (i == 0) {  // one border is kept per row style
      row.border_line_weight = static_cast<std::int16_t>(weight);
      row.border_visible = visible;
      row.border_color = color.true_color;
    }
  }
  if (v == DwgVersion::R2007) {
    KIT_TRY(r.read_bl());
    KIT_TRY(r.read_bl());
    KIT_TRY(r.read_tu());
  }
  return row;
}

}  // namespace

DwgResult<CellColor> read_cell_color(BitReader& r, DwgVersion v) { return read_color(r, v, ColorName::ByVersion); }

DwgResult<CellColor> read_cell_color_tu(BitReader& r, DwgVersion v) {
  return read_color(r, v, ColorName::AlwaysUtf16);
}

DwgResult<std::uint64_t> read_resolved_handle(BitReader& r, std::uint64_t reference) {
  KIT_TRY_ASSIGN(auto ref, r.read_handle());
  switch (ref.code) {
    case 6: return reference + 1;
    case 8: return reference - 1;
    case 10: return reference + ref.value;
    case 12: return reference - ref.value;
    default: return ref.value;
  }
}

DwgResult<ContentFormat> read_content_format(BitReader& data, BitReader& handles, DwgVersion v,
                                             std::uint64_t reference) {
  ContentFormat f;
  KIT_TRY_ASSIGN(f.property_override_flags, read_bl_signed(data));
  KIT_TRY_ASSIGN(f.property_flags, read_bl_signed(data));
  KIT_TRY_ASSIGN(f.value_data_type, read_bl_signed(data));
  KIT_TRY_ASSIGN(f.value_unit_type, read_bl_signed(data));
  KIT_TRY_ASSIGN(f.value_format, data.read_text(v));
  KIT_TRY_ASSIGN(f.rotation, data.read_bd());
  KIT_TRY_ASSIGN(f.block_scale, data.read_bd());
  KIT_TRY_ASSIGN(f.cell_alignment, read_bl_signed(data));
  KIT_TRY_ASSIGN(f.content_color, read_cell_color_tu(data, v));
  KIT_TRY_ASSIGN(f.text_style, read_resolved_handle(handles, reference));
  KIT_TRY_ASSIGN(f.text_height, data.read_bd());
  return f;
}

DwgResult<CellBorder> read_cell_border(BitReader& data, BitReader& handles, DwgVersion v, std::uint64_t reference) {
  CellBorder b;
  KIT_TRY_ASSIGN(b.property_overrides, read_bl_signed(data));
  KIT_TRY_ASSIGN(b.border_type, read_bl_signed(data));
  KIT_TRY_ASSIGN(b.color, read_cell_color_tu(data, v));
  KIT_TRY_ASSIGN(b.line_weight, read_bl_signed(data));
  KIT_TRY_ASSIGN(b.linetype, read_resolved_handle(handles, reference));
  KIT_TRY_ASSIGN(auto invisible, data.read_bl());
  b.invisible = invisible == 1;
  KIT_TRY_ASSIGN(b.double_line_spacing, data.read_bd());
  return b;
}

DwgResult<CellStyle> read_cell_style(BitReader& data, BitReader& handles, DwgVersion v, std::uint64_t reference) {
  CellStyle s;
  KIT_TRY_ASSIGN(s.style_type, read_bl_signed(data));
  KIT_TRY_ASSIGN(auto data_flags, data.read_bs());
  if (data_flags == 0) return s;
  s.has_data = true;
  KIT_TRY_ASSIGN(s.property_override_flags, read_bl_signed(data));
  KIT_TRY_ASSIGN(s.merge_flags, read_bl_signed(data));
  KIT_TRY_ASSIGN(s.background_color, read_cell_color_tu(data, v));
  KIT_TRY_ASSIGN(s.content_layout_flags, read_bl_signed(data));
  KIT_TRY_ASSIGN(s.content_format, read_content_format(data, handles, v, reference));
  KIT_TRY_ASSIGN(auto margin_flags, data.read_bs());
  s.margin_override_flags = static_cast<std::int16_t>(margin_flags);
  if (margin_flags & 1) {
    for (double* m : {&s.vertical_margin, &s.horizontal_margin, &s.bottom_margin, &s.right_margin,
                      &s.margin_horizontal_spacing, &s.margin_vertical_spacing}) {
      KIT_TRY_ASSIGN(*m, data.read_bd());
    }
  }
  KIT_TRY_ASSIGN(auto count, read_bl_signed(data));
  if (count < 0 || count > kMaxBorders) return kit::Err(DwgError::eof(data.position()));
  for (std::int32_t i = 0; i < count; ++i) {
    KIT_TRY_ASSIGN(auto edges, read_bl_signed(data));
    KIT_TRY_ASSIGN(auto border, read_cell_border(data, handles, v, reference));
    border.edge_flags = edges;
    s.borders.push_back(std::move(border));
  }
  return s;
}

DwgResult<TableStyleRecord> decode_tablestyle(std::span<const std::uint8_t> bytes, std::uint64_t offset,
                                              DwgVersion v) {
  std::uint64_t handle_start = 0;
  if (at_least(v, DwgVersion::R2010)) {
    BitReader probe(bytes, offset);
    KIT_TRY_ASSIGN(auto size, probe.read_ms());
    KIT_TRY_ASSIGN(auto handle_bits, probe.read_umc());
    const std::uint64_t bits = static_cast<std::uint64_t>(size) * 8;
    handle_start = probe.byte_pos() * 8 + (handle_bits > bits ? 0 : bits - handle_bits);
  }
  BitReader r(bytes, offset);
  KIT_TRY_ASSIGN(auto h, reader::read_object_header_xdic(r, v));
  TableStyleRecord rec;
  if (!at_least(v, DwgVersion::R2010)) {
    TableStyleRecord::RowFormat rows;
    KIT_TRY_ASSIGN(rec.description, r.read_text(v));
    KIT_TRY_ASSIGN(auto flow, r.read_bs());
    rows.flow_direction = static_cast<std::int16_t>(flow);
    KIT_TRY_ASSIGN(auto flags, r.read_bs());
    rows.flags = static_cast<std::int16_t>(flags);
    KIT_TRY_ASSIGN(rows.horizontal_margin, r.read_bd());
    KIT_TRY_ASSIGN(rows.vertical_margin, r.read_bd());
    KIT_TRY_ASSIGN(rows.suppress_title, r.read_b());
    KIT_TRY_ASSIGN(rows.suppress_header, r.read_b());
    for (auto& row : rows.row_styles) {
      KIT_TRY_ASSIGN(row, read_row_style(r, v));
    }
    rec.row_format = std::move(rows);
    return rec;
  }
  TableStyleRecord::CellFormat cells;
  KIT_TRY_ASSIGN(cells.format_byte, r.read_rc());
  KIT_TRY_ASSIGN(rec.name, r.read_tu());
  rec.description = rec.name;
  KIT_TRY_ASSIGN(cells.lead_value_1, read_bl_signed(r));
  KIT_TRY_ASSIGN(cells.lead_value_2, read_bl_signed(r));
  BitReader handles(bytes, 0, 0, bytes.size() * 8);
  handles.seek_bit(handle_start);
  KIT_TRY(read_resolved_handle(handles, h.handle));
  for (std::uint64_t i = 0; i < h.reactor_count; ++i) {
    KIT_TRY(handles.read_handle());
  }
  if (!h.xdic_missing) {
    KIT_TRY(read_resolved_handle(handles, h.handle));
  }
  KIT_TRY_ASSIGN(cells.style_handle, read_resolved_handle(handles, h.handle));
  KIT_TRY_ASSIGN(cells.table_cell_style, read_cell_style(r, handles, v, h.handle));
  KIT_TRY_ASSIGN(cells.style_id, read_bl_signed(r));
  KIT_TRY_ASSIGN(cells.style_class, read_bl_signed(r));
  KIT_TRY_ASSIGN(cells.style_name, r.read_text(v));
  KIT_TRY_ASSIGN(auto count, read_bl_signed(r));
  if (count < 0 || count > kMaxNamedCellStyles) return kit::Err(DwgError::eof(r.position()));
  for (std::int32_t i = 0; i < count; ++i) {
    NamedCellStyle named;
    KIT_TRY_ASSIGN(named.lead_value, read_bl_signed(r));
    KIT_TRY_ASSIGN(named.cell_style, read_cell_style(r, handles, v, h.handle));
    KIT_TRY_ASSIGN(named.style_id, read_bl_signed(r));
    KIT_TRY_ASSIGN(named.style_class, read_bl_signed(r));
    KIT_TRY_ASSIGN(named.style_name, r.read_text(v));
    cells.cell_styles.push_back(std::move(named));
  }
  rec.cell_format = std::move(cells);
  return rec;
}

}  // namespace brenk::sections
