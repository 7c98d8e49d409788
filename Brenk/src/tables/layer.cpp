#include <brenk/tables/tables.hpp>

#include <brenk/reader/bit_reader.hpp>
#include <brenk/reader/object.hpp>
#include <brenk/reader/string_stream.hpp>

#include <algorithm>
#include <array>
#include <string_view>

namespace brenk::tables {

namespace {

using reader::BitReader;
using reader::resolve_handle_ref;

bool at_least(DwgVersion v, DwgVersion min) { return version_index(v) >= version_index(min); }

bool contains_annotative_data(const std::vector<std::uint8_t>& bytes) {
  constexpr std::string_view kText = "AnnotativeData";
  std::vector<std::uint8_t> wide;
  for (char c : kText) {
    wide.push_back(static_cast<std::uint8_t>(c));
    wide.push_back(0);
  }
  return std::search(bytes.begin(), bytes.end(), kText.begin(), kText.end(),
                     [](std::uint8_t a, char b) { return a == static_cast<std::uint8_t>(b); }) != bytes.end() ||
         std::search(bytes.begin(), bytes.end(), wide.begin(), wide.end()) != bytes.end();
}

struct InlineHeader {
  std::uint64_t handle = 0;
  std::uint64_t reactor_count = 0;
  bool xdic_missing = false;
  std::uint64_t size = 0;
  std::uint64_t header_bytes = 0;          // bytes of the size field
  std::optional<std::uint64_t> handle_stream;  // R2007 and later
  bool annotative_data = false;
  std::optional<std::int32_t> eed_long;
};

// The header as the layer reads it itself (R2000 and later), with its EED looked into.
DwgResult<InlineHeader> read_inline_header(BitReader& r, std::uint64_t offset, DwgVersion v) {
  InlineHeader h;
  KIT_TRY_ASSIGN(h.size, r.read_ms());
  std::uint64_t handle_bits = 0;
  if (at_least(v, DwgVersion::R2010)) {
    KIT_TRY_ASSIGN(handle_bits, r.read_umc());
  }
  const std::uint64_t data_start = r.byte_pos();
  h.header_bytes = data_start - offset;
  KIT_TRY(r.read_object_type(v));
  std::uint64_t data_bits = 0;
  if (!at_least(v, DwgVersion::R2010)) {
    KIT_TRY_ASSIGN(data_bits, r.read_rl());
  } else {
    data_bits = handle_bits > h.size * 8 ? 0 : h.size * 8 - handle_bits;
  }
  if (v == DwgVersion::R2007) h.handle_stream = data_start * 8 + data_bits;
  if (at_least(v, DwgVersion::R2010)) h.handle_stream = data_start * 8 + data_bits;
  KIT_TRY_ASSIGN(auto own, r.read_handle());
  h.handle = own.value;
  while (true) {
    KIT_TRY_ASSIGN(auto raw_size, r.read_bs());
    const auto size = static_cast<std::int16_t>(raw_size);
    if (size < 1) break;
    KIT_TRY(r.read_handle());
    KIT_TRY_ASSIGN(auto bytes, r.read_bytes(static_cast<std::uint64_t>(size)));
    if (contains_annotative_data(bytes)) h.annotative_data = true;
    if (bytes.size() == 5 && bytes[0] == 71) {
      h.eed_long = static_cast<std::int32_t>(bytes[1] | (bytes[2] << 8) | (bytes[3] << 16) |
                                             (static_cast<std::uint32_t>(bytes[4]) << 24));
    }
  }
  KIT_TRY_ASSIGN(auto reactors, r.read_bl());
  h.reactor_count = static_cast<std::int32_t>(reactors) < 0 ? 0 : reactors;
  if (at_least(v, DwgVersion::R2004)) {
    KIT_TRY_ASSIGN(h.xdic_missing, r.read_b());
  }
  if (at_least(v, DwgVersion::R2013)) KIT_TRY(r.read_b());
  if (at_least(v, DwgVersion::R2007) && data_bits != 0) {
    if (auto texts = reader::read_string_stream(r.data(), data_start, data_bits)) r.set_string_stream(std::move(*texts));
  }
  return h;
}

DwgResult<std::uint64_t> read_resolved(BitReader& r, std::uint64_t own) {
  KIT_TRY_ASSIGN(auto ref, r.read_handle());
  return resolve_handle_ref(ref.value, ref.code, own);
}

DwgResult<LayerRecord> decode_layer_r2000(std::span<const std::uint8_t> data, std::uint64_t offset, DwgVersion v) {
  BitReader r(data, offset);
  KIT_TRY_ASSIGN(auto h, read_inline_header(r, offset, v));
  LayerRecord layer;
  layer.annotative_data = h.annotative_data;
  layer.eed_long = h.eed_long;
  KIT_TRY_ASSIGN(layer.name, r.read_text(v));
  KIT_TRY(reader::skip_xref_flags(r, v));
  KIT_TRY_ASSIGN(auto flags, r.read_bs());
  layer.frozen = (flags & 0x01U) != 0;
  layer.off = (flags & 0x02U) != 0;
  layer.locked = (flags & 0x08U) != 0;
  layer.plot = (flags & 0x10U) != 0;
  layer.lineweight = layer_lineweight(static_cast<std::uint16_t>((flags >> 5) & 0x1FU));
  KIT_TRY_ASSIGN(auto index, r.read_bs());
  layer.color.value = static_cast<std::uint8_t>(index & 0xFFU);
  if (at_least(v, DwgVersion::R2004)) {
    KIT_TRY_ASSIGN(auto value, r.read_bl());
    KIT_TRY_ASSIGN(auto color_flags, r.read_rc());
    if ((color_flags & 1U) != 0) KIT_TRY(r.read_text(v));
    if ((color_flags & 2U) != 0) KIT_TRY(r.read_text(v));
    if ((value >> 24) == 0xC2) {
      layer.color.value = std::array<std::uint8_t, 3>{static_cast<std::uint8_t>((value >> 16) & 0xFF),
                                                      static_cast<std::uint8_t>((value >> 8) & 0xFF),
                                                      static_cast<std::uint8_t>(value & 0xFF)};
    } else if ((value >> 24) == 0xC3) {
      layer.color.value = static_cast<std::uint8_t>(value & 0xFF);
    }
  }
  if (h.handle_stream) r.seek_bit(*h.handle_stream);
  KIT_TRY_ASSIGN(layer.owner, read_resolved(r, h.handle));
  const std::uint64_t reactors = std::min<std::uint64_t>(h.reactor_count, r.bits_left() / 72);
  for (std::uint64_t i = 0; i < reactors; ++i) KIT_TRY(r.read_handle());
  if (v == DwgVersion::R2000 || !h.xdic_missing) KIT_TRY(r.read_handle());
  KIT_TRY(r.read_handle());  // xref block
  KIT_TRY(r.read_handle());  // plot style
  if (at_least(v, DwgVersion::R2007)) KIT_TRY(r.read_handle());  // material
  if (auto linetype = read_resolved(r, h.handle)) layer.linetype = *linetype;
  if (at_least(v, DwgVersion::R2013)) (void)r.read_handle();
  return layer;
}

DwgResult<LayerRecord> decode_layer_r13(std::span<const std::uint8_t> data, std::uint64_t offset, DwgVersion v) {
  BitReader r(data, offset);
  KIT_TRY_ASSIGN(auto size, r.read_ms());
  const std::uint64_t header_bytes = r.byte_pos() - offset;
  KIT_TRY(r.read_object_type(v));
  KIT_TRY_ASSIGN(auto own, r.read_handle());
  while (true) {
    KIT_TRY_ASSIGN(auto raw_size, r.read_bs());
    const auto n = static_cast<std::int16_t>(raw_size);
    if (n < 1) break;
    KIT_TRY(r.read_handle());
    KIT_TRY(r.read_bytes(static_cast<std::uint64_t>(n)));
  }
  KIT_TRY(r.read_rl());
  KIT_TRY(r.read_b());
  KIT_TRY(r.read_b());
  LayerRecord layer;
  layer.lineweight = Lineweight{Lineweight::Kind::Default, 0};
  KIT_TRY_ASSIGN(layer.name, r.read_text(v));
  KIT_TRY(r.read_bits(2));
  KIT_TRY(r.read_bits(8));
  KIT_TRY_ASSIGN(auto color, r.read_rc());
  const auto signed_color = static_cast<std::int8_t>(color);
  if (signed_color < 0) layer.off = true;
  layer.color.value = static_cast<std::uint8_t>(signed_color < 0 ? -signed_color : signed_color);
  KIT_TRY_ASSIGN(layer.owner, read_resolved(r, own.value));
  const std::uint64_t end_bits = (offset + header_bytes + size) * 8;
  while (r.position() + 8 <= end_bits) {
    auto h = read_resolved(r, own.value);
    if (!h) break;
    if (*h != 0) layer.linetype = *h;
  }
  return layer;
}

}  // namespace

Lineweight layer_lineweight(std::uint16_t index) noexcept {
  static constexpr std::array<std::int16_t, 24> kWeights{0,  5,  9,  13, 15, 18, 20,  25,  30,  35,  40,  50,
                                                         53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};
  if (index <= 23) return Lineweight{Lineweight::Kind::Value, kWeights[index]};
  if (index == 30) return Lineweight{Lineweight::Kind::ByBlock, 0};
  if (index == 31) return Lineweight{Lineweight::Kind::Default, 0};
  return Lineweight{Lineweight::Kind::ByLayer, 0};
}

DwgResult<LayerRecord> decode_layer(std::span<const std::uint8_t> data, std::uint64_t offset, DwgVersion v) {
  if (at_least(v, DwgVersion::R2000)) return decode_layer_r2000(data, offset, v);
  return decode_layer_r13(data, offset, v);
}

DwgResult<std::string> decode_record_name(std::span<const std::uint8_t> data, std::uint64_t offset, DwgVersion v) {
  BitReader r(data, offset);
  if (at_least(v, DwgVersion::R2000)) {
    KIT_TRY(read_inline_header(r, offset, v));
    return r.read_text(v);
  }
  KIT_TRY(r.read_ms());
  KIT_TRY(r.read_object_type(v));
  KIT_TRY(r.read_handle());
  while (true) {
    KIT_TRY_ASSIGN(auto raw_size, r.read_bs());
    const auto n = static_cast<std::int16_t>(raw_size);
    if (n < 1) break;
    KIT_TRY(r.read_handle());
    KIT_TRY(r.read_bytes(static_cast<std::uint64_t>(n)));
  }
  KIT_TRY(r.read_rl());
  KIT_TRY(r.read_b());
  KIT_TRY(r.read_b());
  return r.read_text(v);
}

DwgResult<ViewRecord> decode_view(std::span<const std::uint8_t> data, std::uint64_t offset, DwgVersion v) {
  BitReader r(data, offset);
  KIT_TRY(reader::read_object_header(r, v));
  ViewRecord view;
  KIT_TRY_ASSIGN(view.name, r.read_text(v));
  KIT_TRY(reader::skip_xref_flags(r, v));
  KIT_TRY_ASSIGN(view.height, r.read_bd());
  KIT_TRY_ASSIGN(view.width, r.read_bd());
  KIT_TRY_ASSIGN(view.center, r.read_2rd());
  KIT_TRY_ASSIGN(view.target, r.read_3bd());
  KIT_TRY_ASSIGN(view.direction, r.read_3bd());
  KIT_TRY_ASSIGN(view.twist, r.read_bd());
  KIT_TRY_ASSIGN(view.lens_length, r.read_bd());
  KIT_TRY_ASSIGN(view.front_clip, r.read_bd());
  KIT_TRY_ASSIGN(view.back_clip, r.read_bd());
  KIT_TRY_ASSIGN(view.view_mode, r.read_bits(4));
  return view;
}

DwgResult<UcsRecord> decode_ucs(std::span<const std::uint8_t> data, std::uint64_t offset, DwgVersion v) {
  BitReader r(data, offset);
  KIT_TRY(reader::read_object_header(r, v));
  UcsRecord ucs;
  KIT_TRY_ASSIGN(ucs.name, r.read_text(v));
  KIT_TRY(reader::skip_xref_flags(r, v));
  KIT_TRY_ASSIGN(ucs.origin, r.read_3bd());
  KIT_TRY_ASSIGN(ucs.x_direction, r.read_3bd());
  KIT_TRY_ASSIGN(ucs.y_direction, r.read_3bd());
  if (at_least(v, DwgVersion::R2000)) {
    auto elevation = r.read_bd();
    ucs.elevation = elevation ? *elevation : 0.0;
    auto ortho = r.read_bs();
    ucs.ortho_type = ortho ? *ortho : 0;
  }
  return ucs;
}

DwgResult<VportRecord> decode_vport(std::span<const std::uint8_t> data, std::uint64_t offset, DwgVersion v) {
  BitReader r(data, offset);
  KIT_TRY(reader::read_object_header(r, v));
  VportRecord vp;
  KIT_TRY_ASSIGN(vp.name, r.read_text(v));
  KIT_TRY(reader::skip_xref_flags(r, v));
  KIT_TRY_ASSIGN(vp.view_height, r.read_bd());
  KIT_TRY_ASSIGN(vp.aspect_ratio, r.read_bd());
  KIT_TRY_ASSIGN(vp.view_center, r.read_2rd());
  KIT_TRY_ASSIGN(vp.view_target, r.read_3bd());
  KIT_TRY_ASSIGN(vp.view_direction, r.read_3bd());
  KIT_TRY_ASSIGN(vp.view_twist, r.read_bd());
  KIT_TRY_ASSIGN(vp.lens_length, r.read_bd());
  KIT_TRY(r.read_bd());
  KIT_TRY(r.read_bd());
  KIT_TRY(r.read_bits(4));
  if (at_least(v, DwgVersion::R2000)) KIT_TRY(r.read_rc());
  if (at_least(v, DwgVersion::R2007)) {
    KIT_TRY(r.read_b());
    KIT_TRY(r.read_rc());
    KIT_TRY(r.read_bd());
    KIT_TRY(r.read_bd());
    KIT_TRY(r.read_cmc(v));
  }
  KIT_TRY_ASSIGN(vp.lower_left, r.read_2rd());
  KIT_TRY_ASSIGN(vp.upper_right, r.read_2rd());
  KIT_TRY(r.read_b());
  KIT_TRY(r.read_bs());
  KIT_TRY(r.read_b());
  KIT_TRY(r.read_bits(2));
  KIT_TRY_ASSIGN(vp.grid_on, r.read_b());
  KIT_TRY_ASSIGN(vp.grid_spacing, r.read_2rd());
  KIT_TRY(r.read_b());
  KIT_TRY(r.read_b());
  KIT_TRY(r.read_bs());
  KIT_TRY(r.read_bd());
  KIT_TRY(r.read_2rd());
  KIT_TRY_ASSIGN(vp.snap_spacing, r.read_2rd());
  if (at_least(v, DwgVersion::R2000)) {
    auto ucs_block = [&]() -> DwgResult<std::pair<std::uint16_t, std::uint16_t>> {
      KIT_TRY(r.read_b());
      KIT_TRY(r.read_b());
      for (int i = 0; i < 6; ++i) KIT_TRY(r.read_bd());
      KIT_TRY(r.read_3bd());
      KIT_TRY(r.read_bd());
      KIT_TRY(r.read_bs());
      if (!at_least(v, DwgVersion::R2007)) return std::pair<std::uint16_t, std::uint16_t>{0xFFFF, 0xFFFF};
      KIT_TRY_ASSIGN(auto flags, r.read_bs());
      KIT_TRY_ASSIGN(auto major, r.read_bs());
      return std::pair<std::uint16_t, std::uint16_t>{flags, major};
    }();
    if (ucs_block) {
      vp.grid_flags = ucs_block->first;
      vp.grid_major = ucs_block->second;
    }
  }
  return vp;
}

}  // namespace brenk::tables
