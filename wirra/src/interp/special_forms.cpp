// Special forms and the inline arithmetic, comparison and list operations. Recognition is by
// symbol id alone; an inline operation that cannot compute its result itself makes an ordinary
// call of the symbol's global function, passing on the values it has already computed.

#include <wirra/interp/interp.hpp>
#include <wirra/interp/list.hpp>

#include <kit/num.hpp>

#include <limits>

namespace wirra::detail {
namespace {

std::size_t count_forms(const Value& args) {
  std::size_t n = 0;
  for (const Value* cur = &args; cur->is_cons(); cur = &cur->as_cons()->cdr) ++n;
  return n;
}

const Value& nth_form(const Value& args, std::size_t n) {
  const Value* cur = &args;
  for (std::size_t i = 0; i < n && cur->is_cons(); ++i) cur = &cur->as_cons()->cdr;
  return cur->car();
}

LispResult progn(Interp& interp, const Value& forms) {
  Value last;
  for (const Value* cur = &forms; cur->is_cons(); cur = &cur->as_cons()->cdr) {
    KIT_TRY_ASSIGN(last, lisp_eval(interp, cur->as_cons()->car));
  }
  return last;
}

enum class Arith : std::uint8_t { Add, Sub, Mul, Div };

// Two numbers; none when the inline form does not apply (a zero divisor).
std::optional<Value> arith(Arith op, const Value& a, const Value& b) {
  if (a.tag() == Tag::Int && b.tag() == Tag::Int) {
    const std::int32_t x = a.as_int();
    const std::int32_t y = b.as_int();
    switch (op) {
      case Arith::Add: return Value::integer(kit::wrapping_add(x, y));
      case Arith::Sub: return Value::integer(kit::wrapping_sub(x, y));
      case Arith::Mul: return Value::integer(kit::wrapping_mul(x, y));
      case Arith::Div:
        if (y == 0) return std::nullopt;
        // The one quotient without a 32-bit result wraps, like the other integer operations.
        if (x == std::numeric_limits<std::int32_t>::min() && y == -1) return Value::integer(x);
        return Value::integer(x / y);
    }
  }
  const double x = a.number();
  const double y = b.number();
  switch (op) {
    case Arith::Add: return Value::real(x + y);
    case Arith::Sub: return Value::real(x - y);
    case Arith::Mul: return Value::real(x * y);
    case Arith::Div:
      if (y == 0.0) return std::nullopt;
      return Value::real(x / y);
  }
  return std::nullopt;
}

enum class Cmp : std::uint8_t { Lt, Le, Gt, Ge, Eq, Ne };

bool compare(Cmp op, const Value& a, const Value& b) {
  if (a.tag() == Tag::Int && b.tag() == Tag::Int) {
    const std::int32_t x = a.as_int();
    const std::int32_t y = b.as_int();
    switch (op) {
      case Cmp::Lt: return x < y;
      case Cmp::Le: return x <= y;
      case Cmp::Gt: return x > y;
      case Cmp::Ge: return x >= y;
      case Cmp::Eq: return x == y;
      case Cmp::Ne: return x != y;
    }
  }
  const double x = a.number();
  const double y = b.number();
  switch (op) {
    case Cmp::Lt: return x < y;
    case Cmp::Le: return x <= y;
    case Cmp::Gt: return x > y;
    case Cmp::Ge: return x >= y;
    case Cmp::Eq: return x == y;
    case Cmp::Ne: return !(x == y);
  }
  return false;
}

LispResult eval_arith(Interp& interp, SymbolId head, Arith op, const Value& args) {
  const std::size_t n = count_forms(args);
  const bool unary_ok = op == Arith::Add || op == Arith::Sub;
  if (n != 2 && !(n == 1 && unary_ok)) return call_symbol(interp, head, {}, args);
  KIT_TRY_ASSIGN(Value a, lisp_eval(interp, args.car()));
  if (n == 1) {
    if (!a.is_number()) return call_symbol(interp, head, {std::move(a)}, Value::nil());
    if (op == Arith::Add) return a;
    if (a.tag() == Tag::Int) return Value::integer(kit::wrapping_sub(0, a.as_int()));
    return Value::real(-a.as_real());
  }
  KIT_TRY_ASSIGN(Value b, lisp_eval(interp, nth_form(args, 1)));
  if (a.is_number() && b.is_number()) {
    if (auto v = arith(op, a, b)) return *std::move(v);
  }
  // The values are passed on; no argument form is evaluated twice.
  return call_symbol(interp, head, {std::move(a), std::move(b)}, Value::nil());
}

LispResult eval_compare(Interp& interp, SymbolId head, Cmp op, const Value& args, bool strings_too) {
  if (count_forms(args) != 2) return call_symbol(interp, head, {}, args);
  KIT_TRY_ASSIGN(Value a, lisp_eval(interp, args.car()));
  KIT_TRY_ASSIGN(Value b, lisp_eval(interp, nth_form(args, 1)));
  if (a.is_number() && b.is_number()) return Value::boolean(compare(op, a, b));
  if (strings_too && a.tag() == Tag::Str && b.tag() == Tag::Str) return Value::boolean(a.as_str() == b.as_str());
  return call_symbol(interp, head, {std::move(a), std::move(b)}, Value::nil());
}

// 1+, 1-, car, cdr: only the first argument is looked at when it suits.
LispResult eval_first_only(Interp& interp, SymbolId head, const Value& args) {
  if (!args.is_cons()) return call_symbol(interp, head, {}, args);
  KIT_TRY_ASSIGN(Value a, lisp_eval(interp, args.car()));
  const KnownIds& ids = interp.ids;
  if (head == ids.one_plus || head == ids.one_minus) {
    if (a.is_number()) {
      const std::int32_t step = head == ids.one_plus ? 1 : -1;
      if (a.tag() == Tag::Int) return Value::integer(kit::wrapping_add(a.as_int(), step));
      return Value::real(a.as_real() + step);
    }
  } else if (a.is_nil() || a.is_cons()) {
    return head == ids.car ? a.car() : a.cdr();
  }
  return call_symbol(interp, head, {std::move(a)}, args.cdr());
}

LispResult eval_setq(Interp& interp, const Value& args) {
  Value last;
  const Value* cur = &args;
  while (cur->is_cons() && cur->cdr().is_cons()) {
    const Value& target = cur->car();
    KIT_TRY_ASSIGN(Value v, lisp_eval(interp, cur->cdr().car()));
    if (target.tag() == Tag::Sym) {
      interp.set_global(target.as_sym(), v);
    } else if (target.tag() == Tag::T) {
      interp.set_global(interp.ids.t, v);
    } else {
      return kit::Err(LispError::msg("syntax error"));
    }
    last = std::move(v);
    cur = &cur->cdr().cdr();
  }
  return last;
}

LispResult eval_repeat(Interp& interp, const Value& args) {
  if (!args.is_cons()) return Value::nil();
  KIT_TRY_ASSIGN(Value count, lisp_eval(interp, args.car()));
  if (count.tag() != Tag::Int) return kit::Err(LispError::argument("repeat", "expected integer count"));
  Value last;
  for (std::int32_t i = 0; i < count.as_int(); ++i) {
    if (interp.cancelled()) return kit::Err(LispError::cancelled());
    KIT_TRY_ASSIGN(last, progn(interp, args.cdr()));
  }
  return last;
}

LispResult eval_while(Interp& interp, const Value& args) {
  Value last;
  for (;;) {
    KIT_TRY_ASSIGN(Value test, lisp_eval(interp, args.car()));
    if (test.is_nil()) return last;
    if (interp.cancelled()) return kit::Err(LispError::cancelled());
    KIT_TRY_ASSIGN(last, progn(interp, args.cdr()));
  }
}

LispResult eval_foreach(Interp& interp, const Value& args) {
  KIT_TRY_ASSIGN(std::vector<Value> parts, list_to_vec(interp, args));
  if (parts.size() < 2) return kit::Err(LispError::argument("foreach", "too few arguments"));
  if (parts[0].tag() != Tag::Sym) return kit::Err(LispError::argument("foreach", "expected symbol"));
  const SymbolId var = parts[0].as_sym();
  KIT_TRY_ASSIGN(Value list, lisp_eval(interp, parts[1]));
  KIT_TRY_ASSIGN(std::vector<Value> items, list_to_vec(interp, list));
  if (var >= interp.globals.size()) interp.globals.resize(static_cast<std::size_t>(var) + 1);
  Value held = std::move(interp.globals[var]);
  interp.globals[var] = Value::nil();
  LispResult result = Value::nil();
  for (Value& item : items) {
    if (interp.cancelled()) {
      result = kit::Err(LispError::cancelled());
      break;
    }
    interp.globals[var] = std::move(item);
    result = eval_body(interp, std::span<const Value>(parts).subspan(2));
    if (!result) break;
  }
  interp.globals[var] = std::move(held);
  return result;
}

LispResult eval_defun(Interp& interp, const Value& args, bool quoted) {
  const char* form = quoted ? "defun-q" : "defun";
  KIT_TRY_ASSIGN(std::vector<Value> parts, list_to_vec(interp, args));
  if (parts.size() < 2) return kit::Err(LispError::argument(form, quoted ? "malformed defun-q" : "malformed defun"));
  if (parts[0].tag() != Tag::Sym) return kit::Err(LispError::argument(form, "expected function name"));
  KIT_TRY_ASSIGN(LambdaList lambda_list, parse_lambda_list(interp, parts[1]));
  UserFunction fn;
  fn.params = std::move(lambda_list.params);
  fn.locals = std::move(lambda_list.locals);
  fn.body.assign(parts.begin() + 2, parts.end());
  fn.name = parts[0].as_sym();
  interp.set_global(parts[0].as_sym(), Value::usubr(std::move(fn)));
  if (quoted) {
    const SymbolId list_sym = interp.symbols.intern("*defun-q-list*");
    Value entry = list_from_values(parts);
    interp.set_global(list_sym, Value::cons(std::move(entry), interp.global(list_sym)));
  }
  return parts[0];
}

bool headed_by(const Value& v, SymbolId id) { return v.is_cons() && v.car().tag() == Tag::Sym && v.car().as_sym() == id; }

LispResult expand_backquote(Interp& interp, const Value& tmpl) {
  const KnownIds& ids = interp.ids;
  if (!tmpl.is_cons()) return tmpl;
  if (headed_by(tmpl, ids.comma) || headed_by(tmpl, ids.comma_splice)) return lisp_eval(interp, tmpl.cdr().car());
  std::vector<Value> out;
  const Value* cur = &tmpl;
  while (cur->is_cons()) {
    if (headed_by(*cur, ids.comma) || headed_by(*cur, ids.comma_splice)) break;  // a comma after the dot
    const Value& element = cur->car();
    if (headed_by(element, ids.comma_splice)) {
      KIT_TRY_ASSIGN(Value spliced, lisp_eval(interp, element.cdr().car()));
      const Value* s = &spliced;
      while (s->is_cons()) {
        out.push_back(s->car());
        s = &s->cdr();
      }
      if (!s->is_nil()) out.push_back(*s);
    } else if (element.is_cons()) {
      // Templates built at run time can nest without limit: each level counts as a form.
      if (++interp.depth > interp.max_depth) {
        --interp.depth;
        return kit::Err(LispError::recursion_too_deep());
      }
      LispResult expanded = expand_backquote(interp, element);
      --interp.depth;
      if (!expanded) return expanded;
      out.push_back(*std::move(expanded));
    } else {
      out.push_back(element);
    }
    cur = &cur->cdr();
  }
  Value tail = *cur;
  if (cur->is_cons()) {
    KIT_TRY_ASSIGN(tail, lisp_eval(interp, cur->cdr().car()));
  }
  return list_with_tail(out, std::move(tail));
}

}  // namespace

LispResult call_symbol(Interp& interp, SymbolId head, std::vector<Value> done, const Value& rest) {
  for (const Value* cur = &rest; cur->is_cons(); cur = &cur->as_cons()->cdr) {
    KIT_TRY_ASSIGN(Value v, lisp_eval(interp, cur->as_cons()->car));
    done.push_back(std::move(v));
  }
  // `==` is only a head name: its ordinary call goes to the function of `=`.
  const SymbolId target = head == interp.ids.eqeq ? interp.ids.eq : head;
  Value fn = interp.global(target);
  return lisp_apply(interp, fn, done);
}

LispResult eval_special(Interp& interp, SymbolId id, const Value& args) {
  // A fresh interpreter interns the recognised names first, in this order (checked when it is
  // created), so their ids are these positions.
  enum Known : SymbolId {
    kQuote, kFunction, kIf, kCond, kWhile, kRepeat, kForeach, kProgn, kAnd, kOr, kSetq, kDefun, kDefunQ, kLambda,
    kPlus, kMinus, kTimes, kDivide, kLe, kLt, kGe, kGt, kEq, kOnePlus, kOneMinus, kEqEq, kNe,
    kT, kCons, kList, kCar, kCdr, kCommand, kEntmake, kSetvar, kGetvar, kBackquote, kComma, kCommaSplice,
  };
  switch (id) {
    case kQuote:
      return args.car();
    case kFunction: {
      const Value& x = args.car();
      if (headed_by(x, interp.ids.lambda)) return make_lambda(interp, x.cdr());
      return x;
    }
    case kIf: {
      KIT_TRY_ASSIGN(Value test, lisp_eval(interp, args.car()));
      return lisp_eval(interp, nth_form(args, test.truthy() ? 1 : 2));
    }
    case kCond:
      for (const Value* clause = &args; clause->is_cons(); clause = &clause->cdr()) {
        const Value& c = clause->car();
        if (!c.is_cons()) continue;
        KIT_TRY_ASSIGN(Value test, lisp_eval(interp, c.car()));
        if (test.is_nil()) continue;
        if (!c.cdr().is_cons()) return test;
        return progn(interp, c.cdr());
      }
      return Value::nil();
    case kWhile:
      return eval_while(interp, args);
    case kRepeat:
      return eval_repeat(interp, args);
    case kForeach:
      return eval_foreach(interp, args);
    case kProgn:
      return progn(interp, args);
    case kAnd:
      for (const Value* cur = &args; cur->is_cons(); cur = &cur->cdr()) {
        KIT_TRY_ASSIGN(Value v, lisp_eval(interp, cur->car()));
        if (v.is_nil()) return Value::nil();
      }
      return Value::t();
    case kOr:
      for (const Value* cur = &args; cur->is_cons(); cur = &cur->cdr()) {
        KIT_TRY_ASSIGN(Value v, lisp_eval(interp, cur->car()));
        if (v.truthy()) return Value::t();
      }
      return Value::nil();
    case kSetq:
      return eval_setq(interp, args);
    case kDefun:
      return eval_defun(interp, args, false);
    case kDefunQ:
      return eval_defun(interp, args, true);
    case kLambda:
      if (!args.is_cons()) return kit::Err(LispError::argument("lambda", "malformed lambda"));
      return make_lambda(interp, args);
    case kBackquote:
      return expand_backquote(interp, args.car());
    case kPlus:
      return eval_arith(interp, id, Arith::Add, args);
    case kMinus:
      return eval_arith(interp, id, Arith::Sub, args);
    case kTimes:
      return eval_arith(interp, id, Arith::Mul, args);
    case kDivide:
      return eval_arith(interp, id, Arith::Div, args);
    case kLt:
      return eval_compare(interp, id, Cmp::Lt, args, false);
    case kLe:
      return eval_compare(interp, id, Cmp::Le, args, false);
    case kGt:
      return eval_compare(interp, id, Cmp::Gt, args, false);
    case kGe:
      return eval_compare(interp, id, Cmp::Ge, args, false);
    case kEq:
    case kEqEq:
      return eval_compare(interp, id, Cmp::Eq, args, true);
    case kNe:
      return eval_compare(interp, id, Cmp::Ne, args, false);
    case kOnePlus:
    case kOneMinus:
    case kCar:
    case kCdr:
      return eval_first_only(interp, id, args);
    case kCons: {
      if (count_forms(args) != 2) return call_symbol(interp, id, {}, args);
      KIT_TRY_ASSIGN(Value a, lisp_eval(interp, args.car()));
      KIT_TRY_ASSIGN(Value d, lisp_eval(interp, nth_form(args, 1)));
      return Value::cons(std::move(a), std::move(d));
    }
    case kList: {
      std::vector<Value> items;
      for (const Value* cur = &args; cur->is_cons(); cur = &cur->cdr()) {
        KIT_TRY_ASSIGN(Value v, lisp_eval(interp, cur->car()));
        items.push_back(std::move(v));
      }
      return list_from_values(items);
    }
    case kCommand:
    case kEntmake:
    case kSetvar:
    case kGetvar:
    case kT:
    case kComma:
    case kCommaSplice:
    default:
      break;
  }
  // COMMAND, ENTMAKE, SETVAR, GETVAR: always ordinary calls.
  return call_symbol(interp, id, {}, args);
}

}  // namespace wirra::detail
