#pragma once
// The structured-text form of stored setting values: each value is the text of one TOML inline
// value ("Graphite", true, 2.5, ["a.dxf", "b.dwg"], { x = 1.0 }). A text parses only as a whole;
// anything else gives none, and the caller takes its default.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvo::ui::settings {

std::string string_text(std::string_view value);
std::string bool_text(bool value);
std::string number_text(double value);
std::string integer_text(long long value);
std::string string_list_text(const std::vector<std::string>& values);

std::optional<std::string> parse_string(std::string_view text);
std::optional<bool> parse_bool(std::string_view text);
std::optional<double> parse_number(std::string_view text);       // integers accepted
std::optional<long long> parse_integer(std::string_view text);
std::optional<std::vector<std::string>> parse_string_list(std::string_view text);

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
