#pragma once
// UTF-8 text helpers (ICU underneath for case mapping and character properties).
//
// Ill-formed input never fails these functions unless they return a Result: where a value is
// produced, each maximal ill-formed subsequence (the Unicode "maximal subpart") stands for one
// U+FFFD. Offsets are byte offsets into the UTF-8 text.

#include <kit/result.hpp>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kit::utf8 {

inline constexpr char32_t kReplacement = U'\uFFFD';

// An ill-formed sequence: where it starts and how many bytes it spans (at least 1).
struct Utf8Error {
  std::size_t offset = 0;
  std::size_t length = 1;

  [[nodiscard]] std::string to_string() const;   // "invalid UTF-8 at offset 3 (1 byte)"
  bool operator==(const Utf8Error&) const = default;
};

struct CodePoint {
  char32_t value = 0;
  std::size_t length = 0;   // bytes taken, 1..4
  bool operator==(const CodePoint&) const = default;
};

[[nodiscard]] bool is_valid(std::string_view text) noexcept;
[[nodiscard]] bool is_valid(std::span<const std::uint8_t> bytes) noexcept;
// The first ill-formed sequence, if any.
[[nodiscard]] Result<void, Utf8Error> validate(std::string_view text) noexcept;

// Decodes the code point starting at `offset` (precondition: offset < text.size()). On
// ill-formed input the error gives the length of the bad sequence, so a caller can skip it.
[[nodiscard]] Result<CodePoint, Utf8Error> next_code_point(std::string_view text, std::size_t offset) noexcept;

// Valid UTF-8 is returned unchanged; otherwise every byte is taken as ISO 8859-1 (Latin-1),
// valid multi-byte sequences included, as legacy files mixing encodings per line need.
[[nodiscard]] std::string decode_or_latin1(std::span<const std::uint8_t> bytes);
[[nodiscard]] std::string decode_or_latin1(std::string_view bytes);

// Full Unicode case mapping in the root locale ("straße" -> "STRASSE", "ΌΣΟΣ" -> "όσος").
[[nodiscard]] std::string to_upper(std::string_view text);
[[nodiscard]] std::string to_lower(std::string_view text);

// Remove characters with the Unicode White_Space property (ASCII space, tab, CR, LF, U+00A0,
// U+3000, ...) from the ends. The result views the argument. Trimming stops at ill-formed bytes.
[[nodiscard]] std::string_view trim(std::string_view text) noexcept;
[[nodiscard]] std::string_view trim_start(std::string_view text) noexcept;
[[nodiscard]] std::string_view trim_end(std::string_view text) noexcept;

// Number of code points; each ill-formed subsequence counts as one.
[[nodiscard]] std::size_t code_point_count(std::string_view text) noexcept;

// UTF-8 to code points and back. encode writes surrogates and values above U+10FFFF as U+FFFD.
[[nodiscard]] std::u32string decode(std::string_view text);
[[nodiscard]] std::string encode(std::u32string_view code_points);
void append(std::string& out, char32_t code_point);

// Ill-formed sequences replaced by U+FFFD; valid text is returned unchanged.
[[nodiscard]] std::string sanitize(std::string_view text);

}  // namespace kit::utf8
