#include <orvo/cad/dwg/tables.hpp>

#include <kit/log.hpp>
#include <kit/text/ascii.hpp>

#include <algorithm>
#include <map>
#include <optional>
#include <tuple>
#include <string>

namespace orvo::cad::dwg {

namespace {

constexpr std::string_view kLogTarget = "orvo::cad::dwg::import";
constexpr double kDegreesPerRadian = 57.29577951308232;

kit::Vec3 vec(const brenk::reader::Point3& p) { return {p.x, p.y, p.z}; }

// A stored colour word as a colour: only a palette index (method 0xC3; index 0 read as 1) has one.
std::optional<core::document::TableRgb> table_color(std::uint32_t word) {
  if ((word >> 24) != 0xC3) return std::nullopt;
  return core::document::table_palette_color(std::max<int>(static_cast<int>(word & 0xFF), 1));
}

}  // namespace

std::size_t import_ucs_definitions(const brenk::DwgDocument& dwg, core::document::Document& doc) {
  std::size_t count = 0;
  for (const auto& [handle, record] : dwg.ucs_records) {
    if (record.name.empty()) continue;
    core::document::UserCoordinateSystem ucs;
    ucs.name = record.name;
    ucs.origin = vec(record.origin);
    ucs.x_axis = vec(record.x_direction);
    ucs.y_axis = vec(record.y_direction);
    ucs.flags = 0;
    doc.ucs.systems[record.name] = std::move(ucs);
    ++count;
  }
  if (count != 0) {
    doc.mark_dirty();
    KIT_LOG_INFO(kLogTarget, "[DWG] {} UCS definitions imported", count);
  }
  return count;
}

std::size_t import_named_views(const brenk::DwgDocument& dwg, core::document::Document& doc) {
  std::size_t count = 0;
  for (const auto& [handle, record] : dwg.views) {
    // A view without a height shows nothing; restoring it would leave the user looking at a point.
    if (record.name.empty() || !(record.height > 0)) continue;
    core::document::SavedView view;
    view.name = record.name;
    view.view_height = record.height;
    view.view_width = record.width;
    view.center = {record.center.x, record.center.y, 0.0};
    view.direction = vec(record.direction);
    view.target = vec(record.target);
    view.lens_length = record.lens_length;
    view.front_clip = record.front_clip;
    view.back_clip = record.back_clip;
    view.twist = record.twist * kDegreesPerRadian;
    view.view_mode = record.view_mode;
    view.render_mode = 0;
    doc.views[record.name] = std::move(view);
    ++count;
  }
  if (count != 0) {
    doc.mark_dirty();
    KIT_LOG_INFO(kLogTarget, "[DWG] {} named views imported", count);
  }
  return count;
}

std::size_t import_mline_styles(const brenk::DwgDocument& dwg, core::document::Document& doc) {
  std::map<std::string, core::document::MLineStyle> styles;
  for (const auto& [handle, record] : dwg.mline_styles) {
    if (record.name.empty()) continue;
    core::document::MLineStyle style;
    style.name = record.name;
    style.description = record.description;
    for (const brenk::MLineStyleLine& line : record.lines) {
      style.elements.push_back({std::string(), line.offset, static_cast<std::int16_t>(line.color)});
    }
    // The record's own flag bits are not those of the DXF code; the style starts plain.
    style.flags = 0;
    style.start_angle = record.start_angle * kDegreesPerRadian;
    style.end_angle = record.end_angle * kDegreesPerRadian;
    style.value_46 = 1.0;
    style.fill_color = static_cast<std::int16_t>(record.fill_color);
    style.value_74 = 0;
    style.show_miters = style.value_72 = style.value_73 = true;
    style.handle = handle;
    styles[kit::ascii_upper(record.name)] = std::move(style);
  }
  if (styles.empty()) return 0;
  const std::size_t count = styles.size();
  doc.mline_styles = std::move(styles);
  doc.mark_dirty();
  KIT_LOG_INFO(kLogTarget, "[DWG] {} MLINESTYLE definitions imported", count);
  return count;
}

std::size_t import_table_styles(const brenk::DwgDocument& dwg, core::document::Document& doc) {
  using core::document::alignment_from_attachment;
  using core::document::border_width_from_lineweight;
  std::map<std::string, core::document::TableStyle> styles = doc.table_styles;
  std::size_t count = 0;
  for (const auto& [handle, record] : dwg.table_styles) {
    if (record.name.empty()) continue;
    const auto known = styles.find(record.name);
    core::document::TableStyle style = known != styles.end() ? known->second : core::document::TableStyle::named(record.name);
    style.name = record.name;
    style.description = record.description;
    if (record.cell_format) {
      for (const brenk::NamedCellStyle& entry : record.cell_format->cell_styles) {
        const brenk::CellStyle& c = entry.cell_style;
        const auto text = table_color(c.content_format.content_color.true_color);
        const auto fill = table_color(c.background_color.true_color);
        const double height = c.content_format.text_height;
        const std::uint8_t align = alignment_from_attachment(c.content_format.cell_alignment);
        switch (entry.style_id) {
          case 1:
            std::tie(style.title_text_color, style.title_fill_color, style.title_text_height, style.title_alignment) = std::tie(text, fill, height, align);
            break;
          case 2:
            std::tie(style.header_text_color, style.header_fill_color, style.header_text_height, style.header_alignment) = std::tie(text, fill, height, align);
            break;
          case 3:
            std::tie(style.data_text_color, style.data_fill_color, style.data_text_height, style.data_alignment) = std::tie(text, fill, height, align);
            // A data style that stores no margins of its own takes the table's (2013_gh109_1: 0.06, not 0).
            if (c.margin_override_flags == 0 && record.cell_format->table_cell_style.margin_override_flags != 0) {
              style.cell_margin = record.cell_format->table_cell_style.horizontal_margin;
            } else {
              style.cell_margin = c.horizontal_margin;
            }
            if (!c.borders.empty()) {
              const brenk::CellBorder& border = c.borders.front();
              style.border_color = table_color(border.color.true_color);
              style.border_width = border_width_from_lineweight(border.line_weight);
              style.border_mode = border.invisible ? 0 : 3;
            }
            break;
          default: break;
        }
      }
    }
    if (record.row_format) {
      // Older files: the row styles decide every value (data, title, header in record order).
      const auto& rows = record.row_format->row_styles;
      auto row = [](const brenk::TableRowStyle& r, double& height, std::optional<core::document::TableRgb>& text,
                    std::optional<core::document::TableRgb>& fill, std::uint8_t& align) {
        height = r.text_height;
        text = table_color(r.text_color);
        fill = r.fill_enabled ? table_color(r.fill_color) : std::nullopt;
        align = alignment_from_attachment(r.text_alignment);
      };
      row(rows[0], style.data_text_height, style.data_text_color, style.data_fill_color, style.data_alignment);
      row(rows[1], style.title_text_height, style.title_text_color, style.title_fill_color, style.title_alignment);
      row(rows[2], style.header_text_height, style.header_text_color, style.header_fill_color, style.header_alignment);
      style.border_color = table_color(rows[0].border_color);
      style.border_width = border_width_from_lineweight(rows[0].border_line_weight);
      style.border_mode = rows[0].border_visible ? 3 : 0;
      style.cell_margin = record.row_format->horizontal_margin;
    }
    styles[record.name] = std::move(style);
    ++count;
  }
  doc.table_styles = std::move(styles);
  return count;
}

}  // namespace orvo::cad::dwg
