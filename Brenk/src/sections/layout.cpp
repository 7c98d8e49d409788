#include <brenk/sections/objects.hpp>

#include <brenk/reader/bit_reader.hpp>
#include <brenk/reader/string_stream.hpp>

#include <algorithm>

namespace brenk::sections {

namespace {

using reader::BitReader;

bool at_least(DwgVersion v, DwgVersion min) { return version_index(v) >= version_index(min); }

constexpr std::uint64_t kMaxReserved = 65'536;

DwgResult<std::int16_t> read_short(BitReader& r) {
  KIT_TRY_ASSIGN(auto v, r.read_bs());
  return static_cast<std::int16_t>(v);
}

DwgResult<std::vector<reader::HandleRef>> read_refs(BitReader& r, std::uint64_t count) {
  std::vector<reader::HandleRef> out;
  out.reserve(static_cast<std::size_t>(std::min({count, kMaxReserved, r.bits_left() / 8})));
  for (std::uint64_t i = 0; i < count; ++i) {
    KIT_TRY_ASSIGN(auto ref, r.read_handle());
    out.push_back(ref);
  }
  return out;
}

}  // namespace

DwgResult<LayoutRecord> decode_layout(std::span<const std::uint8_t> data, std::uint64_t offset, DwgVersion v) {
  BitReader r(data, offset);
  LayoutRecord l;
  KIT_TRY_ASSIGN(auto size, r.read_ms());
  std::uint64_t handle_bits = 0;
  if (at_least(v, DwgVersion::R2010)) {
    KIT_TRY_ASSIGN(handle_bits, r.read_umc());
  }
  const std::uint64_t data_start = r.position();
  KIT_TRY(r.read_object_type(v));
  std::uint64_t d = 0;
  if (at_least(v, DwgVersion::R2010)) {
    const std::uint64_t bits = static_cast<std::uint64_t>(size) * 8;
    d = handle_bits > bits ? 0 : bits - handle_bits;
  } else if (at_least(v, DwgVersion::R2000)) {
    KIT_TRY_ASSIGN(d, r.read_rl());
  }
  KIT_TRY_ASSIGN(auto own, r.read_handle());
  l.handle = own.value;
  const std::uint64_t eed_start = r.position();
  while (true) {
    KIT_TRY_ASSIGN(auto raw_size, r.read_bs());
    const auto n = static_cast<std::int16_t>(raw_size);
    if (n <= 0) break;
    KIT_TRY(r.read_handle());
    KIT_TRY(r.read_bytes(static_cast<std::uint64_t>(n)));
  }
  const std::uint64_t eed_end = r.position();
  if (!at_least(v, DwgVersion::R2000)) KIT_TRY(r.read_rl());
  KIT_TRY_ASSIGN(auto reactors, r.read_bl());
  l.reactor_count = static_cast<std::int32_t>(reactors) < 0 ? 0 : reactors;
  bool xdic_missing = false;
  if (at_least(v, DwgVersion::R2004)) {
    KIT_TRY_ASSIGN(xdic_missing, r.read_b());
  }
  if (at_least(v, DwgVersion::R2013)) KIT_TRY(r.read_b());

  BitReader eed(data, eed_start / 8, static_cast<std::uint8_t>(eed_start % 8));
  l.eed_bits.reserve(static_cast<std::size_t>(eed_end - eed_start));
  for (std::uint64_t i = eed_start; i < eed_end; ++i) {
    KIT_TRY_ASSIGN(auto bit, eed.read_b());
    l.eed_bits.push_back(bit ? 1 : 0);
  }
  if (at_least(v, DwgVersion::R2007) && d != 0) {
    if (auto texts = reader::read_string_stream(data, data_start / 8, d)) r.set_string_stream(std::move(*texts));
  }

  KIT_TRY_ASSIGN(l.page_setup_name, r.read_text(v));
  KIT_TRY_ASSIGN(l.printer_config, r.read_text(v));
  KIT_TRY_ASSIGN(l.plot_layout_flags, read_short(r));
  KIT_TRY_ASSIGN(l.left_margin, r.read_bd());
  KIT_TRY_ASSIGN(l.bottom_margin, r.read_bd());
  KIT_TRY_ASSIGN(l.right_margin, r.read_bd());
  KIT_TRY_ASSIGN(l.top_margin, r.read_bd());
  KIT_TRY_ASSIGN(l.paper_width, r.read_bd());
  KIT_TRY_ASSIGN(l.paper_height, r.read_bd());
  KIT_TRY_ASSIGN(l.paper_size, r.read_text(v));
  KIT_TRY_ASSIGN(l.plot_origin, r.read_2bd());
  KIT_TRY_ASSIGN(l.paper_units, read_short(r));
  KIT_TRY_ASSIGN(l.plot_rotation, read_short(r));
  KIT_TRY_ASSIGN(l.plot_type, read_short(r));
  KIT_TRY_ASSIGN(l.window_min, r.read_2bd());
  KIT_TRY_ASSIGN(l.window_max, r.read_2bd());
  if (!at_least(v, DwgVersion::R2004)) {
    KIT_TRY_ASSIGN(l.plot_view_name, r.read_text(v));
  }
  KIT_TRY_ASSIGN(l.real_world_units, r.read_bd());
  KIT_TRY_ASSIGN(l.drawing_units, r.read_bd());
  KIT_TRY_ASSIGN(l.current_style_sheet, r.read_text(v));
  KIT_TRY_ASSIGN(l.scale_type, read_short(r));
  KIT_TRY_ASSIGN(l.scale_factor, r.read_bd());
  KIT_TRY_ASSIGN(l.paper_image_origin, r.read_2bd());
  if (at_least(v, DwgVersion::R2004)) {
    for (int i = 0; i < 3; ++i) KIT_TRY(r.read_bs());
  }
  KIT_TRY_ASSIGN(l.layout_name, r.read_text(v));
  KIT_TRY_ASSIGN(l.tab_order, read_short(r));
  KIT_TRY_ASSIGN(l.layout_flags, read_short(r));
  KIT_TRY_ASSIGN(l.ucs_origin, r.read_3bd());
  KIT_TRY_ASSIGN(l.limits_min, r.read_2rd());
  KIT_TRY_ASSIGN(l.limits_max, r.read_2rd());
  KIT_TRY_ASSIGN(l.insertion_base, r.read_3bd());
  KIT_TRY_ASSIGN(l.ucs_x_axis, r.read_3bd());
  KIT_TRY_ASSIGN(l.ucs_y_axis, r.read_3bd());
  KIT_TRY_ASSIGN(l.elevation, r.read_bd());
  KIT_TRY_ASSIGN(l.ortho_view_type, read_short(r));
  KIT_TRY_ASSIGN(l.extents_min, r.read_3bd());
  KIT_TRY_ASSIGN(l.extents_max, r.read_3bd());
  if (at_least(v, DwgVersion::R2004)) {
    KIT_TRY_ASSIGN(l.viewport_count, r.read_bl());
  }

  if (at_least(v, DwgVersion::R2000)) r.seek_bit(data_start + d);
  KIT_TRY_ASSIGN(l.owner, r.read_handle());
  KIT_TRY_ASSIGN(l.reactors, read_refs(r, l.reactor_count));
  if (!xdic_missing) {
    KIT_TRY_ASSIGN(l.xdictionary, r.read_handle());
  }
  if (at_least(v, DwgVersion::R2004)) KIT_TRY(r.read_handle());
  if (at_least(v, DwgVersion::R2007)) KIT_TRY(r.read_handle());
  KIT_TRY_ASSIGN(l.paper_space_block, r.read_handle());
  KIT_TRY_ASSIGN(l.last_active_viewport, r.read_handle());
  KIT_TRY_ASSIGN(l.base_ucs, r.read_handle());
  KIT_TRY_ASSIGN(l.named_ucs, r.read_handle());
  if (at_least(v, DwgVersion::R2004)) {
    KIT_TRY_ASSIGN(l.viewports, read_refs(r, l.viewport_count));
  }
  return l;
}

}  // namespace brenk::sections
