#pragma once
// Argument accessors shared by the builtins, and the value conversions with the standard
// argument-error texts.

#include <wirra/interp/value.hpp>

#include <optional>
#include <span>
#include <string>
#include <utility>

namespace wirra {

// A copy of argument n, or nil when there is none.
Value nth_arg(std::span<const Value> args, std::size_t n);
// Argument n as an integer: "too few arguments" when missing, "bad argument type: fixnump: "
// and the value text for anything else (a real too).
[[nodiscard]] kit::Result<std::int32_t, LispError> int_arg(std::span<const Value> args, std::size_t n);

// An integer or a real as a double; else "bad argument type: numberp: " and the value text.
[[nodiscard]] kit::Result<double, LispError> number_to_real(const Value& value);
// A string's text; else "bad argument type: stringp " and the value text.
[[nodiscard]] kit::Result<std::string, LispError> string_text(const Value& value);
// (x y ...) as two doubles; "bad argument type: listp ", or "bad point: expected 2 reals, got ".
[[nodiscard]] kit::Result<std::pair<double, double>, LispError> parse_point2(const Interp& interp, const Value& value);
// The cdr of the first (code . value) element of an association list; none when absent.
std::optional<Value> assoc_by_code(const Value& list, std::int32_t code);

// Standard argument errors.
LispError too_few_arguments();
LispError too_many_arguments();
// "bad argument type: <predicate>" followed by the value text; the predicate carries its own
// colon and space ("numberp: ", "stringp ").
LispError bad_argument(std::string_view predicate, const Value& value);

}  // namespace wirra
