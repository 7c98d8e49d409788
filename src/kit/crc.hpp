#pragma once
// Table-driven CRCs that file formats fix.
//
// crc32(bytes): the standard CRC-32 (reflected polynomial 0xEDB88320, initial 0xFFFFFFFF, final
//   complement); crc32(bytes) of "123456789" is 0xCBF43926.
// crc16_arc(bytes, init): CRC-16/ARC (reflected polynomial 0xA001), no final complement, from
//   the given initial value; with init 0 the check value of "123456789" is 0xBB3D.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace kit {

namespace detail {
constexpr std::array<std::uint32_t, 256> make_crc32_table() {
  std::array<std::uint32_t, 256> t{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1U) ? (0xEDB88320U ^ (c >> 1)) : (c >> 1);
    t[i] = c;
  }
  return t;
}
constexpr std::array<std::uint16_t, 256> make_crc16_arc_table() {
  std::array<std::uint16_t, 256> t{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1U) ? (0xA001U ^ (c >> 1)) : (c >> 1);
    t[i] = static_cast<std::uint16_t>(c);
  }
  return t;
}
inline constexpr auto kCrc32Table = make_crc32_table();
inline constexpr auto kCrc16ArcTable = make_crc16_arc_table();
}  // namespace detail

[[nodiscard]] constexpr std::uint32_t crc32(std::span<const std::uint8_t> bytes) noexcept {
  std::uint32_t crc = 0xFFFFFFFFU;
  for (std::uint8_t b : bytes) crc = detail::kCrc32Table[(crc ^ b) & 0xFFU] ^ (crc >> 8);
  return ~crc;
}

[[nodiscard]] constexpr std::uint16_t crc16_arc(std::span<const std::uint8_t> bytes, std::uint16_t init = 0) noexcept {
  std::uint16_t crc = init;
  for (std::uint8_t b : bytes) {
    crc = static_cast<std::uint16_t>((crc >> 8) ^ detail::kCrc16ArcTable[(crc ^ b) & 0xFFU]);
  }
  return crc;
}

}  // namespace kit
