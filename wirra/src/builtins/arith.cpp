// Arithmetic and bitwise builtins.

#include <wirra/builtins/handlers.hpp>

#include <wirra/interp/args.hpp>
#include <wirra/interp/printer.hpp>

#include <kit/num.hpp>
#include <kit/num_text.hpp>

#include <cmath>
#include <limits>

namespace wirra::builtins {
namespace {

constexpr std::int32_t kIntMin = std::numeric_limits<std::int32_t>::min();

[[nodiscard]] kit::Result<void, LispError> check_numbers(std::span<const Value> args) {
  for (const Value& a : args) {
    if (!a.is_number()) return kit::Err(bad_argument("numberp: ", a));
  }
  return {};
}

// x truncated toward zero as a 64-bit integer, for "function undefined for argument: ".
std::string truncated_text(double x) { return kit::disp(kit::saturating_cast<std::int64_t>(x)); }

LispError undefined_for(double x) { return LispError::msg("function undefined for argument: " + truncated_text(x)); }

[[nodiscard]] kit::Result<std::int32_t, LispError> int_typed(const Value& v) {
  if (v.tag() != Tag::Int) return kit::Err(bad_argument("INT ", v));
  return v.as_int();
}

LispResult one_real(std::span<const Value> args, double (*f)(double)) {
  if (args.empty()) return kit::Err(too_few_arguments());
  KIT_TRY_ASSIGN(double x, number_to_real(args[0]));
  return Value::real(f(x));
}

}  // namespace

LispResult plus(Interp&, std::span<const Value> args) {
  KIT_TRY(check_numbers(args));
  std::int32_t i = 0;
  double r = 0.0;
  bool any_real = false;
  for (const Value& a : args) {
    if (a.tag() == Tag::Int) i = kit::wrapping_add(i, a.as_int());
    any_real = any_real || a.tag() == Tag::Real;
    r += a.number();
  }
  return any_real ? Value::real(r) : Value::integer(i);
}

LispResult times(Interp&, std::span<const Value> args) {
  if (args.empty()) return Value::integer(0);
  KIT_TRY(check_numbers(args));
  std::int32_t i = 1;
  double r = 1.0;
  bool any_real = false;
  for (const Value& a : args) {
    if (a.tag() == Tag::Int) i = kit::wrapping_mul(i, a.as_int());
    any_real = any_real || a.tag() == Tag::Real;
    r *= a.number();
  }
  return any_real ? Value::real(r) : Value::integer(i);
}

LispResult minus(Interp&, std::span<const Value> args) {
  if (args.empty()) return Value::integer(0);
  KIT_TRY(check_numbers(args));
  if (args.size() == 1) {
    if (args[0].tag() == Tag::Int) return Value::integer(kit::wrapping_sub(0, args[0].as_int()));
    return Value::real(-args[0].as_real());
  }
  bool as_real = args[0].tag() == Tag::Real;
  std::int32_t i = args[0].tag() == Tag::Int ? args[0].as_int() : 0;
  double r = args[0].number();
  for (const Value& a : args.subspan(1)) {
    if (a.tag() == Tag::Real) as_real = true;
    if (!as_real) {
      if (auto d = kit::checked_sub(i, a.as_int())) {
        i = *d;
      } else {
        as_real = true;  // an integer overflow turns the result into a real
      }
    }
    r -= a.number();
  }
  return as_real ? Value::real(r) : Value::integer(i);
}

LispResult divide(Interp&, std::span<const Value> args) {
  if (args.empty()) return Value::integer(0);
  KIT_TRY(check_numbers(args));
  Value acc = args[0];
  for (const Value& d : args.subspan(1)) {
    if (acc.tag() == Tag::Int && d.tag() == Tag::Int) {
      if (d.as_int() == 0) return kit::Err(LispError::msg("divide by zero"));
      const std::int64_t q = static_cast<std::int64_t>(acc.as_int()) / d.as_int();
      acc = Value::integer(static_cast<std::int32_t>(static_cast<std::uint32_t>(q)));
    } else {
      if (d.number() == 0.0) return kit::Err(LispError::msg("divide by zero"));
      acc = Value::real(acc.number() / d.number());
    }
  }
  return acc;
}

LispResult one_plus(Interp&, std::span<const Value> args) {
  const Value a = nth_arg(args, 0);
  if (!a.is_number()) return kit::Err(bad_argument("numberp: ", a));
  if (a.tag() == Tag::Int) return Value::integer(kit::wrapping_add(a.as_int(), 1));
  return Value::real(a.as_real() + 1.0);
}

LispResult one_minus(Interp&, std::span<const Value> args) {
  const Value a = nth_arg(args, 0);
  if (!a.is_number()) return kit::Err(bad_argument("numberp: ", a));
  if (a.tag() == Tag::Int) return Value::integer(kit::wrapping_sub(a.as_int(), 1));
  return Value::real(a.as_real() - 1.0);
}

LispResult abs_(Interp&, std::span<const Value> args) {
  if (args.empty()) return kit::Err(too_few_arguments());
  const Value& a = args[0];
  if (!a.is_number()) return kit::Err(bad_argument("numberp: ", a));
  if (a.tag() == Tag::Int) return Value::integer(a.as_int() == kIntMin ? kIntMin : std::abs(a.as_int()));
  return Value::real(std::fabs(a.as_real()));
}

namespace {
LispResult min_max(std::span<const Value> args, bool want_max) {
  if (args.empty()) return Value::integer(0);
  KIT_TRY(check_numbers(args));
  std::size_t best = 0;
  bool any_real = false;
  for (std::size_t k = 0; k < args.size(); ++k) {
    any_real = any_real || args[k].tag() == Tag::Real;
    const double x = args[k].number();
    const double b = args[best].number();
    if (want_max ? x > b : x < b) best = k;
  }
  if (any_real) return Value::real(args[best].number());
  return args[best];
}
}  // namespace

LispResult min_(Interp&, std::span<const Value> args) { return min_max(args, false); }
LispResult max_(Interp&, std::span<const Value> args) { return min_max(args, true); }

LispResult fix(Interp&, std::span<const Value> args) {
  if (args.empty()) return kit::Err(too_few_arguments());
  const Value& a = args[0];
  if (!a.is_number()) return kit::Err(bad_argument("numberp: ", a));
  if (a.tag() == Tag::Int) return a;
  const double x = a.as_real();
  if (std::isnan(x)) return Value::integer(0);
  if (x > 2147483647.0 || x < -2147483648.0) {
    return kit::Err(LispError::msg("bad argument type: fixnump: " + shortest_real_text(x)));
  }
  return Value::integer(static_cast<std::int32_t>(x));
}

LispResult float_(Interp&, std::span<const Value> args) {
  if (args.empty()) return kit::Err(too_few_arguments());
  KIT_TRY_ASSIGN(double x, number_to_real(args[0]));
  return Value::real(x);
}

LispResult sqrt_(Interp&, std::span<const Value> args) {
  if (args.empty()) return kit::Err(too_few_arguments());
  KIT_TRY_ASSIGN(double x, number_to_real(args[0]));
  if (x < 0.0) return kit::Err(undefined_for(x));
  return Value::real(std::sqrt(x));
}

LispResult rem(Interp&, std::span<const Value> args) {
  if (args.empty()) return Value::integer(0);
  const Value a = nth_arg(args, 0);
  const Value b = nth_arg(args, 1);
  if (!a.is_number()) return kit::Err(bad_argument("numberp: ", a));
  if (!b.is_number()) return kit::Err(bad_argument("numberp: ", b));
  if (a.tag() == Tag::Int && b.tag() == Tag::Int) {
    if (b.as_int() == 0) return kit::Err(LispError::msg("divide by zero"));
    if (b.as_int() == -1) return Value::integer(0);
    return Value::integer(a.as_int() % b.as_int());
  }
  if (b.number() == 0.0) return kit::Err(LispError::msg("divide by zero"));
  return Value::real(std::fmod(a.number(), b.number()));
}

LispResult expt(Interp&, std::span<const Value> args) {
  if (args.empty()) return Value::integer(0);
  const Value b = nth_arg(args, 0);
  const Value e = nth_arg(args, 1);
  if (!b.is_number()) return kit::Err(bad_argument("numberp: ", b));
  if (!e.is_number()) return kit::Err(bad_argument("numberp: ", e));
  if (b.tag() == Tag::Int && e.tag() == Tag::Int) {
    const std::int32_t base = b.as_int();
    std::int32_t exp = e.as_int();
    if (base == 0 && exp <= 0) return kit::Err(LispError::msg("function undefined for 0 in negative power"));
    if (exp < 0) return Value::integer(0);
    std::int32_t result = 1;
    std::int32_t sq = base;
    while (exp > 0) {
      if (exp & 1) result = kit::wrapping_mul(result, sq);
      sq = kit::wrapping_mul(sq, sq);
      exp >>= 1;
    }
    return Value::integer(result);
  }
  const double x = b.number();
  const double y = e.number();
  if (x == 0.0 && y == 0.0) return kit::Err(LispError::msg("function undefined for 0 in negative power"));
  if (x < 0.0 && y - std::trunc(y) != 0.0) {
    return kit::Err(LispError::msg("x**y is undefined when x is real < 0, and y is not a whole number"));
  }
  return Value::real(std::pow(x, y));
}

LispResult gcd(Interp&, std::span<const Value> args) {
  KIT_TRY_ASSIGN(std::int32_t a, int_arg(args, 0));
  if (a <= 0) return kit::Err(LispError::msg("improper argument: " + kit::disp(a)));
  KIT_TRY_ASSIGN(std::int32_t b, int_arg(args, 1));
  if (b <= 0) return kit::Err(LispError::msg("improper argument: " + kit::disp(b)));
  while (b != 0) {
    const std::int32_t t = a % b;
    a = b;
    b = t;
  }
  return Value::integer(a);
}

LispResult exp_(Interp&, std::span<const Value> args) { return one_real(args, [](double x) { return std::exp(x); }); }

LispResult log_(Interp&, std::span<const Value> args) {
  if (args.empty()) return kit::Err(too_few_arguments());
  KIT_TRY_ASSIGN(double x, number_to_real(args[0]));
  if (x <= 0.0) return kit::Err(undefined_for(x));
  return Value::real(std::log(x));
}

LispResult sin_(Interp&, std::span<const Value> args) { return one_real(args, [](double x) { return std::sin(x); }); }
LispResult cos_(Interp&, std::span<const Value> args) { return one_real(args, [](double x) { return std::cos(x); }); }

LispResult atan_(Interp&, std::span<const Value> args) {
  if (args.empty()) return kit::Err(too_few_arguments());
  KIT_TRY_ASSIGN(double y, number_to_real(args[0]));
  if (args.size() == 1) return Value::real(std::atan(y));
  KIT_TRY_ASSIGN(double x, number_to_real(args[1]));
  return Value::real(std::atan2(y, x));
}

LispResult lognot(Interp&, std::span<const Value> args) {
  if (args.empty()) return kit::Err(too_few_arguments());
  KIT_TRY_ASSIGN(std::int32_t v, int_typed(args[0]));
  return Value::integer(~v);
}

LispResult logand(Interp&, std::span<const Value> args) {
  if (args.empty()) return Value::integer(0);
  std::int32_t acc = -1;
  for (std::size_t k = 0; k < args.size(); ++k) {
    KIT_TRY_ASSIGN(std::int32_t v, int_arg(args, k));
    acc &= v;
  }
  return Value::integer(acc);
}

LispResult logior(Interp&, std::span<const Value> args) {
  std::int32_t acc = 0;
  for (std::size_t k = 0; k < args.size(); ++k) {
    KIT_TRY_ASSIGN(std::int32_t v, int_arg(args, k));
    acc |= v;
  }
  return Value::integer(acc);
}

LispResult lsh(Interp&, std::span<const Value> args) {
  if (args.empty()) return Value::integer(0);
  KIT_TRY_ASSIGN(std::int32_t n, int_typed(args[0]));
  const Value count = nth_arg(args, 1);
  if (count.is_nil()) return kit::Err(too_few_arguments());
  KIT_TRY_ASSIGN(std::int32_t c, int_typed(count));
  const auto bits = static_cast<std::uint32_t>(n);
  if (c >= 0) return Value::integer(static_cast<std::int32_t>(bits << (static_cast<std::uint32_t>(c) % 32)));
  const std::uint32_t right = static_cast<std::uint32_t>(-static_cast<std::int64_t>(c)) % 32;
  return Value::integer(static_cast<std::int32_t>(bits >> right));
}

LispResult boole(Interp&, std::span<const Value> args) {
  KIT_TRY_ASSIGN(std::int32_t op, int_arg(args, 0));
  KIT_TRY_ASSIGN(std::int32_t a, int_arg(args, 1));
  KIT_TRY_ASSIGN(std::int32_t b, int_arg(args, 2));
  std::uint32_t out = 0;
  for (int i = 0; i < 32; ++i) {
    const std::uint32_t x = (static_cast<std::uint32_t>(a) >> i) & 1U;
    const std::uint32_t y = (static_cast<std::uint32_t>(b) >> i) & 1U;
    const std::uint32_t k = 2 * (1 - x) + (1 - y);
    out |= ((static_cast<std::uint32_t>(op) >> k) & 1U) << i;
  }
  return Value::integer(static_cast<std::int32_t>(out));
}

}  // namespace wirra::builtins
