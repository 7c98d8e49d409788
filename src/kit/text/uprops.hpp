#pragma once
// Unicode character properties (ICU underneath), for pattern matchers and text classification.

namespace kit::uprops {

// The Alphabetic property (every ASCII letter has it; so do é, ß, ж, ...).
[[nodiscard]] bool is_alphabetic(char32_t c) noexcept;
// General category Nd, Nl or No.
[[nodiscard]] bool is_numeric(char32_t c) noexcept;
// The White_Space property (space, tab, line feed, U+00A0, U+3000, ...).
[[nodiscard]] bool is_white_space(char32_t c) noexcept;

}  // namespace kit::uprops
