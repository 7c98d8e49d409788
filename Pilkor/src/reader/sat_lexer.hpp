#pragma once
// SAT token stream: a cursor over SAT text it does not own. Whitespace is exactly space, tab,
// line feed, form feed and carriage return; a token is a maximal run of other bytes. Every
// failure is a Syntax error at the byte offset where the failing read began.

#include <pilkor/reader/token_source.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace pilkor::reader {

struct SubtypeTable;

// The real-number rule of SAT tokens (sign; INF, INFINITY or NAN in any case; or digits with an
// optional fraction and exponent, "5." and ".5" allowed). No normalisation retry.
std::optional<double> parse_sat_real_strict(std::string_view token);
// The integer rule: optional sign, one or more digits, fits a signed 64-bit value.
std::optional<std::int64_t> parse_sat_int(std::string_view token);

class SatLexer {
 public:
  static constexpr bool kBinary = false;

  explicit SatLexer(std::span<const std::uint8_t> data) : data_(data) {}
  explicit SatLexer(std::string_view text)
      : data_(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()) {}

  [[nodiscard]] AcisResult<std::string> next_word();
  [[nodiscard]] AcisResult<std::int64_t> read_int();
  [[nodiscard]] AcisResult<double> read_real();
  [[nodiscard]] AcisResult<Position> read_position();
  [[nodiscard]] AcisResult<Position> read_control_point() { return read_position(); }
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
  [[nodiscard]] AcisResult<void> skip_optional_int();  // never fails
  [[nodiscard]] AcisResult<std::string> read_rest_of_record();
  [[nodiscard]] AcisResult<std::string> read_subtype_text();
  [[nodiscard]] AcisResult<EnumOrWord> read_enum_or_word();        // always a word
  [[nodiscard]] AcisResult<bool> skip_bs3_form_prefix();            // one optional integer token

  // The numbered subtype definitions of the whole stream ("ref n" lookups); none when not scanned.
  const SubtypeTable* subtypes() const { return subtypes_; }
  void set_subtypes(const SubtypeTable* table) { subtypes_ = table; }

  // Skips whitespace; true when the data is used up.
  bool skip_whitespace_at_end();
  bool at_end() const { return pos_ >= data_.size(); }
  std::uint64_t remaining() const { return data_.size() - pos_; }
  std::uint64_t position() const { return pos_; }
  void rewind_to(std::uint64_t pos) { pos_ = pos < data_.size() ? pos : data_.size(); }

 private:
  // One token as a view; `start` receives the offset where the read began (before whitespace).
  AcisResult<std::string_view> token(std::uint64_t& start);
  AcisResult<std::string_view> utf8_token(std::uint64_t& start);

  std::span<const std::uint8_t> data_;
  std::uint64_t pos_ = 0;
  const SubtypeTable* subtypes_ = nullptr;
};

}  // namespace pilkor::reader
