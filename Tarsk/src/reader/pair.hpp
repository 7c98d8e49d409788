#pragma once
// One group-code/value pair and its typed getters. Values stay text until a reader asks for a
// number; every getter trims Unicode white space first and never consumes anything.
#include <tarsk/reader/error.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarsk {

struct DxfPair {
  std::uint64_t line = 0;   // 1-based line of the group-code line (byte offset for binary input)
  std::string value;        // as read, without its line end
  std::int32_t code = 0;

  // The value with white space removed at both ends.
  [[nodiscard]] std::string_view value_str() const;
  // InvalidValue "f64 float" when the text is no finite decimal number.
  [[nodiscard]] DxfResult<double> as_f64() const;
  // Integers, or reals within 0.001 of an integer in range; InvalidValue "i32 integer".
  [[nodiscard]] DxfResult<std::int32_t> as_i32() const;
  // As as_i32 over the i16 range; InvalidValue "i16 integer".
  [[nodiscard]] DxfResult<std::int16_t> as_i16() const;
  // Group code 0 and the trimmed value "ENDSEC" / "SECTION", ASCII case ignored.
  [[nodiscard]] bool is_endsec() const;
  [[nodiscard]] bool is_section() const;
  // Group code 0 and the trimmed value equal to `name`, ASCII case ignored.
  [[nodiscard]] bool is_marker(std::string_view name) const;

  bool operator==(const DxfPair&) const = default;
};

// Trims Unicode White_Space at both ends (ASCII fast path).
[[nodiscard]] std::string_view trim_ws(std::string_view text) noexcept;
[[nodiscard]] std::string_view trim_ws_end(std::string_view text) noexcept;

// Full Unicode upper case (ASCII fast path) for section, record and entity names.
[[nodiscard]] std::string upper_name(std::string_view text);

// Decimal text to a finite double with the readers' shared fast algorithm (not always
// correctly rounded: "0.3" gives 0.30000000000000004), so every reader gives the same numbers.
[[nodiscard]] std::optional<double> parse_f64_fast(std::string_view text);
// Optional '+', then 1..16 significant hexadecimal digits; none for anything else.
[[nodiscard]] std::optional<std::uint64_t> parse_handle_hex(std::string_view text);
// Hexadecimal text of even length to bytes; InvalidFormat otherwise.
[[nodiscard]] DxfResult<std::string> decode_hex_text(std::string_view text);

}  // namespace tarsk
