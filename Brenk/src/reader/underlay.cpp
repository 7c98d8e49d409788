#include <brenk/reader/underlay.hpp>

#include <brenk/reader/entity_common.hpp>
#include <brenk/reader/string_stream.hpp>

#include <algorithm>

namespace brenk::reader {

namespace {

bool at_least(DwgVersion v, DwgVersion min) { return version_index(v) >= version_index(min); }

// A clip boundary longer than this is damage, not a drawing.
constexpr std::uint32_t kMaxClipPoints = 0x10000;

DwgResult<void> read_points(BitReader& r, std::uint32_t count, std::vector<Point2>& out) {
  // Each point takes 128 bits: a count past the record's bits is damage.
  if (count > kMaxClipPoints || count > r.bits_left() / 128) return kit::Err(DwgError::eof(r.position()));
  for (std::uint32_t i = 0; i < count; ++i) {
    KIT_TRY_ASSIGN(auto p, r.read_2rd());
    out.push_back(p);
  }
  return {};
}

DwgResult<DwgUnderlay> read(std::span<const std::uint8_t> record, DwgVersion v) {
  BitReader r(record);
  KIT_TRY_ASSIGN(auto size, r.read_ms());
  std::uint64_t handle_bits = 0;
  if (at_least(v, DwgVersion::R2010)) {
    KIT_TRY_ASSIGN(handle_bits, r.read_umc());
  }
  const std::uint64_t data_start = r.byte_pos();
  const std::uint64_t record_bits = static_cast<std::uint64_t>(record.size()) * 8;
  if (at_least(v, DwgVersion::R2000)) r.set_bit_limit(std::min((data_start + size) * 8, record_bits));
  KIT_TRY(r.read_object_type(v));
  std::uint64_t data_bits = 0;
  if (at_least(v, DwgVersion::R2010)) {
    const std::uint64_t bits = static_cast<std::uint64_t>(size) * 8;
    data_bits = handle_bits > bits ? 0 : bits - handle_bits;
  } else if (at_least(v, DwgVersion::R2000)) {
    KIT_TRY_ASSIGN(data_bits, r.read_rl());
  }
  if (at_least(v, DwgVersion::R2007) && data_bits != 0) {
    if (auto found = find_string_stream(record, data_start, data_bits)) r.set_string_stream(std::move(found->texts));
  }
  KIT_TRY_ASSIGN(auto common, read_common_entity_data(r, v));

  DwgUnderlay u;
  KIT_TRY_ASSIGN(u.normal, r.read_3bd());
  KIT_TRY_ASSIGN(u.insertion_point, r.read_3bd());
  KIT_TRY_ASSIGN(u.rotation, r.read_bd());
  KIT_TRY_ASSIGN(u.scale, r.read_3bd());
  KIT_TRY_ASSIGN(u.flags, r.read_rc());
  KIT_TRY_ASSIGN(u.contrast, r.read_rc());
  KIT_TRY_ASSIGN(u.fade, r.read_rc());
  KIT_TRY_ASSIGN(auto count, r.read_bl());
  KIT_TRY(read_points(r, count, u.clip_boundary));

  // The references follow the data: the common run, then the definition.
  if (at_least(v, DwgVersion::R2000)) {
    r.seek_bit(data_start * 8 + data_bits);
  } else if (common.data_bits != 0) {
    r.seek_bit(data_start * 8 + common.data_bits);
  }
  entities::DwgEntityHeader header;
  read_entity_handles(r, common, v, header);
  KIT_TRY_ASSIGN(auto definition, r.read_handle());
  u.definition_handle = resolve_handle_ref(definition.value, definition.code, common.handle);
  return u;
}

}  // namespace

std::optional<DwgUnderlay> read_underlay(std::span<const std::uint8_t> record, DwgVersion version) {
  if (record.size() < 6) return std::nullopt;
  auto result = read(record, version);
  if (!result) return std::nullopt;
  return std::move(*result);
}

bool is_underlay_class(std::string_view dxf_name) noexcept {
  return dxf_name == "PDFUNDERLAY" || dxf_name == "DWFUNDERLAY" || dxf_name == "DGNUNDERLAY";
}

}  // namespace brenk::reader
