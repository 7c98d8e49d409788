#include <brenk/reader/string_stream.hpp>

#include <brenk/reader/bit_reader.hpp>

#include <algorithm>

namespace brenk::reader {

namespace {

// 16 bits at an absolute bit position, read as an RS would read them there.
std::optional<std::uint16_t> rs_at(std::span<const std::uint8_t> data, std::uint64_t bit) {
  BitReader r(data, bit / 8, static_cast<std::uint8_t>(bit % 8));
  auto v = r.read_rs();
  if (!v) return std::nullopt;
  return *v;
}

}  // namespace

DwgResult<std::vector<std::string>> parse_string_stream(std::span<const std::uint8_t> data, std::uint64_t first_bit,
                                                        std::uint64_t end_bit) {
  const std::uint64_t limit = std::min<std::uint64_t>(static_cast<std::uint64_t>(data.size()) * 8, end_bit);
  BitReader r(data, first_bit / 8, static_cast<std::uint8_t>(first_bit % 8), limit);
  std::vector<std::string> texts;
  while (r.position() < end_bit) {
    KIT_TRY_ASSIGN(auto raw, r.read_bs());
    const auto n = static_cast<std::int16_t>(raw);
    if (n < 0) break;
    if (n == 0) {
      texts.emplace_back();
      continue;
    }
    std::vector<std::uint16_t> units;
    units.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(static_cast<std::uint64_t>(n), r.bits_left() / 16)));
    for (std::int16_t i = 0; i < n; ++i) {
      auto u = r.read_rs();
      if (!u) break;
      units.push_back(*u);
    }
    while (!units.empty() && units.back() == 0) units.pop_back();
    texts.push_back(utf16_to_utf8(units));
  }
  return texts;
}

DwgResult<StringStream> find_string_stream(std::span<const std::uint8_t> data, std::uint64_t start_byte,
                                           std::uint64_t bit_size) {
  StringStream none;
  if (bit_size == 0) return none;
  const std::uint64_t total_bits = static_cast<std::uint64_t>(data.size()) * 8;
  if (start_byte > total_bits / 8) return none;
  const std::uint64_t f = start_byte * 8 + bit_size - 1;
  if (f >= total_bits || f < start_byte * 8) return none;
  if (((data[f / 8] >> (7 - f % 8)) & 1U) == 0) return none;
  if (f / 8 < 2) return none;
  const auto lo = rs_at(data, f - 16);
  if (!lo) return none;
  std::uint64_t size = *lo;
  std::uint64_t z = f - 16;
  if ((*lo & 0x8000U) != 0) {
    if (f / 8 < 4) return none;
    const auto hi = rs_at(data, f - 32);
    if (!hi) return none;
    size = (*lo & 0x7FFFU) | (static_cast<std::uint64_t>(*hi) << 15);
    z = f - 32;
  }
  if (size == 0 || size > bit_size || size > z) return none;
  KIT_TRY_ASSIGN(auto texts, parse_string_stream(data, z - size, z));
  return StringStream{std::move(texts), z - size};
}

DwgResult<std::vector<std::string>> read_string_stream(std::span<const std::uint8_t> data, std::uint64_t start_byte,
                                                       std::uint64_t bit_size) {
  KIT_TRY_ASSIGN(auto s, find_string_stream(data, start_byte, bit_size));
  return std::move(s.texts);
}

}  // namespace brenk::reader
