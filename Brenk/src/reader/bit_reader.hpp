#pragma once
// BitReader: the cursor through which every DWG bit-stream read goes. Bits are taken most
// significant first; every single bit is bounds-checked against both the byte length and the
// bit limit, and a failed read returns UnexpectedEof with the absolute position of the bit that
// could not be read (the reader then stands at that bit). The reader borrows its bytes.

#include <brenk/error.hpp>
#include <brenk/version.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace brenk::reader {

struct HandleRef {
  std::uint8_t code = 0;
  std::uint64_t value = 0;
  bool operator==(const HandleRef&) const = default;
};

struct CmcPlain {
  std::uint16_t index = 0;
  std::uint32_t rgb = 0;
  std::uint8_t flags = 0;
};

struct Point2 { double x = 0, y = 0; bool operator==(const Point2&) const = default; };
struct Point3 { double x = 0, y = 0, z = 0; bool operator==(const Point3&) const = default; };

class BitReader {
 public:
  // A reader over `data` from byte `start_byte` (bit `start_bit`), reading up to the absolute bit
  // `bit_limit` (exclusive); by default the whole data.
  explicit BitReader(std::span<const std::uint8_t> data, std::uint64_t start_byte = 0, std::uint8_t start_bit = 0,
                     std::optional<std::uint64_t> bit_limit = std::nullopt) noexcept;

  [[nodiscard]] std::uint64_t position() const noexcept { return byte_pos_ * 8 + bit_pos_; }
  [[nodiscard]] std::uint64_t byte_pos() const noexcept { return byte_pos_; }
  [[nodiscard]] std::uint8_t bit_pos() const noexcept { return bit_pos_; }
  [[nodiscard]] std::uint64_t bit_limit() const noexcept { return bit_limit_; }
  [[nodiscard]] std::span<const std::uint8_t> data() const noexcept { return data_; }
  // Bits left before the limit (0 when at or past it).
  [[nodiscard]] std::uint64_t bits_left() const noexcept;
  // Moves to an absolute bit position (no check; the next read checks).
  void seek_bit(std::uint64_t position) noexcept;
  void set_bit_limit(std::uint64_t limit) noexcept { bit_limit_ = limit; }

  [[nodiscard]] DwgResult<bool> read_b() noexcept;
  [[nodiscard]] DwgResult<std::uint8_t> read_bits(unsigned n) noexcept;  // n 2..7, else 8
  [[nodiscard]] DwgResult<std::uint8_t> read_rc() noexcept;
  [[nodiscard]] DwgResult<std::uint16_t> read_rs() noexcept;
  [[nodiscard]] DwgResult<std::uint32_t> read_rl() noexcept;
  [[nodiscard]] DwgResult<double> read_rd() noexcept;
  [[nodiscard]] DwgResult<std::vector<std::uint8_t>> read_bytes(std::uint64_t count);
  [[nodiscard]] DwgResult<std::uint16_t> read_bs() noexcept;
  [[nodiscard]] DwgResult<std::uint32_t> read_bl() noexcept;
  // BLL: a 3-bit byte count, then that many RC, lowest first.
  [[nodiscard]] DwgResult<std::uint64_t> read_bll() noexcept;
  [[nodiscard]] DwgResult<double> read_bd() noexcept;
  [[nodiscard]] DwgResult<double> read_dd(double default_value) noexcept;
  [[nodiscard]] DwgResult<Point2> read_2rd() noexcept;
  [[nodiscard]] DwgResult<Point2> read_2bd() noexcept;
  [[nodiscard]] DwgResult<Point3> read_3bd() noexcept;
  [[nodiscard]] DwgResult<Point3> read_3dd(Point3 default_value) noexcept;
  [[nodiscard]] DwgResult<Point3> read_be(DwgVersion version) noexcept;
  [[nodiscard]] DwgResult<double> read_bt(DwgVersion version) noexcept;
  [[nodiscard]] DwgResult<std::uint32_t> read_ms() noexcept;
  [[nodiscard]] DwgResult<std::uint64_t> read_umc() noexcept;
  // MC: signed modular char (magnitude and sign bit 0x40 in the last byte).
  [[nodiscard]] DwgResult<std::int64_t> read_mc() noexcept;
  [[nodiscard]] DwgResult<HandleRef> read_handle() noexcept;
  [[nodiscard]] DwgResult<std::string> read_tv();
  [[nodiscard]] DwgResult<std::string> read_tu();
  [[nodiscard]] DwgResult<std::string> read_text(DwgVersion version);
  [[nodiscard]] DwgResult<std::uint16_t> read_object_type(DwgVersion version) noexcept;
  [[nodiscard]] DwgResult<std::uint16_t> read_cmc(DwgVersion version);
  [[nodiscard]] DwgResult<void> read_cmc_header(DwgVersion version);
  [[nodiscard]] DwgResult<CmcPlain> read_cmc_plain(DwgVersion version) noexcept;

  // Installs the pre-read string stream of the current object; read_tu hands its texts out first.
  void set_string_stream(std::vector<std::string> strings);

 private:
  [[nodiscard]] bool bit_available(std::uint64_t abs) const noexcept {
    return abs < bit_limit_ && (abs >> 3) < data_.size();
  }
  // Whether the next n (>= 1) bits are all readable.
  [[nodiscard]] bool bits_available(std::uint64_t n) const noexcept {
    const std::uint64_t last = position() + n - 1;
    return last < bit_limit_ && (last >> 3) < data_.size();
  }
  // The next whole byte at any bit offset; the caller has checked that it is there.
  std::uint8_t unchecked_byte() noexcept {
    std::uint8_t v = data_[byte_pos_];
    if (bit_pos_ != 0) {
      v = static_cast<std::uint8_t>((v << bit_pos_) | (data_[byte_pos_ + 1] >> (8 - bit_pos_)));
    }
    ++byte_pos_;
    return v;
  }
  // n (<= 64) bits as an unsigned number, first bit most significant.
  [[nodiscard]] DwgResult<std::uint64_t> take(unsigned n) noexcept;

  std::optional<std::vector<std::string>> strings_;
  std::span<const std::uint8_t> data_;
  std::uint64_t byte_pos_ = 0;
  std::uint64_t bit_limit_ = 0;
  std::uint64_t string_index_ = 0;
  std::uint8_t bit_pos_ = 0;
};

// Turns a handle reference into an absolute handle against `reference` (as a rule the handle of
// the object being read). Codes 2-5 with value 0 give the reference itself.
[[nodiscard]] constexpr std::uint64_t resolve_handle_ref(std::uint64_t value, std::uint8_t code,
                                                         std::uint64_t reference) noexcept {
  switch (code) {
    case 2: case 3: case 4: case 5: return value == 0 ? reference : value;
    case 6: return reference + 1;
    case 8: return reference - 1;
    case 10: return reference + value;
    case 12: return reference - value;
    default: return value;
  }
}

// UTF-16 code units to UTF-8, unpaired surrogates as U+FFFD.
[[nodiscard]] std::string utf16_to_utf8(std::span<const std::uint16_t> units);
// Bytes as ISO 8859-1 characters, to UTF-8.
[[nodiscard]] std::string latin1_to_utf8(std::span<const std::uint8_t> bytes);

}  // namespace brenk::reader
