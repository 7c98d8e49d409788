#pragma once
// The binary DXF pair source: each binary record (a one- or two-byte group code, then a value
// whose encoding follows from the code) becomes the text pair an ASCII file would hold, so the
// generic section readers run over binary files unchanged. The decoder borrows the file's bytes;
// the caller keeps them alive.
//
// A pair's `line` is the byte count from the start of the file (sentinel included) to the end
// of its record. The end of the input, or a group code cut short by it, ends the pairs without
// an error; a value cut short is DxfError::Io; a string longer than 1 MiB is InvalidFormat.
#include <tarsk/reader/pair_source.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace tarsk {

// "AutoCAD Binary DXF", CR, LF, SUB, NUL.
inline constexpr std::array<std::uint8_t, 22> kBinaryDxfSentinel = {
    'A', 'u', 't', 'o', 'C', 'A', 'D', ' ', 'B', 'i', 'n', 'a', 'r', 'y', ' ', 'D', 'X', 'F', 0x0D, 0x0A, 0x1A, 0x00};

// Whether the input begins with the 22-byte sentinel (shorter input: false). Never fails.
[[nodiscard]] bool is_binary_dxf(std::span<const std::uint8_t> bytes) noexcept;

// The largest string value a binary file may hold.
inline constexpr std::size_t kMaxBinaryStringBytes = std::size_t{1} << 20;

class BinaryPairDecoder {
 public:
  // `bytes`: the whole file. A leading sentinel is passed over; without one the bytes are read
  // from the start (as when the caller consumed the sentinel already).
  explicit BinaryPairDecoder(std::span<const std::uint8_t> bytes);

  [[nodiscard]] DxfResult<std::optional<DxfPair>> read_pair();
  // Bytes of the file consumed, counted from its start with the sentinel.
  [[nodiscard]] std::uint64_t line() const { return offset_; }
  [[nodiscard]] bool two_byte_codes() const { return two_byte_codes_; }

 private:
  [[nodiscard]] std::optional<std::int32_t> read_code();
  [[nodiscard]] DxfResult<std::string> read_value(std::int32_t code);
  [[nodiscard]] DxfError truncated(std::int32_t code) const;

  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;          // next byte of bytes_
  std::uint64_t offset_ = 22;    // file offset of bytes_[pos_], as if the sentinel preceded
  bool two_byte_codes_ = false;
  bool form_known_ = false;
};

using BinaryReader = DxfReader<BinaryPairDecoder>;

[[nodiscard]] inline BinaryReader make_binary_reader(std::span<const std::uint8_t> bytes) {
  return BinaryReader(BinaryPairDecoder(bytes));
}

// A double as the shortest decimal text that reads back as the same double, positional (never an
// exponent), an integral value without a point: 1 / 0.5 / 1000000000000000000000 / -0; NaN, inf.
[[nodiscard]] std::string binary_double_text(double value);

// The value kind a binary record of group code `code` holds.
enum class BinaryValueKind : std::uint8_t { String, Double, Int16, Int32, Int64, Flag, Chunk };
[[nodiscard]] BinaryValueKind binary_value_kind(std::int32_t code) noexcept;

}  // namespace tarsk
