#include <orvo/ui/settings/value_text.hpp>

#include <toml++/toml.h>

#include <array>
#include <charconv>
#include <cmath>

namespace orvo::ui::settings {
namespace {

// The one value of "v = <text>", when the text is exactly one TOML value.
std::optional<toml::table> parse_value(std::string_view text) {
  std::string doc = "v = ";
  doc += text;
  doc += '\n';
  toml::parse_result parsed = toml::parse(doc);
  if (!parsed) return std::nullopt;
  toml::table table = std::move(parsed).table();
  if (table.size() != 1 || !table.contains("v")) return std::nullopt;
  return table;
}

}  // namespace

std::string string_text(std::string_view value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out = "\"";
  for (const char ch : value) {
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20 || c == 0x7F) {
          out += "\\u00";
          out += kHex[c >> 4];
          out += kHex[c & 0xF];
        } else {
          out += ch;
        }
    }
  }
  out += '"';
  return out;
}

std::string bool_text(bool value) { return value ? "true" : "false"; }

std::string number_text(double value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  std::array<char, 64> buf{};
  const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), value);
  std::string out(buf.data(), res.ptr);
  // A TOML float needs a point or an exponent.
  if (out.find_first_of(".eE") == std::string::npos) out += ".0";
  return out;
}

std::string integer_text(long long value) { return std::to_string(value); }

std::string string_list_text(const std::vector<std::string>& values) {
  std::string out = "[";
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) out += ", ";
    out += string_text(values[i]);
  }
  out += "]";
  return out;
}

std::string number_pair_text(double x, double y) {
  std::string out = "[";
  out.append(number_text(x)).append(", ").append(number_text(y)).append("]");
  return out;
}

std::string bool_record_text(const std::vector<std::pair<std::string_view, bool>>& fields) {
  std::string out = "{ ";
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) out += ", ";
    out += fields[i].first;
    out += " = ";
    out += bool_text(fields[i].second);
  }
  out += " }";
  return out;
}

std::optional<std::string> parse_string(std::string_view text) {
  auto t = parse_value(text);
  if (!t) return std::nullopt;
  const toml::node* n = t->get("v");
  if (n == nullptr || !n->is_string()) return std::nullopt;
  return n->value<std::string>();
}

std::optional<bool> parse_bool(std::string_view text) {
  auto t = parse_value(text);
  if (!t) return std::nullopt;
  const toml::node* n = t->get("v");
  if (n == nullptr || !n->is_boolean()) return std::nullopt;
  return n->value<bool>();
}

std::optional<double> parse_number(std::string_view text) {
  auto t = parse_value(text);
  if (!t) return std::nullopt;
  const toml::node* n = t->get("v");
  if (n == nullptr || !(n->is_floating_point() || n->is_integer())) return std::nullopt;
  return n->value<double>();
}

std::optional<long long> parse_integer(std::string_view text) {
  auto t = parse_value(text);
  if (!t) return std::nullopt;
  const toml::node* n = t->get("v");
  if (n == nullptr || !n->is_integer()) return std::nullopt;
  return n->value<long long>();
}

std::optional<std::vector<std::string>> parse_string_list(std::string_view text) {
  auto t = parse_value(text);
  if (!t) return std::nullopt;
  const toml::array* a = t->get_as<toml::array>("v");
  if (a == nullptr) return std::nullopt;
  std::vector<std::string> out;
  for (const toml::node& n : *a) {
    if (!n.is_string()) return std::nullopt;
    out.push_back(*n.value<std::string>());
  }
  return out;
}

std::optional<std::pair<double, double>> parse_number_pair(std::string_view text) {
  auto t = parse_value(text);
  if (!t) return std::nullopt;
  const toml::array* a = t->get_as<toml::array>("v");
  if (a == nullptr || a->size() != 2) return std::nullopt;
  double v[2];
  for (std::size_t i = 0; i < 2; ++i) {
    const toml::node& n = (*a)[i];
    if (!(n.is_floating_point() || n.is_integer())) return std::nullopt;
    v[i] = *n.value<double>();
  }
  return std::pair{v[0], v[1]};
}

std::optional<std::vector<bool>> parse_bool_record(std::string_view text, const std::vector<std::string_view>& names) {
  auto t = parse_value(text);
  if (!t) return std::nullopt;
  const toml::table* record = t->get_as<toml::table>("v");
  if (record == nullptr) return std::nullopt;
  std::vector<bool> out;
  for (const std::string_view name : names) {
    const toml::node* n = record->get(name);
    if (n == nullptr || !n->is_boolean()) return std::nullopt;
    out.push_back(*n->value<bool>());
  }
  return out;
}

}  // namespace orvo::ui::settings
