// Viewports, OLE frames and tolerances.

#include <brenk/reader/entity_kinds.hpp>

#include <algorithm>

namespace brenk::reader::detail {

namespace {

using namespace brenk::entities;

bool at_least(DwgVersion v, DwgVersion min) { return version_index(v) >= version_index(min); }

// OLE data is capped at this many bytes; the reservation is further bounded by what is left.
constexpr std::uint64_t kMaxOleBytes = 10'000'000;

DwgResult<std::vector<std::uint8_t>> read_ole_data(BitReader& r) {
  KIT_TRY_ASSIGN(auto raw, r.read_bl());
  const auto n = static_cast<std::int32_t>(raw);
  if (n <= 0) return std::vector<std::uint8_t>{};
  return r.read_bytes(std::min<std::uint64_t>(static_cast<std::uint64_t>(n), kMaxOleBytes));
}

}  // namespace

DwgResult<DwgViewport> decode_viewport(BitReader& r, DwgEntityHeader header, DwgVersion v,
                                       std::optional<std::uint64_t> handle_stream_start) {
  DwgViewport e;
  e.header = std::move(header);
  KIT_TRY_ASSIGN(e.center, r.read_3bd());
  KIT_TRY_ASSIGN(e.width, r.read_bd());
  KIT_TRY_ASSIGN(e.height, r.read_bd());
  // R13 and R14 viewport records end here: reading the later fields from them takes the
  // handle stream for data (a frozen-layer count in the billions and a style sheet made of the
  // following records), so those versions keep the defaults.
  if (!at_least(v, DwgVersion::R2000)) return e;
  KIT_TRY_ASSIGN(e.view_target, r.read_3bd());
  KIT_TRY_ASSIGN(e.view_direction, r.read_3bd());
  KIT_TRY_ASSIGN(e.twist_angle, r.read_bd());
  KIT_TRY_ASSIGN(e.view_height, r.read_bd());
  KIT_TRY_ASSIGN(e.lens_length, r.read_bd());
  KIT_TRY_ASSIGN(e.front_clip, r.read_bd());
  KIT_TRY_ASSIGN(e.back_clip, r.read_bd());
  KIT_TRY_ASSIGN(e.snap_angle, r.read_bd());
  KIT_TRY_ASSIGN(e.view_center, r.read_2rd());
  KIT_TRY_ASSIGN(e.snap_base, r.read_2rd());
  KIT_TRY_ASSIGN(e.snap_spacing, r.read_2rd());
  KIT_TRY_ASSIGN(e.grid_spacing, r.read_2rd());
  KIT_TRY_ASSIGN(auto circle_zoom, r.read_bs());
  e.circle_zoom = static_cast<std::int16_t>(circle_zoom);
  if (at_least(v, DwgVersion::R2007)) {
    KIT_TRY_ASSIGN(auto grid_major, r.read_bs());
    e.grid_major = static_cast<std::int16_t>(grid_major);
  }
  KIT_TRY_ASSIGN(auto frozen, r.read_bl());
  KIT_TRY_ASSIGN(auto status, r.read_bl());
  e.frozen_layer_count = static_cast<std::int32_t>(frozen);
  e.status_flags = static_cast<std::int32_t>(status);
  KIT_TRY_ASSIGN(e.style_sheet, r.read_text(v));
  KIT_TRY_ASSIGN(e.render_mode, r.read_rc());
  KIT_TRY_ASSIGN(auto at_origin, r.read_b());
  e.ucs_at_origin = at_origin ? 1 : 0;
  KIT_TRY_ASSIGN(auto per_viewport, r.read_bs());
  e.ucs_per_viewport = static_cast<std::int16_t>(per_viewport);
  if (handle_stream_start && at_least(v, DwgVersion::R2000)) {
    const std::uint64_t p = r.position();
    const std::uint64_t count = std::min(*handle_stream_start > p ? *handle_stream_start - p : 0, r.bits_left());
    e.tail_bits.reserve(static_cast<std::size_t>(count));
    for (std::uint64_t i = 0; i < count; ++i) {
      KIT_TRY_ASSIGN(auto bit, r.read_b());
      e.tail_bits.push_back(bit ? 1 : 0);
    }
  }
  return e;
}

DwgResult<DwgOleFrame> decode_ole_frame(BitReader& r, DwgEntityHeader header) {
  DwgOleFrame e;
  e.header = std::move(header);
  KIT_TRY_ASSIGN(auto flags, r.read_bs());
  e.flags = static_cast<std::int16_t>(flags);
  KIT_TRY_ASSIGN(e.data, read_ole_data(r));
  return e;
}

DwgResult<DwgOle2Frame> decode_ole2_frame(BitReader& r, DwgEntityHeader header, DwgVersion v) {
  DwgOle2Frame e;
  e.header = std::move(header);
  KIT_TRY_ASSIGN(auto type, r.read_bs());
  e.ole_type = static_cast<std::int16_t>(type);
  if (at_least(v, DwgVersion::R2000)) {
    KIT_TRY_ASSIGN(auto mode, r.read_bs());
    e.mode = static_cast<std::int16_t>(mode);
  }
  KIT_TRY_ASSIGN(e.data, read_ole_data(r));
  if (at_least(v, DwgVersion::R2000)) {
    KIT_TRY_ASSIGN(e.unknown_byte, r.read_rc());
  }
  return e;
}

DwgResult<DwgTolerance> decode_tolerance(BitReader& r, DwgEntityHeader header, DwgVersion v) {
  DwgTolerance e;
  e.header = std::move(header);
  if (!at_least(v, DwgVersion::R2000)) {
    KIT_TRY_ASSIGN(auto unknown, r.read_bs());
    e.unknown_short = static_cast<std::int16_t>(unknown);
    KIT_TRY_ASSIGN(e.height, r.read_bd());
    KIT_TRY_ASSIGN(e.dimgap, r.read_bd());
  }
  KIT_TRY_ASSIGN(e.insertion_point, r.read_3bd());
  KIT_TRY_ASSIGN(e.direction, r.read_3bd());
  KIT_TRY_ASSIGN(e.extrusion, r.read_3bd());
  KIT_TRY_ASSIGN(e.text, r.read_text(v));
  return e;
}

}  // namespace brenk::reader::detail
