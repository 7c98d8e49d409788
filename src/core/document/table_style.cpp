#include <orvo/core/document/table_style.hpp>

#include <orvo/core/document/render_cache.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

namespace orvo::core::document {

namespace {

std::optional<long long> whole(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\r')) text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  long long v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return v;
}

std::optional<double> real(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\r')) text.remove_suffix(1);
  double v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc{} || end != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

}  // namespace

TableStyle TableStyle::named(std::string style_name) {
  TableStyle style;
  style.name = std::move(style_name);
  return style;
}

std::optional<TableRgb> table_palette_color(int index) {
  if (index < 1 || index > 255) return std::nullopt;
  return aci_palette()[static_cast<std::size_t>(index)];
}

float border_width_from_lineweight(int lineweight) {
  if (lineweight < 0) return 1.0f;
  return std::max(0.1f, static_cast<float>(lineweight) / 100.0f * 96.0f / 25.4f);
}

std::uint8_t alignment_from_attachment(int attachment) {
  return static_cast<std::uint8_t>((std::max(attachment, 1) - 1) % 3);
}

TableStyle table_style_from_dxf(std::string style_name, const tarsk::DxfObject::TableStyle& record) {
  TableStyle style = TableStyle::named(std::move(style_name));
  style.description = record.description;
  struct Cell {
    std::optional<double> height;
    std::optional<int> attachment, text_color, fill_color, border_weight, border_color;
    bool fill = false, border_visible = true;
    bool border_weight_seen = false, border_visible_seen = false, border_color_seen = false;
  };
  std::array<Cell, 3> cells{};  // data, title, header, in file order
  int group = -1;
  for (const tarsk::RawPair& p : record.pairs) {
    if (p.code == 7) {
      if (++group > 2) break;
      continue;
    }
    if (group < 0) {
      if (p.code == 40) {
        if (const auto v = real(p.value); v && *v >= 0) style.cell_margin = *v;
      }
      continue;
    }
    Cell& c = cells[static_cast<std::size_t>(group)];
    const auto n = whole(p.value);
    switch (p.code) {
      case 140:
        if (const auto v = real(p.value); v && *v > 0) c.height = *v;
        break;
      case 170: if (n) c.attachment = static_cast<int>(*n); break;
      case 62: if (n) c.text_color = static_cast<int>(*n); break;
      case 63: if (n) c.fill_color = static_cast<int>(*n); break;
      case 283: if (n) c.fill = *n != 0; break;
      // The first of the six borders (codes 274, 284 and 64).
      case 274: if (n && !c.border_weight_seen) { c.border_weight = static_cast<int>(*n); c.border_weight_seen = true; } break;
      case 284: if (n && !c.border_visible_seen) { c.border_visible = *n != 0; c.border_visible_seen = true; } break;
      case 64: if (n && !c.border_color_seen) { c.border_color = static_cast<int>(*n); c.border_color_seen = true; } break;
      default: break;
    }
  }
  auto apply = [&](const Cell& c, double& height, std::optional<TableRgb>& text, std::optional<TableRgb>& fill, std::uint8_t& align) {
    if (c.height) height = *c.height;
    if (c.text_color) text = table_palette_color(*c.text_color);
    if (c.fill_color || c.fill) fill = c.fill && c.fill_color ? table_palette_color(*c.fill_color) : std::nullopt;
    if (c.attachment) align = alignment_from_attachment(*c.attachment);
  };
  if (group >= 0) {
    apply(cells[0], style.data_text_height, style.data_text_color, style.data_fill_color, style.data_alignment);
    const Cell& data = cells[0];
    if (data.border_color_seen) style.border_color = table_palette_color(*data.border_color);
    if (data.border_weight_seen) style.border_width = border_width_from_lineweight(*data.border_weight);
    if (data.border_weight_seen || data.border_visible_seen || data.border_color_seen) style.border_mode = data.border_visible ? 3 : 0;
  }
  if (group >= 1) apply(cells[1], style.title_text_height, style.title_text_color, style.title_fill_color, style.title_alignment);
  if (group >= 2) apply(cells[2], style.header_text_height, style.header_text_color, style.header_fill_color, style.header_alignment);
  return style;
}

}  // namespace orvo::core::document
