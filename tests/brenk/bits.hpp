#pragma once
// A small MSB-first bit writer for building DWG bit streams in tests.

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace brenk_test {

class Bits {
 public:
  Bits& bit(bool b) {
    if (count_ % 8 == 0) bytes_.push_back(0);
    if (b) bytes_.back() = static_cast<std::uint8_t>(bytes_.back() | (0x80U >> (count_ % 8)));
    ++count_;
    return *this;
  }
  // n bits of v, most significant first.
  Bits& bits(std::uint64_t v, unsigned n) {
    for (unsigned i = n; i-- > 0;) bit(((v >> i) & 1U) != 0);
    return *this;
  }
  Bits& rc(std::uint8_t v) { return bits(v, 8); }
  Bits& bytes(std::initializer_list<std::uint8_t> list) {
    for (auto b : list) rc(b);
    return *this;
  }
  Bits& rs(std::uint16_t v) { return rc(static_cast<std::uint8_t>(v & 0xFF)).rc(static_cast<std::uint8_t>(v >> 8)); }
  Bits& rl(std::uint32_t v) { return rs(static_cast<std::uint16_t>(v & 0xFFFF)).rs(static_cast<std::uint16_t>(v >> 16)); }
  Bits& bs_rs(std::uint16_t v) { return bits(0, 2).rs(v); }  // BS with prefix 00
  [[nodiscard]] const std::vector<std::uint8_t>& data() const { return bytes_; }
  [[nodiscard]] std::uint64_t size_bits() const { return count_; }

 private:
  std::vector<std::uint8_t> bytes_;
  std::uint64_t count_ = 0;
};

}  // namespace brenk_test
