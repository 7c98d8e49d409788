#include <wirra/interp/interp.hpp>

#include <wirra/builtins/registry.hpp>
#include <wirra/cad/null_host.hpp>
#include <wirra/dcl/dcl_state.hpp>
#include <wirra/interp/list.hpp>
#include <wirra/interp/printer.hpp>

#include <kit/assert.hpp>

#include <array>
#include <memory>

namespace wirra {
namespace {

// Argument values of one call: up to kInline without allocating.
class ArgBuffer {
 public:
  static constexpr std::size_t kInline = 6;
  void push(Value v) {
    if (size_ < kInline) {
      inline_[size_] = std::move(v);
    } else {
      if (size_ == kInline) {
        heap_.reserve(kInline * 2);
        for (auto& x : inline_) heap_.push_back(std::move(x));
      }
      heap_.push_back(std::move(v));
    }
    ++size_;
  }
  std::span<const Value> view() const {
    return size_ <= kInline ? std::span<const Value>(inline_.data(), size_) : std::span<const Value>(heap_);
  }

 private:
  std::array<Value, kInline> inline_;
  std::vector<Value> heap_;
  std::size_t size_ = 0;
};

[[nodiscard]] kit::Result<void, LispError> eval_args_into(Interp& interp, const Value& arg_list, ArgBuffer& out) {
  const Value* cur = &arg_list;
  while (cur->is_cons()) {
    KIT_TRY_ASSIGN(Value v, lisp_eval(interp, cur->as_cons()->car));
    out.push(std::move(v));
    cur = &cur->as_cons()->cdr;
  }
  return {};
}

// The previous values of the slots a call binds; 16 without allocating. The inline slots are
// constructed only when used, so a call with few parameters pays for few.
class SavedSlots {
 public:
  static constexpr std::size_t kInline = 16;
  SavedSlots() {}
  ~SavedSlots() { KIT_ASSERT(size_ == 0); }
  SavedSlots(const SavedSlots&) = delete;
  SavedSlots& operator=(const SavedSlots&) = delete;

  void save(Interp& interp, SymbolId id, Value new_value) {
    if (id >= interp.globals.size()) interp.globals.resize(static_cast<std::size_t>(id) + 1);
    Value old = std::move(interp.globals[id]);
    interp.globals[id] = std::move(new_value);
    if (size_ < kInline) {
      std::construct_at(&store_.slots[size_], Slot{id, std::move(old)});
    } else {
      heap_.push_back(Slot{id, std::move(old)});
    }
    ++size_;
  }
  // Puts every saved value back, newest first.
  void restore(Interp& interp) {
    while (size_ > 0) {
      --size_;
      if (size_ < kInline) {
        Slot& slot = store_.slots[size_];
        interp.globals[slot.id] = std::move(slot.old);
        std::destroy_at(&slot);
      } else {
        Slot& slot = heap_[size_ - kInline];
        interp.globals[slot.id] = std::move(slot.old);
      }
    }
    heap_.clear();
  }

 private:
  struct Slot {
    SymbolId id;
    Value old;
  };
  union Store {
    Store() {}
    ~Store() {}
    Slot slots[kInline];
  };
  Store store_;
  std::vector<Slot> heap_;
  std::size_t size_ = 0;
};

LispResult call_function(Interp& interp, const Value& fn, std::span<const Value> args) {
  if (fn.tag() == Tag::Subr) return fn.as_subr()(interp, args);
  return bind_lambda_args(interp, *fn.as_usubr(), args);
}

bool is_special_head(const Interp& interp, SymbolId id) {
  return id <= interp.ids.comma_splice && id != interp.ids.t && id != interp.ids.comma &&
         id != interp.ids.comma_splice;
}

LispResult eval_call(Interp& interp, const Value& head, const Value& args) {
  if (head.tag() == Tag::Sym) {
    const SymbolId id = head.as_sym();
    if (is_special_head(interp, id)) return detail::eval_special(interp, id, args);
    // Held for the whole call, so a body that redefines its own name stays alive.
    Value fn = interp.global(id);
    if (fn.is_function()) {
      ArgBuffer values;
      KIT_TRY(eval_args_into(interp, args, values));
      return call_function(interp, fn, values.view());
    }
    if (fn.is_nil()) return kit::Err(LispError::undefined_function(interp.symbols.name(id)));
    return kit::Err(LispError::msg("bad function: " + print_to_string(interp, fn, true)));
  }
  KIT_TRY_ASSIGN(Value fn, lisp_eval(interp, head));
  ArgBuffer values;
  KIT_TRY(eval_args_into(interp, args, values));
  return lisp_apply(interp, fn, values.view());
}

}  // namespace

Interp::Interp() {
  static constexpr std::array<std::string_view, 40> kKnownNames{
      "quote", "function", "if", "cond", "while", "repeat", "foreach", "progn", "and", "or",
      "setq", "defun", "defun-q", "lambda", "+", "-", "*", "/", "<=", "<", ">=", ">", "=", "1+", "1-",
      "==", "/=", "T", "CONS", "LIST", "CAR", "CDR", "COMMAND", "ENTMAKE", "SETVAR", "GETVAR",
      "BACKQUOTE", "COMMA", "COMMA-SPLICE", "/"};
  std::array<SymbolId, 40> got{};
  for (std::size_t i = 0; i < kKnownNames.size(); ++i) got[i] = symbols.intern(kKnownNames[i]);
  ids = KnownIds{got[0],  got[1],  got[2],  got[3],  got[4],  got[5],  got[6],  got[7],  got[8],  got[9],
                 got[10], got[11], got[12], got[13], got[14], got[15], got[16], got[17], got[18], got[19],
                 got[20], got[21], got[22], got[23], got[24], got[25], got[26], got[27], got[28], got[29],
                 got[30], got[31], got[32], got[33], got[34], got[35], got[36], got[37], got[38], got[39]};
  // The evaluator dispatches on these ids by range.
  for (std::size_t i = 0; i + 1 < kKnownNames.size(); ++i) KIT_CHECK(got[i] == i);
  KIT_CHECK(ids.slash == ids.divide);
  globals.resize(512);
  host = std::make_unique<cad::NullHost>();
  dcl = dcl::make_shared_dcl_state();
  install_builtins(*this);
}

Interp::~Interp() = default;

void Interp::set_host(std::unique_ptr<CadHost> new_host) {
  KIT_CHECK(new_host != nullptr);
  host = std::move(new_host);
}

LispResult lisp_eval(Interp& interp, const Value& form) {
  switch (form.tag()) {
    case Tag::Sym:
      return interp.global(form.as_sym());
    case Tag::Cons:
      break;
    default:
      return form;
  }
  if (++interp.depth > interp.max_depth) {
    --interp.depth;
    return kit::Err(LispError::recursion_too_deep());
  }
  LispResult result = eval_call(interp, form.as_cons()->car, form.as_cons()->cdr);
  --interp.depth;
  return result;
}

kit::Result<std::vector<Value>, LispError> eval_args(Interp& interp, const Value& arg_list) {
  std::vector<Value> out;
  const Value* cur = &arg_list;
  while (cur->is_cons()) {
    KIT_TRY_ASSIGN(Value v, lisp_eval(interp, cur->as_cons()->car));
    out.push_back(std::move(v));
    cur = &cur->as_cons()->cdr;
  }
  return out;
}

LispResult lisp_apply(Interp& interp, const Value& function, std::span<const Value> args) {
  switch (function.tag()) {
    case Tag::Subr:
    case Tag::Usubr:
      return call_function(interp, function, args);
    case Tag::Sym: {
      Value fn = interp.global(function.as_sym());
      if (!fn.is_function()) return kit::Err(LispError::undefined_function(interp.symbols.name(function.as_sym())));
      return call_function(interp, fn, args);
    }
    case Tag::Cons:
      if (function.car().tag() == Tag::Sym && function.car().as_sym() == interp.ids.lambda) {
        KIT_TRY_ASSIGN(Value fn, make_lambda(interp, function.cdr()));
        return call_function(interp, fn, args);
      }
      break;
    default:
      break;
  }
  return kit::Err(LispError::msg("bad function object"));
}

LispResult make_lambda(Interp& interp, const Value& lambda_tail) {
  KIT_TRY_ASSIGN(std::vector<Value> items, list_to_vec(interp, lambda_tail));
  if (items.empty()) return kit::Err(LispError::argument("lambda", "malformed lambda"));
  KIT_TRY_ASSIGN(LambdaList lambda_list, parse_lambda_list(interp, items[0]));
  UserFunction fn;
  fn.params = std::move(lambda_list.params);
  fn.locals = std::move(lambda_list.locals);
  fn.body.assign(std::make_move_iterator(items.begin() + 1), std::make_move_iterator(items.end()));
  return Value::usubr(std::move(fn));
}

LispResult detail::eval_body(Interp& interp, std::span<const Value> body) {
  Value last;
  for (const Value& form : body) {
    KIT_TRY_ASSIGN(last, lisp_eval(interp, form));
  }
  return last;
}

LispResult bind_lambda_args(Interp& interp, const UserFunction& fn, std::span<const Value> args) {
  if (args.size() != fn.params.size()) {
    const std::string name = fn.name ? interp.symbols.name(*fn.name) : std::string("lambda");
    return kit::Err(LispError::argument(name, args.size() < fn.params.size() ? "too few arguments"
                                                                              : "too many arguments"));
  }
  if (++interp.depth > interp.max_depth) {
    --interp.depth;
    return kit::Err(LispError::recursion_too_deep());
  }
  SavedSlots saved;
  for (std::size_t i = 0; i < args.size(); ++i) saved.save(interp, fn.params[i], args[i]);
  for (SymbolId local : fn.locals) saved.save(interp, local, Value::nil());
  LispResult result = detail::eval_body(interp, fn.body);
  saved.restore(interp);
  --interp.depth;
  return result;
}

bool sort_predicate_less(Interp& interp, std::optional<LispError>& error, const Value& predicate,
                         std::span<const Value> elements, std::size_t i, std::size_t j) {
  if (error) return false;
  {
    const std::array<Value, 2> pair{elements[i], elements[j]};
    auto r = lisp_apply(interp, predicate, pair);
    if (!r) {
      error = std::move(r).error();
      return false;
    }
    if (r->truthy()) return true;
  }
  const std::array<Value, 2> pair{elements[j], elements[i]};
  auto r = lisp_apply(interp, predicate, pair);
  if (!r) {
    error = std::move(r).error();
    return false;
  }
  return r->is_nil() && j < i;
}

}  // namespace wirra
