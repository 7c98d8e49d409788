// Text style, linetype and block header table records.

#include <brenk/tables/tables.hpp>

#include <brenk/reader/bit_reader.hpp>
#include <brenk/reader/object.hpp>
#include <brenk/reader/string_stream.hpp>

#include <algorithm>
#include <string>

namespace brenk::tables {

namespace {

using reader::BitReader;
using reader::resolve_handle_ref;

bool at_least(DwgVersion v, DwgVersion min) { return version_index(v) >= version_index(min); }

// The beginning shared by STYLE and LTYPE: header, entry name and xref flags.
DwgResult<std::string> read_record_start(BitReader& r, DwgVersion v) {
  if (at_least(v, DwgVersion::R2000)) {
    KIT_TRY(reader::read_object_header(r, v));
    KIT_TRY_ASSIGN(auto name, r.read_text(v));
    KIT_TRY(reader::skip_xref_flags(r, v));
    return name;
  }
  KIT_TRY_ASSIGN(auto name, reader::read_short_table_header(r, v));
  for (int i = 0; i < 4; ++i) KIT_TRY(r.read_b());
  return name;
}

std::uint64_t handle_or_zero(BitReader& r, std::uint64_t own) {
  auto ref = r.read_handle();
  return ref ? resolve_handle_ref(ref->value, ref->code, own) : 0;
}

constexpr std::uint32_t kMaxOwnedHandles = 100'000;

// The text at `offset` of a linetype's strings area, up to its terminating zero.
std::string area_text(std::span<const std::uint8_t> area, std::int16_t offset, bool wide) {
  std::string out;
  if (offset < 0) return out;
  if (!wide) {
    for (std::size_t i = static_cast<std::size_t>(offset); i < area.size() && area[i] != 0; ++i) {
      out.push_back(static_cast<char>(area[i]));
    }
    return out;
  }
  std::vector<std::uint16_t> units;
  for (std::size_t i = static_cast<std::size_t>(offset) * 2; i + 1 < area.size(); i += 2) {
    const auto unit = static_cast<std::uint16_t>(area[i] | (area[i + 1] << 8));
    if (unit == 0) break;
    units.push_back(unit);
  }
  return reader::utf16_to_utf8(units);
}

// Where a table record's handle stream starts: known from the framing from R2000, right after
// the data before (nullopt).
DwgResult<std::optional<std::uint64_t>> handle_stream(std::span<const std::uint8_t> data, std::uint64_t offset, DwgVersion v) {
  if (at_least(v, DwgVersion::R2007)) return reader::probe_handle_stream(data, offset, v);
  if (!at_least(v, DwgVersion::R2000)) return std::optional<std::uint64_t>();
  BitReader r(data, offset);
  KIT_TRY(r.read_ms());
  const std::uint64_t start = r.byte_pos();
  KIT_TRY(r.read_object_type(v));
  KIT_TRY_ASSIGN(auto bits, r.read_rl());
  return std::optional<std::uint64_t>(start * 8 + bits);
}

// The record's own handle, reactor count and whether it names an extension dictionary.
DwgResult<reader::ObjectHeader> reader_header_of(std::span<const std::uint8_t> data, std::uint64_t offset, DwgVersion v) {
  BitReader r(data, offset);
  if (at_least(v, DwgVersion::R2000)) return reader::read_object_header_xdic(r, v);
  KIT_TRY(r.read_ms());
  KIT_TRY(r.read_object_type(v));
  KIT_TRY_ASSIGN(auto own, r.read_handle());
  // The short header of R13 and R14 records: no reactors, always an extension-dictionary slot.
  return reader::ObjectHeader{own.value, 0, false};
}

}  // namespace

DwgResult<TextStyleRecord> decode_style(std::span<const std::uint8_t> data, std::uint64_t offset, DwgVersion v) {
  BitReader r(data, offset);
  TextStyleRecord s;
  KIT_TRY_ASSIGN(s.name, read_record_start(r, v));
  KIT_TRY_ASSIGN(s.vertical, r.read_b());
  KIT_TRY_ASSIGN(s.shape_file, r.read_b());
  KIT_TRY_ASSIGN(s.fixed_height, r.read_bd());
  KIT_TRY_ASSIGN(s.width_factor, r.read_bd());
  KIT_TRY_ASSIGN(s.oblique_angle, r.read_bd());
  KIT_TRY_ASSIGN(s.generation, r.read_rc());
  KIT_TRY_ASSIGN(s.last_height, r.read_bd());
  KIT_TRY_ASSIGN(s.font_file, r.read_text(v));
  KIT_TRY_ASSIGN(s.bigfont_file, r.read_text(v));
  return s;
}

DwgResult<LinetypeRecord> decode_ltype(std::span<const std::uint8_t> data, std::uint64_t offset, DwgVersion v) {
  BitReader r(data, offset);
  LinetypeRecord l;
  KIT_TRY_ASSIGN(l.name, read_record_start(r, v));
  KIT_TRY_ASSIGN(l.description, r.read_text(v));
  KIT_TRY_ASSIGN(l.pattern_length, r.read_bd());
  KIT_TRY_ASSIGN(l.alignment, r.read_rc());
  KIT_TRY_ASSIGN(auto n, r.read_rc());
  l.dashes.reserve(n);
  for (std::uint8_t i = 0; i < n; ++i) {
    LinetypeDash d;
    KIT_TRY_ASSIGN(d.length, r.read_bd());
    KIT_TRY_ASSIGN(auto shape, r.read_bs());
    d.shape_code = static_cast<std::int16_t>(shape);
    KIT_TRY_ASSIGN(d.x_offset, r.read_rd());
    KIT_TRY_ASSIGN(d.y_offset, r.read_rd());
    KIT_TRY_ASSIGN(d.scale, r.read_bd());
    KIT_TRY_ASSIGN(d.rotation, r.read_bd());
    KIT_TRY_ASSIGN(auto flag, r.read_bs());
    d.shape_flag = static_cast<std::int16_t>(flag);
    l.dashes.push_back(d);
  }
  // The texts of text elements sit in a strings area, each at its element's shape code: 256
  // single-byte characters up to R2004, 256 UTF-16 units from R2007 (stored only when a text
  // element exists). Marks are a bonus over the dashes: a damaged area or handle run keeps them.
  const bool any_text = std::any_of(l.dashes.begin(), l.dashes.end(), [](const LinetypeDash& d) { return (d.shape_flag & 2) != 0; });
  const bool wide = at_least(v, DwgVersion::R2007);
  std::vector<std::uint8_t> area;
  if (!wide || any_text) {
    auto bytes = r.read_bytes(wide ? 512 : 256);
    if (!bytes) return l;
    area = std::move(*bytes);
  }
  for (LinetypeDash& d : l.dashes) {
    if ((d.shape_flag & 2) != 0) d.text = area_text(area, d.shape_code, wide);
  }
  auto stream = handle_stream(data, offset, v);
  if (!stream) return l;
  if (*stream) r.seek_bit(**stream);
  KIT_TRY_ASSIGN(auto h, reader_header_of(data, offset, v));
  // Owner, reactors, extension dictionary, external-reference block; then one style per dash.
  if (!r.read_handle()) return l;
  for (std::uint64_t i = 0; i < h.reactor_count; ++i) {
    if (!r.read_handle()) return l;
  }
  if (!h.xdic_missing && !r.read_handle()) return l;
  if (!r.read_handle()) return l;
  for (LinetypeDash& d : l.dashes) {
    auto ref = r.read_handle();
    if (!ref) break;
    // Plain dashes store a null reference.
    if ((d.shape_flag & 6) != 0) d.style_handle = resolve_handle_ref(ref->value, ref->code, h.handle);
  }
  return l;
}

DwgResult<BlockHeaderRecord> decode_block_header(std::span<const std::uint8_t> data, std::uint64_t offset,
                                                 DwgVersion v) {
  BitReader r(data, offset);
  KIT_TRY_ASSIGN(auto size, r.read_ms());
  std::uint64_t handle_bits = 0;
  if (at_least(v, DwgVersion::R2010)) {
    KIT_TRY_ASSIGN(handle_bits, r.read_umc());
  }
  const std::uint64_t p = r.position();
  KIT_TRY(r.read_object_type(v));
  std::uint64_t bit_size = 0;
  if (at_least(v, DwgVersion::R2010)) {
    const std::uint64_t bits = static_cast<std::uint64_t>(size) * 8;
    bit_size = handle_bits > bits ? 0 : bits - handle_bits;
  } else if (at_least(v, DwgVersion::R2000)) {
    KIT_TRY_ASSIGN(bit_size, r.read_rl());
  }
  KIT_TRY_ASSIGN(auto own_ref, r.read_handle());
  const std::uint64_t own = own_ref.value;
  while (true) {
    KIT_TRY_ASSIGN(auto raw_size, r.read_bs());
    const auto n = static_cast<std::int16_t>(raw_size);
    if (n <= 0) break;
    KIT_TRY(r.read_handle());
    KIT_TRY(r.read_bytes(static_cast<std::uint64_t>(n)));
  }
  if (!at_least(v, DwgVersion::R2000)) KIT_TRY(r.read_rl());
  KIT_TRY_ASSIGN(auto raw_reactors, r.read_bl());
  const std::uint64_t reactors = static_cast<std::int32_t>(raw_reactors) < 0 ? 0 : raw_reactors;
  bool xdic_missing = false;
  if (at_least(v, DwgVersion::R2004)) {
    KIT_TRY_ASSIGN(xdic_missing, r.read_b());
  }
  if (at_least(v, DwgVersion::R2013)) KIT_TRY(r.read_b());
  if (at_least(v, DwgVersion::R2007) && bit_size != 0) {
    if (auto texts = reader::read_string_stream(data, p / 8, bit_size)) r.set_string_stream(std::move(*texts));
  }

  BlockHeaderRecord b;
  KIT_TRY_ASSIGN(b.name, r.read_text(v));
  KIT_TRY(reader::skip_xref_flags(r, v));
  KIT_TRY_ASSIGN(b.anonymous, r.read_b());
  KIT_TRY_ASSIGN(b.has_attributes, r.read_b());
  KIT_TRY_ASSIGN(b.is_xref, r.read_b());
  KIT_TRY_ASSIGN(b.xref_overlaid, r.read_b());
  if (at_least(v, DwgVersion::R2000)) KIT_TRY(r.read_b());
  const bool xref = b.is_xref || b.xref_overlaid;
  std::uint32_t owned = 0;
  if (at_least(v, DwgVersion::R2004) && !xref) {
    KIT_TRY_ASSIGN(auto raw_owned, r.read_bl());
    const auto signed_owned = static_cast<std::int32_t>(raw_owned);
    owned = signed_owned < 0 ? 0 : std::min<std::uint32_t>(static_cast<std::uint32_t>(signed_owned), kMaxOwnedHandles);
  }
  KIT_TRY_ASSIGN(b.base_point, r.read_3bd());
  KIT_TRY_ASSIGN(b.xref_path, r.read_text(v));
  if (at_least(v, DwgVersion::R2000)) r.seek_bit(p + bit_size);
  KIT_TRY(r.read_handle());  // owner: the block control object
  for (std::uint64_t i = 0; i < reactors; ++i) KIT_TRY(r.read_handle());
  if (!xdic_missing) b.xdictionary = handle_or_zero(r, own);
  KIT_TRY(r.read_handle());
  b.block_entity = handle_or_zero(r, own);
  if (!at_least(v, DwgVersion::R2004)) {
    if (!xref) {
      b.first_entity = handle_or_zero(r, own);
      b.last_entity = handle_or_zero(r, own);
    }
  } else {
    // A damaged count cannot reserve more than the bits left could hold.
    b.owned_handles.reserve(std::min<std::uint64_t>(owned, r.bits_left() / 8 + 1));
    for (std::uint32_t i = 0; i < owned; ++i) b.owned_handles.push_back(handle_or_zero(r, own));
    if (!b.owned_handles.empty()) {
      b.first_entity = b.owned_handles.front();
      b.last_entity = b.owned_handles.back();
    }
  }
  b.end_block = handle_or_zero(r, own);
  return b;
}

}  // namespace brenk::tables
