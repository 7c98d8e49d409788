#include <brenk/sections/objects.hpp>

#include <brenk/reader/bit_reader.hpp>
#include <brenk/reader/object.hpp>

#include <algorithm>

namespace brenk::sections {

namespace {

using reader::BitReader;

bool at_least(DwgVersion v, DwgVersion min) { return version_index(v) >= version_index(min); }

bool in(std::int16_t c, int lo, int hi) { return c >= lo && c <= hi; }

constexpr std::size_t kMaxObjectIds = 1025;

DwgResult<XRecordItem::Value> read_value(BitReader& r, std::int16_t c, DwgVersion v, bool& known) {
  known = true;
  if (in(c, 0, 9) || in(c, 100, 102) || in(c, 300, 309) || in(c, 320, 329) || in(c, 410, 419) || in(c, 430, 439) ||
      in(c, 470, 479) || in(c, 999, 1003) || c == 1005) {
    KIT_TRY_ASSIGN(auto length, r.read_rs());
    if (at_least(v, DwgVersion::R2007)) {
      std::vector<std::uint16_t> units;
      for (std::uint16_t i = 0; i < length; ++i) {
        KIT_TRY_ASSIGN(auto u, r.read_rs());
        units.push_back(u);
      }
      return XRecordItem::Value(reader::utf16_to_utf8(units));
    }
    KIT_TRY(r.read_rc());  // code page
    KIT_TRY_ASSIGN(auto bytes, r.read_bytes(length));
    const auto zero = std::find(bytes.begin(), bytes.end(), std::uint8_t{0});
    return XRecordItem::Value(
        reader::latin1_to_utf8(std::span<const std::uint8_t>(bytes.data(), static_cast<std::size_t>(zero - bytes.begin()))));
  }
  if (in(c, 10, 39) || in(c, 110, 139) || in(c, 210, 239) || in(c, 1010, 1019)) {
    KIT_TRY_ASSIGN(auto x, r.read_rd());
    KIT_TRY_ASSIGN(auto y, r.read_rd());
    KIT_TRY_ASSIGN(auto z, r.read_rd());
    return XRecordItem::Value(Point3{x, y, z});
  }
  if (in(c, 40, 59) || in(c, 140, 149) || in(c, 460, 469) || in(c, 1040, 1042)) {
    KIT_TRY_ASSIGN(auto d, r.read_rd());
    return XRecordItem::Value(d);
  }
  if (in(c, 60, 79) || in(c, 170, 179) || in(c, 270, 279) || in(c, 370, 389) || in(c, 400, 409) || c == 1070) {
    KIT_TRY_ASSIGN(auto s, r.read_rs());
    return XRecordItem::Value(static_cast<std::int16_t>(s));
  }
  if (in(c, 90, 99) || in(c, 420, 429) || in(c, 440, 459) || c == 1071) {
    KIT_TRY_ASSIGN(auto l, r.read_rl());
    return XRecordItem::Value(static_cast<std::int32_t>(l));
  }
  if (in(c, 160, 169) || in(c, 330, 369) || in(c, 390, 399) || c == 480 || c == 481) {
    KIT_TRY_ASSIGN(auto lo, r.read_rl());
    KIT_TRY_ASSIGN(auto hi, r.read_rl());
    const std::uint64_t v64 = lo | (static_cast<std::uint64_t>(hi) << 32);
    if (in(c, 160, 169)) return XRecordItem::Value(static_cast<std::int64_t>(v64));
    return XRecordItem::Value(v64);
  }
  if (in(c, 280, 289)) {
    KIT_TRY_ASSIGN(auto b, r.read_rc());
    return XRecordItem::Value(b);
  }
  if (in(c, 290, 299)) {
    KIT_TRY_ASSIGN(auto b, r.read_rc());
    return XRecordItem::Value(b != 0);
  }
  if (in(c, 310, 319) || c == 1004) {
    KIT_TRY_ASSIGN(auto n, r.read_rc());
    KIT_TRY_ASSIGN(auto bytes, r.read_bytes(n));
    return XRecordItem::Value(std::move(bytes));
  }
  known = false;
  return XRecordItem::Value(std::string());
}

}  // namespace

std::optional<std::vector<XRecordItem>> parse_xrecord_items(std::span<const std::uint8_t> bytes, DwgVersion v) {
  if (bytes.size() < 2) {
    if (bytes.empty()) return std::vector<XRecordItem>{};
    return std::nullopt;
  }
  BitReader r(bytes);
  std::vector<XRecordItem> items;
  do {
    auto code = r.read_rs();
    if (!code) return std::nullopt;
    bool known = false;
    const auto c = static_cast<std::int16_t>(*code);
    auto value = read_value(r, c, v, known);
    if (!value || !known) return std::nullopt;
    items.push_back(XRecordItem{c, std::move(*value)});
  } while (r.bits_left() >= 16);
  if (r.bits_left() >= 8) return std::nullopt;
  return items;
}

DwgResult<XRecordRecord> decode_xrecord(std::span<const std::uint8_t> data, std::uint64_t offset, DwgVersion v) {
  BitReader probe(data, offset);
  KIT_TRY_ASSIGN(auto size, probe.read_ms());
  std::optional<std::uint64_t> handle_stream;
  if (at_least(v, DwgVersion::R2010)) {
    KIT_TRY_ASSIGN(auto hs, probe.read_umc());
    const std::uint64_t bits = static_cast<std::uint64_t>(size) * 8;
    handle_stream = probe.byte_pos() * 8 + (hs > bits ? 0 : bits - hs);
  } else if (v == DwgVersion::R2007) {
    const std::uint64_t after_size = probe.byte_pos();
    KIT_TRY(probe.read_bs());
    KIT_TRY_ASSIGN(auto d, probe.read_rl());
    handle_stream = after_size * 8 + d;
  }
  // The reader is limited to the object itself.
  BitReader sizes(data, offset);
  KIT_TRY(sizes.read_ms());
  if (at_least(v, DwgVersion::R2010)) KIT_TRY(sizes.read_umc());
  const std::uint64_t limit =
      std::min<std::uint64_t>(static_cast<std::uint64_t>(data.size()) * 8, sizes.position() + static_cast<std::uint64_t>(size) * 8);
  BitReader r(data, offset, 0, limit);
  KIT_TRY_ASSIGN(auto h, reader::read_object_header_xdic(r, v));
  XRecordRecord x;
  KIT_TRY_ASSIGN(auto raw_count, r.read_bl());
  const auto count = static_cast<std::int32_t>(raw_count);
  if (count > 0) {
    KIT_TRY_ASSIGN(x.data, r.read_bytes(static_cast<std::uint64_t>(count)));
  }
  if (at_least(v, DwgVersion::R2000)) KIT_TRY(r.read_bs());
  if (auto items = parse_xrecord_items(x.data, v)) x.items = std::move(*items);
  if (handle_stream) r.seek_bit(*handle_stream);
  KIT_TRY(r.read_handle());
  // A damaged count reserves no more than the bits left could hold.
  x.reactors.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(h.reactor_count, r.bits_left() / 8)));
  for (std::uint64_t i = 0; i < h.reactor_count; ++i) {
    KIT_TRY_ASSIGN(auto ref, r.read_handle());
    x.reactors.push_back(reader::resolve_handle_ref(ref.value, ref.code, h.handle));
  }
  if (!h.xdic_missing) KIT_TRY(r.read_handle());
  while (x.object_ids.size() < kMaxObjectIds) {
    auto ref = r.read_handle();
    if (!ref || (ref->code == 0 && ref->value == 0)) break;
    x.object_ids.push_back(reader::resolve_handle_ref(ref->value, ref->code, h.handle));
  }
  return x;
}

}  // namespace brenk::sections
