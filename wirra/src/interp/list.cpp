#include <wirra/interp/list.hpp>

#include <wirra/interp/interp.hpp>
#include <wirra/interp/printer.hpp>

#include <cmath>
#include <utility>

namespace wirra {

Value list_with_tail(std::span<const Value> values, Value tail) {
  Value out = std::move(tail);
  for (auto it = values.rbegin(); it != values.rend(); ++it) out = Value::cons(*it, std::move(out));
  return out;
}

Value list_from_values(std::span<const Value> values) { return list_with_tail(values, Value::nil()); }

Value list_from_values(std::initializer_list<Value> values) {
  return list_from_values(std::span<const Value>(values.begin(), values.size()));
}

kit::Result<std::vector<Value>, LispError> list_to_vec(const Interp& interp, const Value& list) {
  std::vector<Value> out;
  const Value* cur = &list;
  while (cur->is_cons()) {
    out.push_back(cur->as_cons()->car);
    cur = &cur->as_cons()->cdr;
  }
  if (!cur->is_nil()) return kit::Err(LispError::msg("\nbad list: " + print_to_string(interp, *cur, true)));
  return out;
}

kit::Result<LambdaList, LispError> parse_lambda_list(const Interp& interp, const Value& list) {
  KIT_TRY_ASSIGN(std::vector<Value> items, list_to_vec(interp, list));
  LambdaList out;
  bool after_separator = false;
  for (const Value& item : items) {
    if (item.tag() != Tag::Sym) return kit::Err(LispError::argument("defun", "argument list must be symbols"));
    if (item.as_sym() == interp.ids.slash) {
      after_separator = true;
      continue;
    }
    (after_separator ? out.locals : out.params).push_back(item.as_sym());
  }
  return out;
}

namespace {

// Equality of two non-cons values (a cons on either side only equals a cons).
bool atoms_equal(const Value& a, const Value& b, std::optional<double> fuzz) {
  if (a.is_number() || b.is_number()) {
    if (!a.is_number() || !b.is_number()) return false;
    const double x = a.number();
    const double y = b.number();
    if (!fuzz) return x == y;
    return std::fabs(*fuzz) >= std::fabs(x - y);  // false for NaN
  }
  if (a.tag() != b.tag()) return false;
  switch (a.tag()) {
    case Tag::Nil:
    case Tag::T:
      return true;
    case Tag::Str:
      return a.same(b) || a.as_str() == b.as_str();
    case Tag::Sym:
      return a.as_sym() == b.as_sym();
    case Tag::Ename:
      return a.as_ename() == b.as_ename();
    case Tag::Subr:
    case Tag::Usubr:
    case Tag::Pickset:
    case Tag::File:
    case Tag::CatchAllError:
      return same_object(a, b);
    case Tag::Int:
    case Tag::Real:
    case Tag::Cons:
      return false;
  }
  return false;
}

}  // namespace

bool same_object(const Value& a, const Value& b) {
  if (a.tag() != b.tag()) return false;
  switch (a.tag()) {
    case Tag::Subr:
      // Aliases share a handler (null and not), so the name must match too.
      return a.as_subr() == b.as_subr() && a.subr_name() == b.subr_name();
    case Tag::Usubr:
    case Tag::Pickset:
    case Tag::File:
    case Tag::CatchAllError:
      return a.same(b);
    case Tag::Nil:
    case Tag::T:
    case Tag::Int:
    case Tag::Real:
    case Tag::Str:
    case Tag::Sym:
    case Tag::Cons:
    case Tag::Ename:
      return false;
  }
  return false;
}

bool values_equal(const Value& a, const Value& b, std::optional<double> fuzz) {
  // Pairs still to compare; a cons pair pushes its cdrs then its cars, so the walk is depth-first
  // in reading order without recursion.
  std::vector<std::pair<const Value*, const Value*>> work;
  const Value* x = &a;
  const Value* y = &b;
  for (;;) {
    if (x->is_cons() && y->is_cons()) {
      work.emplace_back(&x->as_cons()->cdr, &y->as_cons()->cdr);
      work.emplace_back(&x->as_cons()->car, &y->as_cons()->car);
    } else if (x->is_cons() || y->is_cons() || !atoms_equal(*x, *y, fuzz)) {
      return false;
    }
    if (work.empty()) return true;
    std::tie(x, y) = work.back();
    work.pop_back();
  }
}

}  // namespace wirra
