#include <orvo/cad/diesel.hpp>

#include <orvo/cad/field_format.hpp>

#include <kit/num.hpp>
#include <kit/num_text.hpp>
#include <kit/text/utf8.hpp>

#include <array>
#include <cmath>
#include <vector>

namespace orvo::cad::diesel {

namespace {

std::string evaluate_at(std::string_view text, const DieselHost& host, int depth);

// "?" "?" keeps the compiler from reading a trigraph.
std::string err(std::string_view name) { return "$(" + std::string(name) + ",?" "?)"; }

bool truthy(std::string_view v) {
  const std::string_view t = kit::utf8::trim(v);
  return !(t.empty() || t == "0");
}

std::optional<double> number(std::string_view v) { return kit::parse_f64(kit::utf8::trim(v)); }

std::optional<std::int64_t> integer(std::string_view v) {
  const std::string_view t = kit::utf8::trim(v);
  if (t.empty()) return std::nullopt;
  std::size_t i = (t[0] == '+' || t[0] == '-') ? 1 : 0;
  if (i == t.size()) return std::nullopt;
  for (std::size_t k = i; k < t.size(); ++k) {
    if (t[k] < '0' || t[k] > '9') return std::nullopt;
  }
  if (t[0] == '+') return kit::parse_int<std::int64_t>(t.substr(1));
  return kit::parse_int<std::int64_t>(t);
}

std::int64_t truncated(double v) { return kit::saturating_cast<std::int64_t>(std::trunc(v)); }

std::vector<std::string> split_arguments(std::string_view call) {
  std::vector<std::string> args(1);
  int depth = 0;
  std::size_t piece = 0;  // start of the stretch not yet copied into the current argument
  for (std::size_t i = 0; i < call.size(); ++i) {
    const char c = call[i];
    if (c == '\\' && i + 1 < call.size() && call[i + 1] == ',') {
      args.back().append(call.substr(piece, i - piece));
      args.back().push_back(',');
      piece = i + 2;
      ++i;
    } else if (c == '(') {
      ++depth;
    } else if (c == ')' && depth > 0) {
      --depth;
    } else if (c == ',' && depth == 0) {
      args.back().append(call.substr(piece, i - piece));
      args.emplace_back();
      piece = i + 1;
    }
  }
  args.back().append(call.substr(piece));
  return args;
}

std::string arithmetic(std::string_view name, const std::vector<std::string>& a) {
  if (a.empty()) return err(name);
  std::vector<double> v;
  for (const std::string& s : a) {
    const std::optional<double> n = number(s);
    if (!n) return err(name);
    v.push_back(*n);
  }
  double acc = v[0];
  for (std::size_t i = 1; i < v.size(); ++i) {
    switch (name[0]) {
      case '+': acc += v[i]; break;
      case '-': acc -= v[i]; break;
      case '*': acc *= v[i]; break;
      default:
        if (v[i] == 0.0) return err(name);
        acc /= v[i];
        break;
    }
  }
  return format_number(acc);
}

std::string compare(std::string_view name, const std::vector<std::string>& a) {
  if (a.size() < 2) return err(name);
  const std::optional<double> x = number(a[0]), y = number(a[1]);
  if (!x || !y) return err(name);
  bool r = false;
  if (name == "=") r = *x == *y;
  else if (name == "<") r = *x < *y;
  else if (name == ">") r = *x > *y;
  else if (name == "!=") r = *x != *y;
  else if (name == "<=") r = *x <= *y;
  else r = *x >= *y;
  return r ? "1" : "0";
}

std::string bitwise(std::string_view name, const std::vector<std::string>& a) {
  if (a.empty()) return err(name);
  std::int64_t acc = integer(a[0]).value_or(0);
  for (std::size_t i = 1; i < a.size(); ++i) {
    const std::int64_t v = integer(a[i]).value_or(0);
    acc = name == "and" ? (acc & v) : name == "or" ? (acc | v) : (acc ^ v);
  }
  return std::to_string(acc);
}

std::string to_string_fixed(double value, const std::optional<std::string>& precision_arg, std::uint64_t fallback) {
  std::uint64_t p = fallback;
  if (precision_arg) {
    if (const std::optional<double> q = number(*precision_arg)) {
      // Clamped here too: a precision such as 1e15 would otherwise ask for a petabyte string.
      p = *q > 0 ? std::min<std::uint64_t>(kit::saturating_cast<std::uint64_t>(std::trunc(*q)), field::kMaxPrecision)
                 : 0;
    }
  }
  return field::format_fixed(value, p);
}

std::string substr(const std::vector<std::string>& a) {
  if (a.empty() || a.size() < 2) return err("substr");
  const std::optional<double> start = number(a[1]);
  if (!start) return err("substr");
  const std::u32string chars = kit::utf8::decode(a[0]);
  const std::int64_t first = std::max<std::int64_t>(truncated(*start), 1) - 1;
  if (static_cast<std::uint64_t>(first) >= chars.size()) return {};
  std::size_t length = chars.size() - static_cast<std::size_t>(first);
  if (a.size() >= 3) {
    if (const std::optional<double> l = number(a[2])) {
      length = std::min<std::size_t>(length, static_cast<std::size_t>(std::max<std::int64_t>(truncated(*l), 0)));
    }
  }
  return kit::utf8::encode(std::u32string_view(chars).substr(static_cast<std::size_t>(first), length));
}

std::string call_function(std::string_view name, const std::vector<std::string>& a, const DieselHost& host) {
  if (name == "+" || name == "-" || name == "*" || name == "/") return arithmetic(name, a);
  if (name == "=" || name == "<" || name == ">" || name == "!=" || name == "<=" || name == ">=") return compare(name, a);
  if (name == "eq") {
    if (a.empty()) return "1";
    if (a.size() == 1) return "0";
    return a[0] == a[1] ? "1" : "0";
  }
  if (name == "and" || name == "or" || name == "xor") return bitwise(name, a);
  if (name == "not") return (a.empty() || !truthy(a[0])) ? "1" : "0";
  if (name == "fix") {
    const std::optional<double> v = a.empty() ? std::nullopt : number(a[0]);
    if (!v) return err(name);
    return std::to_string(truncated(*v));
  }
  if (name == "rtos" || name == "angtos") {
    const std::optional<double> v = a.empty() ? std::nullopt : number(a[0]);
    if (!v) return err(name);
    const std::optional<std::string> prec = a.size() >= 3 ? std::optional<std::string>(a[2]) : std::nullopt;
    return to_string_fixed(*v, prec, name == "rtos" ? 4 : 0);
  }
  if (name == "index") {
    if (a.size() < 2) return err(name);
    const std::optional<double> v = number(a[0]);
    if (!v) return err(name);
    const std::int64_t i = std::max<std::int64_t>(truncated(*v), 0);
    std::string_view list = a[1];
    for (std::int64_t k = 0;; ++k) {
      const std::size_t comma = list.find(',');
      if (k == i) return std::string(list.substr(0, comma));
      if (comma == std::string_view::npos) return {};
      list.remove_prefix(comma + 1);
    }
  }
  if (name == "nth") {
    const std::optional<double> v = a.empty() ? std::nullopt : number(a[0]);
    if (!v) return err(name);
    const std::uint64_t i = static_cast<std::uint64_t>(std::max<std::int64_t>(truncated(*v), 0));
    return i + 1 < a.size() ? a[i + 1] : std::string();
  }
  if (name == "substr") return substr(a);
  if (name == "strlen") {
    std::size_t n = 0;
    for (const std::string& s : a) n += kit::utf8::code_point_count(s);
    return std::to_string(n);
  }
  if (name == "upper") return a.empty() ? std::string() : kit::utf8::to_upper(a[0]);
  if (name == "lower") return a.empty() ? std::string() : kit::utf8::to_lower(a[0]);
  if (name == "getvar") {
    if (a.empty()) return err(name);
    return host.getvar(kit::utf8::trim(a[0])).value_or(std::string());
  }
  if (name == "edtime") {
    std::optional<std::int64_t> when;
    if (!a.empty()) {
      if (const std::optional<double> v = number(a[0]); v && *v != 0.0) when = truncated(*v);
    }
    if (!when) when = host.now;
    if (!when) return err(name);
    return field::format_date(*when, translate_picture(a.size() >= 2 ? std::string_view(a[1]) : std::string_view()));
  }
  if (name == "linelen") return "80";
  return "$?";
}

std::string evaluate_call(std::string_view call, const DieselHost& host, int depth) {
  if (depth >= kMaxDepth) {
    // Too deep: the call becomes its error text without splitting (or copying) its arguments.
    return err(kit::utf8::to_lower(kit::utf8::trim(call.substr(0, call.find(',')))));
  }
  std::vector<std::string> args = split_arguments(call);
  const std::string name = kit::utf8::to_lower(kit::utf8::trim(args[0]));
  if (name == "if") {
    if (args.size() < 2) return err(name);
    if (truthy(evaluate_at(args[1], host, depth + 1))) {
      return args.size() >= 3 ? evaluate_at(args[2], host, depth + 1) : std::string();
    }
    return args.size() >= 4 ? evaluate_at(args[3], host, depth + 1) : std::string();
  }
  std::vector<std::string> values;
  values.reserve(args.size() - 1);
  for (std::size_t i = 1; i < args.size(); ++i) values.push_back(evaluate_at(args[i], host, depth + 1));
  return call_function(name, values, host);
}

std::string evaluate_at(std::string_view text, const DieselHost& host, int depth) {
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] != '$' || i + 1 >= text.size() || text[i + 1] != '(') {
      out.push_back(text[i++]);
      continue;
    }
    // Find the matching ')', counting every parenthesis from the opening one.
    std::size_t k = i + 1;
    int count = 0;
    std::size_t match = std::string_view::npos;
    for (; k < text.size(); ++k) {
      if (text[k] == '(') ++count;
      if (text[k] == ')' && --count == 0) {
        match = k;
        break;
      }
    }
    if (match == std::string_view::npos) {
      out.push_back('$');
      ++i;
      continue;
    }
    out += evaluate_call(text.substr(i + 2, match - i - 2), host, depth);
    i = match + 1;
  }
  return out;
}

}  // namespace

std::string evaluate(std::string_view text, const DieselHost& host) { return evaluate_at(text, host, 0); }

std::string translate_picture(std::string_view picture) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 13> kCodes{{
      {"MONTH", "MMMM"}, {"MON", "MMM"}, {"MO", "MM"},     {"MM", "mm"}, {"M", "M"},   {"DDDD", "dddd"}, {"DDD", "ddd"},
      {"DD", "dd"},      {"D", "d"},     {"YYYY", "yyyy"}, {"YY", "yy"}, {"HH", "HH"}, {"SS", "ss"},
  }};
  std::string out;
  std::size_t i = 0;
  while (i < picture.size()) {
    bool matched = false;
    for (const auto& [code, replacement] : kCodes) {
      if (picture.substr(i).starts_with(code)) {
        out += replacement;
        i += code.size();
        matched = true;
        break;
      }
    }
    if (matched) continue;
    const char c = picture[i++];
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (!letter) out.push_back(c);
  }
  return out;
}

std::string format_number(double value) {
  const double r = std::round(value);
  if (std::abs(value - r) < 1e-9) return std::to_string(kit::saturating_cast<std::int64_t>(r));
  std::string s = field::format_fixed(value, 4);
  if (s == "NaN" || s == "inf" || s == "-inf") return s;
  while (!s.empty() && s.back() == '0') s.pop_back();
  while (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

}  // namespace orvo::cad::diesel
