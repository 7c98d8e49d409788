#pragma once
// SAB token stream: a cursor over SAB bytes it does not own. Each value is a tag byte and a
// payload whose width the tag fixes (little-endian). Every failure is a Syntax error.

#include <pilkor/reader/token_source.hpp>

#include <cstdint>
#include <deque>
#include <span>
#include <string>

namespace pilkor::reader {

struct SubtypeTable;

namespace sab_tag {
inline constexpr std::uint8_t kInt = 0x04;
inline constexpr std::uint8_t kDouble = 0x06;
inline constexpr std::uint8_t kStr = 0x07;
inline constexpr std::uint8_t kFalse = 0x0A;
inline constexpr std::uint8_t kTrue = 0x0B;
inline constexpr std::uint8_t kPointer = 0x0C;
inline constexpr std::uint8_t kNameLast = 0x0D;
inline constexpr std::uint8_t kNamePart = 0x0E;
inline constexpr std::uint8_t kSubOpen = 0x0F;
inline constexpr std::uint8_t kSubClose = 0x10;
inline constexpr std::uint8_t kRecordEnd = 0x11;
inline constexpr std::uint8_t kLongStr = 0x12;
inline constexpr std::uint8_t kPosition = 0x13;
inline constexpr std::uint8_t kVector = 0x14;
inline constexpr std::uint8_t kEnum = 0x15;
}  // namespace sab_tag

// "0A", "1F": a tag as two upper-case hexadecimal digits.
std::string hex_tag(std::uint8_t tag);

class SabLexer {
 public:
  static constexpr bool kBinary = true;

  SabLexer(std::span<const std::uint8_t> data, bool asm_mode) : data_(data), asm_mode_(asm_mode) {}

  [[nodiscard]] AcisResult<std::string> next_word();
  [[nodiscard]] AcisResult<std::int64_t> read_int();
  [[nodiscard]] AcisResult<double> read_real();
  [[nodiscard]] AcisResult<Position> read_position();
  // B-spline control points are written as three DOUBLE reals whatever the stream's mode, so they
  // are read with read_real; a position token (0x13/0x14 with three raw reals) is taken too.
  [[nodiscard]] AcisResult<Position> read_control_point();
  [[nodiscard]] AcisResult<std::int64_t> read_pointer();
  [[nodiscard]] AcisResult<bool> read_logical(std::uint32_t version);
  [[nodiscard]] AcisResult<std::string> read_string(std::uint32_t version);
  [[nodiscard]] AcisResult<IntervalBound> read_interval_bound();
  [[nodiscard]] AcisResult<Interval> read_interval();
  [[nodiscard]] AcisResult<void> expect_record_end();
  // Reads whatever is left of the record, up to and including its end.
  [[nodiscard]] AcisResult<void> expect_record_end_after_rest() {
    auto rest = read_rest_of_record();
    if (!rest) return tl::make_unexpected(rest.error());
    return {};
  }
  [[nodiscard]] AcisResult<void> expect_subtype_open();
  [[nodiscard]] AcisResult<void> expect_subtype_close();
  [[nodiscard]] AcisResult<void> skip_optional_int();
  [[nodiscard]] AcisResult<std::string> read_rest_of_record();
  [[nodiscard]] AcisResult<std::string> read_subtype_text();
  [[nodiscard]] AcisResult<EnumOrWord> read_enum_or_word();
  // An optional INT, then an optional enumeration value; true when the enumeration was there.
  [[nodiscard]] AcisResult<bool> skip_bs3_form_prefix();

  bool at_end() const { return pos_ >= data_.size(); }
  std::uint64_t remaining() const { return data_.size() - pos_; }
  std::uint64_t position() const { return pos_; }
  // Binary streams are not scanned for numbered subtype definitions.
  const SubtypeTable* subtypes() const { return nullptr; }
  void rewind_to(std::uint64_t pos) {
    pos_ = pos < data_.size() ? pos : data_.size();
    pending_.clear();
  }
  bool asm_mode() const { return asm_mode_; }

 private:
  AcisResult<std::uint8_t> tag();
  AcisResult<std::int32_t> payload_i32();
  AcisResult<double> payload_f64();
  AcisResult<std::string> short_string();
  AcisResult<std::string> long_string();
  // The text reads: `subtype` selects the subtype rules.
  AcisResult<std::string> read_text(bool subtype);

  std::span<const std::uint8_t> data_;
  std::uint64_t pos_ = 0;
  std::deque<double> pending_;
  bool asm_mode_ = false;
};

}  // namespace pilkor::reader
