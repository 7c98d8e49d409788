#include <wirra/interp/args.hpp>

#include <wirra/interp/printer.hpp>

namespace wirra {

LispError too_few_arguments() { return LispError::msg("too few arguments"); }
LispError too_many_arguments() { return LispError::msg("too many arguments"); }

LispError bad_argument(std::string_view predicate, const Value& value) {
  return LispError::msg("bad argument type: " + std::string(predicate) + value_to_text(value));
}

Value nth_arg(std::span<const Value> args, std::size_t n) { return n < args.size() ? args[n] : Value::nil(); }

kit::Result<std::int32_t, LispError> int_arg(std::span<const Value> args, std::size_t n) {
  if (n >= args.size()) return kit::Err(too_few_arguments());
  if (args[n].tag() != Tag::Int) return kit::Err(bad_argument("fixnump: ", args[n]));
  return args[n].as_int();
}

kit::Result<double, LispError> number_to_real(const Value& value) {
  if (!value.is_number()) return kit::Err(bad_argument("numberp: ", value));
  return value.number();
}

kit::Result<std::string, LispError> string_text(const Value& value) {
  if (value.tag() != Tag::Str) return kit::Err(bad_argument("stringp ", value));
  return std::string(value.as_str());
}

kit::Result<std::pair<double, double>, LispError> parse_point2(const Interp& interp, const Value& value) {
  if (!value.is_cons()) return kit::Err(bad_argument("listp ", value));
  KIT_TRY_ASSIGN(double x, number_to_real(value.car()));
  const Value& rest = value.cdr();
  if (!rest.is_cons()) {
    return kit::Err(LispError::msg("bad point: expected 2 reals, got " + print_to_string(interp, rest, false)));
  }
  KIT_TRY_ASSIGN(double y, number_to_real(rest.car()));
  return std::pair{x, y};
}

std::optional<Value> assoc_by_code(const Value& list, std::int32_t code) {
  for (const Value* cur = &list; cur->is_cons(); cur = &cur->cdr()) {
    const Value& e = cur->car();
    if (e.is_cons() && e.car().tag() == Tag::Int && e.car().as_int() == code) return e.cdr();
  }
  return std::nullopt;
}

}  // namespace wirra
