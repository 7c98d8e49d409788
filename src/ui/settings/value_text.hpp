#pragma once
// The structured-text form of stored setting values: each value is the text of one TOML inline
// value ("Graphite", true, 2.5, ["a.dxf", "b.dwg"], { x = 1.0 }). A text parses only as a whole;
// anything else gives none, and the caller takes its default.

#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include <utility>

namespace orvo::ui::settings {

std::string string_text(std::string_view value);
std::string bool_text(bool value);
std::string number_text(double value);
std::string integer_text(long long value);
std::string string_list_text(const std::vector<std::string>& values);
std::string number_pair_text(double x, double y);  // [x, y]
// { name0 = true, name1 = false, ... } with the names in the given order.
std::string bool_record_text(const std::vector<std::pair<std::string_view, bool>>& fields);

std::optional<std::string> parse_string(std::string_view text);
std::optional<bool> parse_bool(std::string_view text);
std::optional<double> parse_number(std::string_view text);       // integers accepted
std::optional<long long> parse_integer(std::string_view text);
std::optional<std::vector<std::string>> parse_string_list(std::string_view text);
// Exactly two numbers; a tuple of another length does not parse.
std::optional<std::pair<double, double>> parse_number_pair(std::string_view text);
// An inline table holding every named field as a bool (extra fields ignored); the values in the
// order of `names`. A missing or non-bool field: none.
std::optional<std::vector<bool>> parse_bool_record(std::string_view text, const std::vector<std::string_view>& names);

// An enumeration stored by its variant name: the index of `text`'s string in `names`.
template <class Names>
std::optional<std::size_t> parse_variant(std::string_view text, const Names& names) {
  const auto s = parse_string(text);
  if (!s) return std::nullopt;
  for (std::size_t i = 0; i < std::size(names); ++i) {
    if (*s == names[i]) return i;
  }
  return std::nullopt;
}

}  // namespace orvo::ui::settings
