// List construction and access.

#include <wirra/builtins/handlers.hpp>

#include <wirra/interp/args.hpp>
#include <wirra/interp/interp.hpp>
#include <wirra/interp/list.hpp>
#include <wirra/interp/printer.hpp>

#include <kit/num_text.hpp>

namespace wirra::builtins {
namespace {

// The text of a value in the car/cdr messages: a symbol shows its name.
std::string step_text(const Interp& interp, const Value& v) {
  if (v.tag() == Tag::Sym) return interp.symbols.name(v.as_sym());
  return value_to_text(v);
}

[[nodiscard]] LispResult car_step(const Interp& interp, const Value& v) {
  if (v.is_nil()) return Value::nil();
  if (v.is_cons()) return v.car();
  return kit::Err(LispError::msg("bad argument type: consp " + step_text(interp, v)));
}

[[nodiscard]] LispResult cdr_step(const Interp& interp, const Value& v) {
  if (v.is_nil()) return Value::nil();
  if (v.is_cons()) return v.cdr();
  return kit::Err(LispError::msg("bad argument type: " + step_text(interp, v)));
}

// Applies the letters of c[ad]+r from the rightmost to the leftmost.
LispResult composed(const Interp& interp, std::span<const Value> args, std::string_view letters) {
  if (args.empty()) return kit::Err(too_few_arguments());
  Value cur = args[0];
  for (auto it = letters.rbegin(); it != letters.rend(); ++it) {
    if (*it == 'a') {
      KIT_TRY_ASSIGN(cur, car_step(interp, cur));
    } else {
      KIT_TRY_ASSIGN(cur, cdr_step(interp, cur));
    }
  }
  return cur;
}

LispError bad_list(const Interp& interp, const Value& tail) {
  return LispError::msg("bad list: " + print_to_string(interp, tail, true));
}

struct Count {
  std::int32_t n = 0;
  const Value* tail = nullptr;  // the non-nil tail of a dotted list
};

Count count_cells(const Value& v) {
  Count c;
  const Value* cur = &v;
  while (cur->is_cons()) {
    ++c.n;
    cur = &cur->cdr();
  }
  if (!cur->is_nil()) c.tail = cur;
  return c;
}

// list_to_vec with the builtins' "bad list: " text (no leading line feed).
[[nodiscard]] kit::Result<std::vector<Value>, LispError> elements(const Interp& interp, const Value& list) {
  std::vector<Value> out;
  const Value* cur = &list;
  while (cur->is_cons()) {
    out.push_back(cur->car());
    cur = &cur->cdr();
  }
  if (!cur->is_nil()) return kit::Err(bad_list(interp, *cur));
  return out;
}

}  // namespace

LispResult car(Interp& interp, std::span<const Value> args) {
  if (args.empty()) return kit::Err(too_few_arguments());
  return car_step(interp, args[0]);
}

LispResult cdr(Interp& interp, std::span<const Value> args) {
  if (args.empty()) return kit::Err(too_few_arguments());
  if (!args[0].is_nil() && !args[0].is_cons()) {
    return kit::Err(LispError::msg("bad argument type: consp " + step_text(interp, args[0])));
  }
  return args[0].cdr();
}

#define WIRRA_COMPOSED(name, letters) \
  LispResult name(Interp& interp, std::span<const Value> args) { return composed(interp, args, letters); }
WIRRA_COMPOSED(caar, "aa")
WIRRA_COMPOSED(cadr, "ad")
WIRRA_COMPOSED(cdar, "da")
WIRRA_COMPOSED(cddr, "dd")
WIRRA_COMPOSED(caaar, "aaa")
WIRRA_COMPOSED(caadr, "aad")
WIRRA_COMPOSED(cadar, "ada")
WIRRA_COMPOSED(caddr, "add")
WIRRA_COMPOSED(cdaar, "daa")
WIRRA_COMPOSED(cdadr, "dad")
WIRRA_COMPOSED(cddar, "dda")
WIRRA_COMPOSED(cdddr, "ddd")
WIRRA_COMPOSED(caaadr, "aaad")
WIRRA_COMPOSED(caaddr, "aadd")
WIRRA_COMPOSED(cadadr, "adad")
WIRRA_COMPOSED(caddar, "adda")
WIRRA_COMPOSED(cadddr, "addd")
WIRRA_COMPOSED(cddadr, "ddad")
WIRRA_COMPOSED(cdaddr, "dadd")
WIRRA_COMPOSED(cddddr, "dddd")
#undef WIRRA_COMPOSED

LispResult cons(Interp&, std::span<const Value> args) {
  if (args.size() < 2) return kit::Err(too_few_arguments());
  return Value::cons(args[0], args[1]);
}

LispResult list(Interp&, std::span<const Value> args) { return list_from_values(args); }

LispResult list_star(Interp&, std::span<const Value> args) {
  if (args.empty()) return Value::nil();
  return list_with_tail(args.first(args.size() - 1), args.back());
}

LispResult length(Interp& interp, std::span<const Value> args) {
  const Value v = nth_arg(args, 0);
  if (!v.is_nil() && !v.is_cons()) return kit::Err(bad_argument("listp ", v));
  const Count c = count_cells(v);
  if (c.tail) return kit::Err(bad_list(interp, *c.tail));
  return Value::integer(c.n);
}

LispResult list_length(Interp&, std::span<const Value> args) {
  const Value v = nth_arg(args, 0);
  if (!v.is_nil() && !v.is_cons()) return kit::Err(bad_argument("listp ", v));
  const Count c = count_cells(v);
  if (c.tail) return Value::nil();
  return Value::integer(c.n);
}

LispResult reverse(Interp& interp, std::span<const Value> args) {
  const Value v = nth_arg(args, 0);
  if (!v.is_nil() && !v.is_cons()) return kit::Err(bad_argument("listp ", v));
  KIT_TRY_ASSIGN(std::vector<Value> items, elements(interp, v));
  Value out;
  for (Value& item : items) out = Value::cons(std::move(item), std::move(out));
  return out;
}

LispResult append(Interp& interp, std::span<const Value> args) {
  std::vector<Value> all;
  for (const Value& a : args) {
    KIT_TRY_ASSIGN(std::vector<Value> items, elements(interp, a));
    for (Value& item : items) all.push_back(std::move(item));
  }
  return list_from_values(all);
}

LispResult last(Interp& interp, std::span<const Value> args) {
  const Value v = nth_arg(args, 0);
  if (v.is_nil()) return Value::nil();
  if (!v.is_cons()) return kit::Err(bad_list(interp, v));
  const Value* cur = &v;
  while (cur->cdr().is_cons()) cur = &cur->cdr();
  if (!cur->cdr().is_nil()) return kit::Err(bad_list(interp, cur->cdr()));
  return cur->car();
}

LispResult nth(Interp&, std::span<const Value> args) {
  if (args.size() < 2) return kit::Err(too_few_arguments());
  const Value& index = args[0];
  if (index.tag() != Tag::Int) return kit::Err(bad_argument("fixnump: ", index));
  if (index.as_int() < 0) return kit::Err(LispError::msg("bad argument value: non-negative: " + kit::disp(index.as_int())));
  const Value& list = args[1];
  if (list.is_nil()) return kit::Err(LispError::msg("bad argument type: consp nil"));
  if (!list.is_cons()) return Value::nil();
  const Value* cur = &list;
  for (std::int32_t i = 0; i < index.as_int(); ++i) {
    cur = &cur->cdr();
    if (!cur->is_cons()) return Value::nil();
  }
  return cur->car();
}

LispResult member(Interp&, std::span<const Value> args) {
  const Value item = nth_arg(args, 0);
  const Value list = nth_arg(args, 1);
  for (const Value* cur = &list; cur->is_cons(); cur = &cur->cdr()) {
    if (values_equal(cur->car(), item)) return *cur;
  }
  return Value::nil();
}

LispResult assoc(Interp& interp, std::span<const Value> args) {
  const Value key = nth_arg(args, 0);
  const Value list = nth_arg(args, 1);
  for (const Value* cur = &list; cur->is_cons(); cur = &cur->cdr()) {
    const Value& e = cur->car();
    if (!e.is_cons()) {
      return kit::Err(LispError::msg("bad association list: " + print_to_string(interp, *cur, true)));
    }
    if (values_equal(e.car(), key)) return e;
  }
  return Value::nil();
}

LispResult list_m_assoc(Interp& interp, std::span<const Value> args) {
  const Value key = nth_arg(args, 0);
  KIT_TRY_ASSIGN(std::vector<Value> items, elements(interp, nth_arg(args, 1)));
  std::vector<Value> found;
  for (Value& e : items) {
    if (e.is_cons() && values_equal(e.car(), key)) found.push_back(std::move(e));
  }
  return list_from_values(found);
}

LispResult subst(Interp&, std::span<const Value> args) {
  const Value replacement = nth_arg(args, 0);
  const Value old = nth_arg(args, 1);
  const Value list = nth_arg(args, 2);
  if (!list.is_cons()) return list;
  std::vector<Value> items;
  const Value* cur = &list;
  for (; cur->is_cons(); cur = &cur->cdr()) items.push_back(values_equal(cur->car(), old) ? replacement : cur->car());
  return list_with_tail(items, *cur);
}

}  // namespace wirra::builtins
