// The add-on functions that wirra-extensions binds.

#include <wirra/interp/load.hpp>

#include <wirra/builtins/registry.hpp>
#include <wirra/interp/args.hpp>
#include <wirra/interp/interp.hpp>
#include <wirra/interp/list.hpp>
#include <wirra/interp/printer.hpp>

#include <kit/num.hpp>
#include <kit/num_text.hpp>
#include <kit/text/utf8.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace wirra {
namespace {

LispResult ext_tan(Interp&, std::span<const Value> args) {
  if (args.empty()) return kit::Err(too_few_arguments());
  KIT_TRY_ASSIGN(double x, number_to_real(args[0]));
  return Value::real(std::tan(x));
}

LispResult ext_logxor(Interp&, std::span<const Value> args) {
  std::int32_t acc = 0;
  for (std::size_t k = 0; k < args.size(); ++k) {
    KIT_TRY_ASSIGN(std::int32_t v, int_arg(args, k));
    acc ^= v;
  }
  return Value::integer(acc);
}

LispResult ext_stringp(Interp&, std::span<const Value> args) {
  if (args.empty()) return kit::Err(too_few_arguments());
  return Value::boolean(args[0].tag() == Tag::Str);
}

LispResult ext_nthcdr(Interp&, std::span<const Value> args) {
  if (args.size() < 2) return kit::Err(too_few_arguments());
  if (args[0].tag() != Tag::Int) return kit::Err(bad_argument("fixnump: ", args[0]));
  const std::int32_t n = args[0].as_int();
  if (n < 0) return kit::Err(LispError::msg("bad argument value: non-negative: " + kit::disp(n)));
  const Value* cur = &args[1];
  for (std::int32_t k = 0; k < n; ++k) {
    if (!cur->is_cons()) return Value::nil();
    cur = &cur->cdr();
  }
  return *cur;
}

LispResult ext_unitvec(Interp&, std::span<const Value> args) {
  if (args.empty()) return kit::Err(too_few_arguments());
  const Value& v = args[0];
  if (v.is_nil()) return kit::Err(LispError::argument("unitvec", "expected a point or vector"));
  if (!v.is_cons()) return kit::Err(LispError::argument("unitvec", "expected a list"));
  std::vector<double> xs;
  const Value* cur = &v;
  for (; cur->is_cons(); cur = &cur->cdr()) {
    KIT_TRY_ASSIGN(double x, number_to_real(cur->car()));
    xs.push_back(x);
  }
  if (!cur->is_nil()) return kit::Err(LispError::argument("unitvec", "expected a list"));
  double sum = 0.0;
  for (double x : xs) sum += x * x;
  const double len = std::sqrt(sum);
  if (len == 0.0) return kit::Err(LispError::argument("unitvec", "zero vector has no direction"));
  std::vector<Value> out;
  for (double x : xs) out.push_back(Value::real(x / len));
  return list_from_values(out);
}

LispResult ext_vl_count(Interp&, std::span<const Value> args) {
  if (args.size() < 2) return kit::Err(too_few_arguments());
  std::int32_t n = 0;
  for (const Value* cur = &args[1]; cur->is_cons(); cur = &cur->cdr()) {
    if (values_equal(cur->car(), args[0])) ++n;
  }
  return Value::integer(n);
}

LispResult ext_vl_count_if(Interp& interp, std::span<const Value> args) {
  if (args.size() < 2) return kit::Err(too_few_arguments());
  std::int32_t n = 0;
  for (const Value* cur = &args[1]; cur->is_cons(); cur = &cur->cdr()) {
    const std::array<Value, 1> one{cur->car()};
    KIT_TRY_ASSIGN(Value r, lisp_apply(interp, args[0], one));
    if (r.truthy()) ++n;
  }
  return Value::integer(n);
}

// The guarded call: the function gets the argument values as they are (never evaluated a
// second time); an error other than Quit goes to *error* when one is defined, and is consumed.
LispResult ext_vl_funcall(Interp& interp, std::span<const Value> args) {
  if (args.empty()) return kit::Err(too_few_arguments());
  const Value& f = args[0];
  switch (f.tag()) {
    case Tag::Subr: return f.as_subr()(interp, args.subspan(1));
    case Tag::Usubr: return kit::Err(LispError::msg("bad function object"));
    case Tag::Sym: break;
    default: return kit::Err(LispError::argument("vl-funcall", value_to_text(f)));
  }
  LispResult r = lisp_apply(interp, f, args.subspan(1));
  if (r || r.error().code() == LispErrc::Quit) return r;
  const Value handler = interp.global(interp.symbols.intern("*error*"));
  if (!handler.is_function()) return r;
  const std::array<Value, 1> message{Value::str(r.error().message())};
  LispResult h = lisp_apply(interp, handler, message);
  if (!h && h.error().code() != LispErrc::Quit && h.error().code() != LispErrc::DialogYield) {
    interp.host->write_text("; error in *error* handler: " + h.error().message() + "\n");
  }
  return Value::nil();
}

LispResult ext_vl_string_reverse(Interp&, std::span<const Value> args) {
  if (args.empty()) return kit::Err(too_few_arguments());
  KIT_TRY_ASSIGN(std::string s, string_text(args[0]));
  std::u32string cps = kit::utf8::decode(s);
  std::reverse(cps.begin(), cps.end());
  return Value::str(kit::utf8::encode(cps));
}

}  // namespace

void install_extensions(Interp& interp) {
  bind_builtin(interp, "tan", ext_tan);
  bind_builtin(interp, "logxor", ext_logxor);
  bind_builtin(interp, "stringp", ext_stringp);
  bind_builtin(interp, "nthcdr", ext_nthcdr);
  bind_builtin(interp, "unitvec", ext_unitvec);
  bind_builtin(interp, "vl-count", ext_vl_count);
  bind_builtin(interp, "vl-count-if", ext_vl_count_if);
  bind_builtin(interp, "vl-funcall", ext_vl_funcall);
  bind_builtin(interp, "vl-string-reverse", ext_vl_string_reverse);
}

}  // namespace wirra
