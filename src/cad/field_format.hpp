#pragma once
// Number and date formatting of field values, shared by field evaluation, DIESEL and the logs.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orvo::cad::field {

// Precisions above this are clamped: a damaged format must not ask for an unbounded string.
inline constexpr std::uint64_t kMaxPrecision = 65535;

// `value` in fixed notation with exactly `precision` decimals (clamped to kMaxPrecision), rounded
// from the exact double with ties to even; NaN, inf and -inf as words.
std::string format_fixed(double value, std::uint64_t precision);
// By the "%pr<digits>" code of `format`; else an integer when within 1e-9 of one, else 4 decimals.
std::string format_number(double value, std::optional<std::string_view> format);
// `seconds` since 1970-01-01 UTC by a date picture (y, M, d, H, h, m, s, t runs; English names).
std::string format_date(std::int64_t seconds, std::string_view picture);

}  // namespace orvo::cad::field
