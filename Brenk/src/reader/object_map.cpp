#include <brenk/reader/object_map.hpp>

#include <brenk/reader/bit_reader.hpp>

#include <kit/crc.hpp>
#include <kit/num.hpp>

#include <algorithm>

namespace brenk::reader {

DwgResult<ObjectMap> read_object_map(std::span<const std::uint8_t> data, std::uint64_t start, std::uint64_t size) {
  const std::uint64_t end = std::min<std::uint64_t>(data.size(), start + std::min<std::uint64_t>(size, data.size()));
  BitReader r(data, start, 0, end * 8);
  ObjectMap map;
  while (true) {
    const std::uint64_t block = r.byte_pos();
    KIT_TRY_ASSIGN(auto hi, r.read_rc());
    KIT_TRY_ASSIGN(auto lo, r.read_rc());
    const std::uint64_t m = static_cast<std::uint64_t>(hi) * 256 + lo;
    if (m == 2) return map;
    std::uint64_t handle = 0;
    std::uint64_t offset = 0;
    while (r.byte_pos() < block + m) {
      KIT_TRY_ASSIGN(auto dh, r.read_umc());
      KIT_TRY_ASSIGN(auto doff, r.read_mc());
      handle = kit::wrapping_add(handle, dh);
      offset = kit::wrapping_add(offset, static_cast<std::uint64_t>(doff));
      if (static_cast<std::int64_t>(handle) >= 0 && static_cast<std::int64_t>(offset) >= 0) {
        map.entries.emplace_back(handle, static_cast<std::int64_t>(offset));
        map.offsets[handle] = static_cast<std::int64_t>(offset);
      }
    }
    KIT_TRY_ASSIGN(auto chi, r.read_rc());
    KIT_TRY_ASSIGN(auto clo, r.read_rc());
    const auto stored = static_cast<std::uint16_t>(chi * 256 + clo);
    const std::uint64_t crc_end = std::min(block + m, end);
    const std::uint16_t computed = kit::crc16_arc(
        data.subspan(static_cast<std::size_t>(block), static_cast<std::size_t>(crc_end - block)), 0xC0C1);
    if (stored != computed) {
      return kit::Err(DwgError(DwgError::CrcMismatch{"object map", stored, computed}));
    }
  }
}

}  // namespace brenk::reader
