// Higher-order and searching list builtins.

#include <wirra/builtins/handlers.hpp>

#include <wirra/interp/args.hpp>
#include <wirra/interp/interp.hpp>
#include <wirra/interp/list.hpp>
#include <wirra/interp/printer.hpp>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>

namespace wirra::builtins {
namespace {

[[nodiscard]] kit::Result<std::vector<Value>, LispError> elements(const Interp& interp, const Value& list) {
  std::vector<Value> out;
  const Value* cur = &list;
  while (cur->is_cons()) {
    out.push_back(cur->car());
    cur = &cur->cdr();
  }
  if (!cur->is_nil()) return kit::Err(LispError::msg("bad list: " + print_to_string(interp, *cur, true)));
  return out;
}

LispResult apply1(Interp& interp, const Value& fn, const Value& arg) {
  const std::array<Value, 1> one{arg};
  return lisp_apply(interp, fn, one);
}

LispResult some_every(Interp& interp, std::span<const Value> args, bool every) {
  if (args.size() < 2) return kit::Err(too_few_arguments());
  std::vector<const Value*> pos;
  for (const Value& a : args.subspan(1)) pos.push_back(&a);
  std::vector<Value> step;
  for (;;) {
    step.clear();
    for (const Value*& p : pos) {
      if (!p->is_cons()) return Value::boolean(every);
      step.push_back(p->car());
      p = &p->cdr();
    }
    KIT_TRY_ASSIGN(Value r, lisp_apply(interp, args[0], step));
    if (!every && r.truthy()) return r;
    if (every && r.is_nil()) return Value::nil();
  }
}

LispResult member_if(Interp& interp, std::span<const Value> args, bool want) {
  const Value fn = nth_arg(args, 0);
  const Value list = nth_arg(args, 1);
  for (const Value* cur = &list; cur->is_cons(); cur = &cur->cdr()) {
    KIT_TRY_ASSIGN(Value r, apply1(interp, fn, cur->car()));
    if (r.truthy() == want) return *cur;
  }
  return Value::nil();
}

LispResult remove_if(Interp& interp, std::span<const Value> args, bool keep_when) {
  const Value fn = nth_arg(args, 0);
  KIT_TRY_ASSIGN(std::vector<Value> items, elements(interp, nth_arg(args, 1)));
  std::vector<Value> kept;
  for (Value& item : items) {
    KIT_TRY_ASSIGN(Value r, apply1(interp, fn, item));
    if (r.truthy() == keep_when) kept.push_back(std::move(item));
  }
  return list_from_values(kept);
}

// Stable merge sort of indices under `less` (insertion sort for short runs).
void stable_sort_indices(std::vector<std::size_t>& idx, const std::function<bool(std::size_t, std::size_t)>& less) {
  const std::size_t n = idx.size();
  if (n <= 20) {
    for (std::size_t k = 1; k < n; ++k) {
      for (std::size_t j = k; j > 0 && less(idx[j], idx[j - 1]); --j) std::swap(idx[j], idx[j - 1]);
    }
    return;
  }
  std::vector<std::size_t> tmp(n);
  for (std::size_t width = 1; width < n; width *= 2) {
    for (std::size_t lo = 0; lo < n; lo += 2 * width) {
      const std::size_t mid = std::min(lo + width, n);
      const std::size_t hi = std::min(lo + 2 * width, n);
      std::size_t a = lo, b = mid, o = lo;
      while (a < mid && b < hi) tmp[o++] = less(idx[b], idx[a]) ? idx[b++] : idx[a++];
      while (a < mid) tmp[o++] = idx[a++];
      while (b < hi) tmp[o++] = idx[b++];
    }
    idx.swap(tmp);
  }
}

}  // namespace

LispResult mapcar(Interp& interp, std::span<const Value> args) {
  if (args.size() < 2) return kit::Err(too_few_arguments());
  std::vector<std::vector<Value>> lists;
  std::size_t count = SIZE_MAX;
  for (const Value& a : args.subspan(1)) {
    KIT_TRY_ASSIGN(std::vector<Value> items, elements(interp, a));
    count = std::min(count, items.size());
    lists.push_back(std::move(items));
  }
  std::vector<Value> results;
  results.reserve(count);
  std::vector<Value> call_args(lists.size());
  for (std::size_t i = 0; i < count; ++i) {
    for (std::size_t k = 0; k < lists.size(); ++k) call_args[k] = lists[k][i];
    KIT_TRY_ASSIGN(Value r, lisp_apply(interp, args[0], call_args));
    results.push_back(std::move(r));
  }
  return list_from_values(results);
}

LispResult apply(Interp& interp, std::span<const Value> args) {
  if (args.size() < 2) return kit::Err(too_few_arguments());
  KIT_TRY_ASSIGN(std::vector<Value> items, elements(interp, args[1]));
  return lisp_apply(interp, args[0], items);
}

LispResult foreach_fn(Interp&, std::span<const Value>) {
  return kit::Err(LispError::msg("foreach must be used as a special form"));
}

LispResult vl_some(Interp& interp, std::span<const Value> args) { return some_every(interp, args, false); }
LispResult vl_every(Interp& interp, std::span<const Value> args) { return some_every(interp, args, true); }
LispResult vl_member_if(Interp& interp, std::span<const Value> args) { return member_if(interp, args, true); }
LispResult vl_member_if_not(Interp& interp, std::span<const Value> args) { return member_if(interp, args, false); }
LispResult vl_remove_if(Interp& interp, std::span<const Value> args) { return remove_if(interp, args, false); }
LispResult vl_remove_if_not(Interp& interp, std::span<const Value> args) { return remove_if(interp, args, true); }

LispResult vl_remove(Interp&, std::span<const Value> args) {
  const Value item = nth_arg(args, 0);
  const Value list = nth_arg(args, 1);
  std::vector<Value> kept;
  for (const Value* cur = &list; cur->is_cons(); cur = &cur->cdr()) {
    if (!values_equal(cur->car(), item)) kept.push_back(cur->car());
  }
  return list_from_values(kept);
}

LispResult vl_position(Interp&, std::span<const Value> args) {
  const Value item = nth_arg(args, 0);
  const Value list = nth_arg(args, 1);
  std::int32_t index = 0;
  for (const Value* cur = &list; cur->is_cons(); cur = &cur->cdr(), ++index) {
    if (values_equal(cur->car(), item)) return Value::integer(index);
  }
  return Value::nil();
}

LispResult vl_sort(Interp& interp, std::span<const Value> args) {
  KIT_TRY_ASSIGN(std::vector<Value> items, elements(interp, nth_arg(args, 0)));
  const Value fn = nth_arg(args, 1);
  std::vector<std::size_t> p(items.size());
  for (std::size_t k = 0; k < p.size(); ++k) p[k] = k;
  for (std::size_t k = 1; k < p.size(); ++k) {
    for (std::size_t j = k; j > 0; --j) {
      const std::array<Value, 2> pair{items[p[j]], items[p[j - 1]]};
      KIT_TRY_ASSIGN(Value r, lisp_apply(interp, fn, pair));
      if (r.is_nil()) break;
      std::swap(p[j], p[j - 1]);
    }
  }
  std::vector<Value> out;
  for (std::size_t k : p) {
    bool seen = false;
    for (const Value& o : out) seen = seen || values_equal(o, items[k]);
    if (!seen) out.push_back(items[k]);
  }
  return list_from_values(out);
}

LispResult vl_sort_i(Interp& interp, std::span<const Value> args) {
  KIT_TRY_ASSIGN(std::vector<Value> items, elements(interp, nth_arg(args, 0)));
  const Value fn = nth_arg(args, 1);
  std::vector<std::size_t> idx(items.size());
  for (std::size_t k = 0; k < idx.size(); ++k) idx[k] = k;
  std::optional<LispError> error;
  stable_sort_indices(idx, [&](std::size_t i, std::size_t j) {
    return sort_predicate_less(interp, error, fn, items, i, j);
  });
  if (error) return kit::Err(std::move(*error));
  std::vector<Value> out;
  for (std::size_t k : idx) out.push_back(Value::integer(static_cast<std::int32_t>(k)));
  return list_from_values(out);
}

}  // namespace wirra::builtins
