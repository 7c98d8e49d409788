#pragma once
// The printer: the readable form (prin1, print) and the plain form (princ) of values, the number
// format of reals, and the short value texts of argument errors.

#include <wirra/interp/value.hpp>

#include <string>

namespace wirra {

struct Interp;

// Lists nested deeper than this (through their elements) print "..." in place of the deeper
// element, so values built in a loop cannot exhaust the stack when printed.
inline constexpr std::size_t kMaxPrintDepth = 10000;

// Appends the printed form of `value` to `out`; readable form when `quote_strings`.
void print_value(const Interp& interp, std::string& out, const Value& value, bool quote_strings);
std::string print_to_string(const Interp& interp, const Value& value, bool quote_strings);
// Six significant digits: 1.0, 0.333333, 1.23457e+06, 1.0e+100.
std::string real_to_text(double x);
// The short text after a predicate in argument errors: 2.0 -> 2, "a" -> "a" quoted, LIST, SYMBOL.
std::string value_to_text(const Value& value);
// The text between two double quotes, unescaped.
std::string quoted(std::string_view text);
// The shortest decimal text of a real that reads back the same, never in exponent form.
std::string shortest_real_text(double x);

}  // namespace wirra
