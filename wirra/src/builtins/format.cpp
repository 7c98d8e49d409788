// Number and angle formatting: rtos and angtos, with DIMZIN zero suppression.

#include <wirra/builtins/handlers.hpp>

#include <wirra/interp/args.hpp>
#include <wirra/interp/interp.hpp>
#include <wirra/interp/printer.hpp>

#include <kit/num.hpp>
#include <kit/num_text.hpp>

#include <cmath>
#include <numbers>

namespace wirra::builtins {
namespace {

constexpr double kRadToDeg = 57.29577951308232;

std::int32_t dimzin_flags(Interp& interp) {
  auto v = interp.host->getvar("DIMZIN");
  if (v && v->tag() == Tag::Int) return v->as_int();
  return 8;
}

std::string suppress_zeros(std::string text, std::int32_t flags) {
  if ((flags & 8) != 0 && text.find('.') != std::string::npos) {
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
  }
  if ((flags & 4) != 0) {
    if (text.size() > 1 && text.starts_with("0.")) {
      text.erase(0, 1);
    } else if (text.size() >= 3 && text.starts_with("-0.")) {
      text.erase(1, 1);
    }
  }
  return text;
}

// Concatenation through appends (operator+ on a literal and a temporary trips a false GCC 12
// -Wrestrict warning).
template <class... Parts>
std::string cat(const Parts&... parts) {
  std::string out;
  (out.append(std::string_view(parts)), ...);
  return out;
}
std::int64_t floor64(double x) { return kit::saturating_cast<std::int64_t>(std::floor(x)); }
std::int64_t round64(double x) { return kit::saturating_cast<std::int64_t>(std::round(x)); }

std::optional<std::int32_t> int_or_real(std::span<const Value> args, std::size_t n) {
  if (n >= args.size()) return std::nullopt;
  if (args[n].tag() == Tag::Int) return args[n].as_int();
  if (args[n].tag() == Tag::Real) return kit::saturating_cast<std::int32_t>(args[n].as_real());
  return std::nullopt;
}

// Fewest digits after the point that keep at most 16 significant digits (15 below 1).
std::int32_t digit_budget(double magnitude) {
  if (!(magnitude >= 1.0) || !std::isfinite(magnitude)) return 15;
  const std::int64_t before = floor64(std::log10(magnitude)) + 1;
  return before > 16 ? 0 : static_cast<std::int32_t>(16 - before);
}

// The digits of the shortest decimal text of a non-negative finite x, split at the point.
void split_digits(double x, std::string& int_digits, std::string& frac_digits) {
  const std::string text = kit::disp(x);
  const auto point = text.find('.');
  int_digits = point == std::string::npos ? text : text.substr(0, point);
  frac_digits = point == std::string::npos ? std::string() : text.substr(point + 1);
}

// Adds one to the digit string at `last` (inclusive) with carry to the front; true when the
// carry ran past the first digit.
bool increment(std::string& digits, std::size_t last) {
  for (std::size_t k = last + 1; k-- > 0;) {
    if (digits[k] == '9') {
      digits[k] = '0';
    } else {
      ++digits[k];
      return false;
    }
  }
  return true;
}

std::string rtos_scientific(double ax, const std::string& sign, std::int32_t precision) {
  const std::int32_t q = std::min(precision, 15);
  if (ax == 0.0) return precision == 0 ? std::string("0E+00") : cat("0.", std::string(static_cast<std::size_t>(q), '0'), "E+00");
  std::string ints, fracs;
  split_digits(ax, ints, fracs);
  const std::string all = cat(ints, fracs);
  const std::size_t k = all.find_first_not_of('0');
  std::int64_t e = static_cast<std::int64_t>(ints.size()) - static_cast<std::int64_t>(k) - 1;
  std::string sig = all.substr(k);
  const std::size_t keep = static_cast<std::size_t>(q) + 1;
  if (sig.size() > keep) {
    const bool up = sig[keep] >= '5';
    sig.resize(keep);
    if (up && increment(sig, keep - 1)) {
      sig = cat("1", std::string(keep - 1, '0'));
      ++e;
    }
  } else {
    sig.append(keep - sig.size(), '0');
  }
  std::string mantissa(1, sig[0]);
  if (precision != 0) mantissa = cat(mantissa, ".", sig.substr(1));
  const std::int64_t mag = e < 0 ? -e : e;
  std::string exp = kit::disp(mag);
  if (exp.size() < 2) exp = cat("0", exp);
  return cat(sign, mantissa, "E", e >= 0 ? "+" : "-", exp);
}

std::string rtos_decimal(double ax, const std::string& sign, std::int32_t p, std::int32_t flags) {
  std::string ints, fracs;
  split_digits(ax, ints, fracs);
  std::string digits = cat("0", ints, fracs);
  const std::size_t keep = 1 + ints.size() + static_cast<std::size_t>(p);
  if (digits.size() > keep) {
    const bool up = digits[keep] >= '5';
    digits.resize(keep);
    if (up && keep > 0) increment(digits, keep - 1);
  } else {
    digits.append(keep - digits.size(), '0');
  }
  std::string int_text = digits.substr(0, 1 + ints.size());
  const std::string frac_text = digits.substr(1 + ints.size());
  const auto nz = int_text.find_first_not_of('0');
  int_text = nz == std::string::npos ? "0" : int_text.substr(nz);
  const bool all_zero = int_text == "0" && frac_text.find_first_not_of('0') == std::string::npos;
  std::string text = cat(all_zero ? std::string() : sign, int_text);
  if (p > 0) text = cat(text, ".", frac_text);
  return suppress_zeros(text, flags);
}

std::string rtos_engineering(double ax, const std::string& sign, std::int32_t p, std::int32_t flags) {
  const double s = std::pow(10.0, p);
  const double v = std::round(ax * s) / s;
  const double feet = std::floor(v / 12.0);
  const double inches = v - 12.0 * feet;
  if (feet > 0) {
    if (std::round(inches * s) == 0.0) return sign + kit::disp(floor64(feet)) + "'";
    return sign + kit::disp(floor64(feet)) + "'-" + suppress_zeros(kit::fixed(inches, p), flags) + "\"";
  }
  return sign + suppress_zeros(kit::fixed(ax, p), flags) + "\"";
}

struct Fraction {
  std::int64_t num = 0, den = 1;
};

Fraction best_fraction(double f, std::int32_t p) {
  Fraction best;
  double best_err = std::fabs(f);
  const std::int32_t top = std::min(std::max(p, 1), 15);
  for (std::int32_t k = 0; k <= top; ++k) {
    const std::int64_t den = std::int64_t{1} << k;
    const std::int64_t num = round64(f * static_cast<double>(den));
    const double err = std::fabs(f - static_cast<double>(num) / static_cast<double>(den));
    if (err < best_err) {
      best = {num, den};
      best_err = err;
    }
  }
  return best;
}

std::string fraction_text(const Fraction& fr) { return kit::disp(fr.num) + "/" + kit::disp(fr.den); }

std::string rtos_architectural(double ax, const std::string& sign, std::int32_t p) {
  const std::int64_t feet = floor64(ax / 12.0);
  if (feet > 0) {
    const double r = ax - 12.0 * static_cast<double>(feet);
    const std::int64_t inch = floor64(r);
    const Fraction fr = best_fraction(r - static_cast<double>(inch), p);
    if (fr.num == fr.den) {
      if (inch + 1 >= 12) return sign + kit::disp(feet + 1) + "'";
      return sign + kit::disp(feet) + "'-" + kit::disp(inch + 1) + "\"";
    }
    if (fr.num == 0 && inch == 0) return sign + kit::disp(feet) + "'";
    if (fr.num == 0) return sign + kit::disp(feet) + "'-" + kit::disp(inch) + "\"";
    return sign + kit::disp(feet) + "'-" + kit::disp(inch) + " " + fraction_text(fr) + "\"";
  }
  const std::int64_t inch = floor64(ax);
  const Fraction fr = best_fraction(ax - static_cast<double>(inch), p);
  if (fr.num == fr.den) {
    if (inch + 1 > 11) return sign + kit::disp((inch + 1) / 12) + "'";
    return sign + kit::disp(inch + 1) + "\"";
  }
  if (fr.num == 0 && inch == 0) return sign + "0\"";
  if (fr.num == 0) return sign + kit::disp(inch) + "\"";
  if (inch == 0) return sign + fraction_text(fr) + "\"";
  return sign + kit::disp(inch) + " " + fraction_text(fr) + "\"";
}

std::string rtos_fractional(double ax, const std::string& sign, std::int32_t p) {
  const std::int64_t w = floor64(ax);
  const Fraction fr = best_fraction(ax - static_cast<double>(w), p);
  if (fr.num == fr.den) return sign + kit::disp(w + 1);
  if (fr.num == 0) return sign + kit::disp(w);
  if (w == 0) return sign + fraction_text(fr);
  return sign + kit::disp(w) + " " + fraction_text(fr);
}

std::string format_dms(double v, std::int32_t p) {
  if (p == 0) return kit::disp(round64(v)) + "d";
  if (p <= 2) {
    const std::int64_t t = round64(v * 60.0);
    const std::int64_t d = floor64(static_cast<double>(t) / 60.0);
    return kit::disp(d) + "d" + kit::disp(t - 60 * d) + "'";
  }
  if (p <= 4) {
    std::int64_t t = round64(v * 3600.0);
    const std::int64_t d = floor64(static_cast<double>(t) / 3600.0);
    t -= 3600 * d;
    const std::int64_t m = floor64(static_cast<double>(t) / 60.0);
    return kit::disp(d) + "d" + kit::disp(m) + "'" + kit::disp(t - 60 * m) + "\"";
  }
  const double d = std::floor(v);
  const double m = (v - d) * 60.0;
  const double mm = std::floor(m);
  const double s = (m - mm) * 60.0;
  return kit::disp(floor64(d)) + "d" + kit::disp(floor64(mm)) + "'" + kit::fixed(s, p - 4) + "\"";
}

}  // namespace

LispResult rtos(Interp& interp, std::span<const Value> args) {
  if (args.empty()) return kit::Err(too_few_arguments());
  const std::int32_t flags = dimzin_flags(interp);
  KIT_TRY_ASSIGN(double x, number_to_real(args[0]));
  const std::int32_t mode = int_or_real(args, 1).value_or(2);
  if (mode < 1 || mode > 5) return kit::Err(LispError::msg("bad argument value: rtos mode: " + kit::disp(mode)));
  const std::int32_t precision = int_or_real(args, 2).value_or(4);
  if (precision < 0) return kit::Err(LispError::msg("bad argument value: rtos prec: " + kit::disp(precision)));
  const std::string sign = x < 0.0 ? "-" : "";
  const double ax = std::fabs(x);
  if (!std::isfinite(ax)) return Value::str(sign + shortest_real_text(ax));
  const std::int32_t p = std::min(precision, digit_budget(ax));
  switch (mode) {
    case 1: return Value::str(rtos_scientific(ax, sign, precision));
    case 2: return Value::str(rtos_decimal(ax, sign, p, flags));
    case 3: return Value::str(rtos_engineering(ax, sign, p, flags));
    case 4: return Value::str(rtos_architectural(ax, sign, p));
    default: return Value::str(rtos_fractional(ax, sign, p));
  }
}

LispResult angtos(Interp& interp, std::span<const Value> args) {
  const std::int32_t flags = dimzin_flags(interp);
  KIT_TRY_ASSIGN(double x, number_to_real(nth_arg(args, 0)));
  const std::int32_t mode = int_or_real(args, 1).value_or(0);
  const std::int32_t precision = std::max(0, int_or_real(args, 2).value_or(0));
  const std::int32_t p = std::min(precision, digit_budget(std::fabs(x * kRadToDeg)));
  constexpr double kTwoPi = 2.0 * std::numbers::pi;
  double g = std::fmod(x, kTwoPi);
  if (g < 0.0) g += kTwoPi;
  double h = std::fmod(g * kRadToDeg, 360.0);
  if (h < 0.0) h += 360.0;
  const double scale = std::pow(10.0, p);
  const double wrapped = std::fabs(std::round(h * scale) - 360.0 * scale) < 0.5 ? 0.0 : h;
  switch (mode) {
    case 0: return Value::str(suppress_zeros(kit::fixed(wrapped, p), flags));
    case 1: return Value::str(format_dms(wrapped, p));
    case 2: return Value::str(suppress_zeros(kit::fixed(h * 200.0 / 180.0, p), flags) + "g");
    case 3: return Value::str(suppress_zeros(kit::fixed(h * 0.017453292519943295, p), flags) + "r");
    case 4: {
      double o = std::fmod(h, 360.0);
      if (o < 0.0) o += 360.0;
      const char* ns = "N";
      const char* ew = "E";
      double b = 0.0;
      if (o <= 90.0) {
        b = 90.0 - o;
      } else if (o <= 180.0) {
        b = o - 90.0;
        ew = "W";
      } else if (o <= 270.0) {
        ns = "S";
        b = 270.0 - o;
        ew = "W";
      } else {
        ns = "S";
        b = o - 270.0;
      }
      std::string bearing;
      if (p == 0) {
        bearing = kit::disp(round64(b)) + "d";
      } else {
        const double t = p <= 2 ? 60.0 : 3600.0 * std::pow(10.0, p - 4);
        if (std::fabs(std::round(b * t) / t - 90.0) < 1e-9) return Value::str(ew);
        bearing = format_dms(b, p);
      }
      return Value::str(std::string(ns) + " " + bearing + " " + ew);
    }
    default: return Value::str(kit::fixed(h, p));
  }
}

}  // namespace wirra::builtins
