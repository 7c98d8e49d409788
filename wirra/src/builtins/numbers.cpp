// Number parsing and unit conversion: atof, distof, angtof, cvunit.

#include <wirra/builtins/handlers.hpp>

#include <wirra/interp/args.hpp>
#include <wirra/interp/interp.hpp>

#include <kit/num.hpp>
#include <kit/num_text.hpp>
#include <kit/text/ascii.hpp>
#include <kit/text/utf8.hpp>

#include <array>
#include <cmath>
#include <numbers>

namespace wirra::builtins {
namespace {

constexpr double kDegToRad = 0.017453292519943295;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// The whole text as a decimal number (inf and nan words too); nothing before or after it.
std::optional<double> full_read(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::string_view body = text;
  if (body.front() == '+' || body.front() == '-') body.remove_prefix(1);
  if (body.empty()) return std::nullopt;
  const char c = body.front();
  const bool numeric = (c >= '0' && c <= '9') || c == '.';
  if (!numeric) {
    const std::string word = kit::ascii_lower(body);
    if (word != "inf" && word != "infinity" && word != "nan") return std::nullopt;
  }
  return kit::parse_f64(text);
}

// Leading sign, digits, point, digits, exponent; 0 when no digit comes before the exponent.
double prefix_read(std::string_view text) {
  std::size_t k = 0;
  if (k < text.size() && (text[k] == '+' || text[k] == '-')) ++k;
  bool digits = false;
  while (k < text.size() && text[k] >= '0' && text[k] <= '9') {
    ++k;
    digits = true;
  }
  if (k < text.size() && text[k] == '.') {
    ++k;
    while (k < text.size() && text[k] >= '0' && text[k] <= '9') {
      ++k;
      digits = true;
    }
  }
  if (!digits) return 0.0;
  std::size_t end = k;
  if (k < text.size() && (text[k] == 'e' || text[k] == 'E')) {
    std::size_t e = k + 1;
    if (e < text.size() && (text[e] == '+' || text[e] == '-')) ++e;
    const std::size_t first = e;
    while (e < text.size() && text[e] >= '0' && text[e] <= '9') ++e;
    if (e > first) end = e;
  }
  return full_read(text.substr(0, end)).value_or(0.0);
}

std::string_view drop_trailing(std::string_view s, std::string_view chars, bool all) {
  while (!s.empty() && chars.find(s.back()) != std::string_view::npos) {
    s.remove_suffix(1);
    if (!all) break;
  }
  return s;
}

std::string_view skip_dashes(std::string_view s) {
  while (!s.empty() && s.front() == '-') s.remove_prefix(1);
  return s;
}

std::optional<double> parse_fraction(std::string_view s) {
  const auto slash = s.find('/');
  if (slash == std::string_view::npos || s.find('/', slash + 1) != std::string_view::npos) return std::nullopt;
  auto num = full_read(s.substr(0, slash));
  auto den = full_read(s.substr(slash + 1));
  if (!num || !den || *den == 0.0) return std::nullopt;
  return *num / *den;
}

std::optional<double> whole_and_fraction(std::string_view s, bool last_blank) {
  s = drop_trailing(s, "\"", true);
  if (s.empty()) return std::nullopt;
  if (s.find('/') == std::string_view::npos) return full_read(s);
  const auto blank = last_blank ? s.rfind(' ') : s.find(' ');
  if (blank == std::string_view::npos) return parse_fraction(s);
  auto whole = full_read(s.substr(0, blank));
  auto frac = parse_fraction(s.substr(blank + 1));
  if (!whole || !frac) return std::nullopt;
  return *whole + *frac;
}

std::optional<double> parse_engineering(std::string_view s) {
  const auto tick = s.find('\'');
  if (tick == std::string_view::npos) return full_read(drop_trailing(s, "\"", false));
  auto feet = full_read(s.substr(0, tick));
  auto inches = full_read(drop_trailing(skip_dashes(s.substr(tick + 1)), "\"", false));
  if (!feet || !inches) return std::nullopt;
  return *feet * 12.0 + *inches;
}

std::optional<double> parse_architectural(std::string_view s) {
  const auto tick = s.find('\'');
  if (tick == std::string_view::npos) return whole_and_fraction(s, false);
  auto feet = full_read(s.substr(0, tick));
  auto inches = whole_and_fraction(skip_dashes(s.substr(tick + 1)), false);
  if (!feet || !inches) return std::nullopt;
  return *feet * 12.0 + *inches;
}

double parse_dms(std::string_view s) {
  const auto d = s.find('d');
  if (d == std::string_view::npos) return full_read(s).value_or(0.0);
  double v = full_read(s.substr(0, d)).value_or(0.0);
  std::string_view rest = s.substr(d + 1);
  if (const auto tick = rest.find('\''); tick != std::string_view::npos) {
    v += full_read(rest.substr(0, tick)).value_or(0.0) / 60.0;
    rest = rest.substr(tick + 1);
  }
  if (const auto quote = rest.find('"'); quote != std::string_view::npos) {
    v += full_read(rest.substr(0, quote)).value_or(0.0) / 3600.0;
  }
  return v;
}

std::string keep_number_chars(std::string_view s) {
  std::string out;
  for (char c : s) {
    if ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.') out += c;
  }
  return out;
}

std::optional<std::int32_t> mode_arg(std::span<const Value> args, std::size_t n) {
  if (n >= args.size()) return std::nullopt;
  if (args[n].tag() == Tag::Int) return args[n].as_int();
  if (args[n].tag() == Tag::Real) return kit::saturating_cast<std::int32_t>(args[n].as_real());
  return std::nullopt;
}

struct Unit {
  std::string_view name;
  int family;  // 0 length (metres), 1 angle (degrees)
  double factor;
};

constexpr std::array kUnits{
    Unit{"m", 0, 1.0},          Unit{"meter", 0, 1.0},        Unit{"meters", 0, 1.0},
    Unit{"cm", 0, 0.01},        Unit{"centimeter", 0, 0.01},  Unit{"centimeters", 0, 0.01},
    Unit{"mm", 0, 0.001},       Unit{"millimeter", 0, 0.001}, Unit{"millimeters", 0, 0.001},
    Unit{"km", 0, 1000.0},      Unit{"kilometer", 0, 1000.0}, Unit{"kilometers", 0, 1000.0},
    Unit{"in", 0, 0.0254},      Unit{"inch", 0, 0.0254},      Unit{"inches", 0, 0.0254},
    Unit{"ft", 0, 0.3048},      Unit{"foot", 0, 0.3048},      Unit{"feet", 0, 0.3048},
    Unit{"yd", 0, 0.9144},      Unit{"yard", 0, 0.9144},      Unit{"yards", 0, 0.9144},
    Unit{"mi", 0, 1609.344},    Unit{"mile", 0, 1609.344},    Unit{"miles", 0, 1609.344},
    Unit{"degree", 1, 1.0},     Unit{"radian", 1, 57.29577951308232},
};

const Unit* find_unit(std::string_view name) {
  for (const Unit& u : kUnits) {
    if (u.name == name) return &u;
  }
  return nullptr;
}

}  // namespace

LispResult atof(Interp&, std::span<const Value> args) {
  if (args.empty()) return kit::Err(too_few_arguments());
  KIT_TRY_ASSIGN(std::string s, string_text(args[0]));
  const std::string_view t = kit::utf8::trim(s);
  if (t.size() >= 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
    std::string_view hex = t.substr(2);
    bool negative = false;
    if (!hex.empty() && (hex.front() == '+' || hex.front() == '-')) {
      negative = hex.front() == '-';
      hex.remove_prefix(1);
    }
    if (hex.empty()) return Value::real(0.0);
    std::uint64_t v = 0;
    for (char c : hex) {
      int d = -1;
      if (c >= '0' && c <= '9') d = c - '0';
      if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
      if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
      if (d < 0 || v > (std::uint64_t{1} << 60)) return Value::real(0.0);
      v = v * 16 + static_cast<std::uint64_t>(d);
    }
    const std::uint64_t limit = negative ? (std::uint64_t{1} << 63) : (std::uint64_t{1} << 63) - 1;
    if (v > limit) return Value::real(0.0);
    const double x = static_cast<double>(v);
    return Value::real(negative ? -x : x);
  }
  return Value::real(prefix_read(t));
}

LispResult distof(Interp&, std::span<const Value> args) {
  KIT_TRY_ASSIGN(std::string s, string_text(nth_arg(args, 0)));
  const std::string_view t = kit::utf8::trim(s);
  if (t.empty()) return Value::nil();
  std::optional<double> v;
  switch (mode_arg(args, 1).value_or(2)) {
    case 3: v = parse_engineering(t); break;
    case 4: v = parse_architectural(t); break;
    case 5: v = whole_and_fraction(t, true); break;
    default: v = full_read(t); break;
  }
  if (!v) return Value::nil();
  return Value::real(*v);
}

LispResult angtof(Interp&, std::span<const Value> args) {
  KIT_TRY_ASSIGN(std::string s, string_text(nth_arg(args, 0)));
  const std::string_view t = kit::utf8::trim(s);
  if (t.empty()) return Value::nil();
  const std::int32_t mode = mode_arg(args, 1).value_or(0);
  double radians = 0.0;
  switch (mode) {
    case 0: radians = full_read(t).value_or(parse_dms(t)) * kDegToRad; break;
    case 1: radians = parse_dms(t) * kDegToRad; break;
    case 2: radians = full_read(drop_trailing(t, "g", true)).value_or(0.0) * std::numbers::pi / 200.0; break;
    case 3: radians = full_read(drop_trailing(t, "r", true)).value_or(0.0); break;
    default: {
      const char last = t.back();
      if (last == 'g' || last == 'G') {
        radians = full_read(drop_trailing(t, "gG", true)).value_or(0.0) * std::numbers::pi / 200.0;
      } else if (last == 'r' || last == 'R') {
        radians = full_read(drop_trailing(t, "rR", true)).value_or(0.0);
      } else {
        radians = full_read(keep_number_chars(t)).value_or(0.0) * kDegToRad;
      }
      break;
    }
  }
  double v = std::fmod(radians, kTwoPi);
  if (v < 0.0) v += kTwoPi;
  return Value::real(v);
}

LispResult cvunit(Interp&, std::span<const Value> args) {
  if (args.size() < 3) return kit::Err(too_few_arguments());
  KIT_TRY_ASSIGN(double x, number_to_real(args[0]));
  KIT_TRY_ASSIGN(std::string from, string_text(args[1]));
  KIT_TRY_ASSIGN(std::string to, string_text(args[2]));
  from = kit::ascii_lower(from);
  to = kit::ascii_lower(to);
  if (from == to) return Value::real(x);
  const Unit* a = find_unit(from);
  const Unit* b = find_unit(to);
  if (a == nullptr || b == nullptr || a->family != b->family) return Value::nil();
  return Value::real(x * a->factor / b->factor);
}

}  // namespace wirra::builtins
