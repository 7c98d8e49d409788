#pragma once
// The interpreter: symbols, the global value table (one slot per symbol, shared by its variable
// and its function), the drawing host, the cancel flag and the nesting limit; the evaluator
// lisp_eval and function application lisp_apply.
//
// An Interp and all its values belong to one thread. Only `cancel` (an atomic flag the
// application may set from any thread) and the dialog state are touched by other threads.
// Every operation returns a value or a LispError and restores what it bound (parameters, locals,
// depth) before returning either.

#include <wirra/cad/cad_host.hpp>
#include <wirra/interp/value.hpp>
#include <wirra/symbol/symbol_table.hpp>

#include <kit/sync.hpp>

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace wirra {

namespace dcl {
struct DclState;  // the dialog state, defined by the dialog code in dcl/
}

// Ids of the names the evaluator recognises in head position; interned first, in this order,
// so a fresh interpreter gives them the ids 0 to 38.
struct KnownIds {
  SymbolId quote, function, if_, cond, while_, repeat, foreach, progn, and_, or_, setq, defun, defun_q, lambda;
  SymbolId plus, minus, times, divide, le, lt, ge, gt, eq, one_plus, one_minus, eqeq, ne;
  SymbolId t, cons, list, car, cdr, command, entmake, setvar, getvar, backquote, comma, comma_splice;
  SymbolId slash;  // the separator of parameter lists (the same id as `divide`)
};

inline constexpr std::uint32_t kMaxDepth = 1000;

struct Interp {
  Interp();
  ~Interp();
  Interp(const Interp&) = delete;
  Interp& operator=(const Interp&) = delete;

  SymbolTable symbols;
  std::vector<Value> globals;

  // State of the builtins: files being loaded, the error-mode stack, pending initget settings.
  std::vector<std::string> load_stack;
  std::vector<std::uint8_t> error_modes;
  std::optional<std::string> initget_keywords;
  std::int32_t initget_bits = 0;

  std::unique_ptr<CadHost> host;
  // The dialogs' shared state; the application replaces it by the one its dialog renderer shares.
  std::shared_ptr<kit::Mutex<dcl::DclState>> dcl;
  std::shared_ptr<std::atomic<bool>> cancel = std::make_shared<std::atomic<bool>>(false);

  std::uint32_t depth = 0;
  std::uint32_t max_depth = kMaxDepth;
  KnownIds ids{};

  // The global value of a symbol; nil beyond the end of the table.
  const Value& global(SymbolId id) const {
    return id < globals.size() ? globals[id] : detail::nil_value();
  }
  void set_global(SymbolId id, Value value) {
    if (id >= globals.size()) globals.resize(static_cast<std::size_t>(id) + 1);
    globals[id] = std::move(value);
  }
  // Interns `name` and returns its symbol.
  Value symbol(std::string_view name) { return Value::sym(symbols.intern(name)); }

  // Replaces the drawing host; later host calls go to the new one.
  void set_host(std::unique_ptr<CadHost> new_host);
  bool cancelled() const { return cancel->load(std::memory_order_relaxed); }
};

[[nodiscard]] LispResult lisp_eval(Interp& interp, const Value& form);
[[nodiscard]] LispResult lisp_apply(Interp& interp, const Value& function, std::span<const Value> args);
[[nodiscard]] LispResult bind_lambda_args(Interp& interp, const UserFunction& fn, std::span<const Value> args);
[[nodiscard]] kit::Result<std::vector<Value>, LispError> eval_args(Interp& interp, const Value& arg_list);
// A function from (params body...); an empty list fails ("lambda", "malformed lambda").
[[nodiscard]] LispResult make_lambda(Interp& interp, const Value& lambda_tail);

// The ordering of vl-sort-i: true when element i sorts before element j. The first error of the
// predicate is kept in `error` and every later call answers false without calling it.
bool sort_predicate_less(Interp& interp, std::optional<LispError>& error, const Value& predicate,
                         std::span<const Value> elements, std::size_t i, std::size_t j);

namespace detail {
// The special forms and inline operations (special_forms.cpp); `id` is a recognised head.
[[nodiscard]] LispResult eval_special(Interp& interp, SymbolId id, const Value& args);
// An ordinary call of the global function of `head` with the values already computed plus the
// values of the remaining argument forms.
[[nodiscard]] LispResult call_symbol(Interp& interp, SymbolId head, std::vector<Value> done, const Value& rest);
[[nodiscard]] LispResult eval_body(Interp& interp, std::span<const Value> body);
}  // namespace detail

}  // namespace wirra
