#pragma once
// DIESEL, the string-expression language of \AcDiesel field codes: text with embedded calls
// "$(name,arg,...)", expanded innermost arguments first. Never fails: a failing call becomes
// the error text $(name,??), an unknown name $?, and the scan goes on.

#include <kit/function_ref.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orvo::cad::diesel {

// Calls nested deeper than this are replaced by their error text, so that hostile input cannot
// exhaust the stack.
inline constexpr int kMaxDepth = 128;

struct DieselHost {
  std::optional<std::int64_t> now;  // seconds since 1970-01-01 UTC, for edtime without a time
  kit::FunctionRef<std::optional<std::string>(std::string_view)> getvar;
};

std::string evaluate(std::string_view text, const DieselHost& host);
// An edtime picture as a field::format_date picture.
std::string translate_picture(std::string_view picture);
// An integer when within 1e-9 of one, else 4 decimals with trailing zeros and point removed.
std::string format_number(double value);

}  // namespace orvo::cad::diesel
