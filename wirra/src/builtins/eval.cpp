// Evaluation, symbols, error trapping and interpreter queries.

#include <wirra/builtins/handlers.hpp>

#include <wirra/interp/args.hpp>
#include <wirra/interp/interp.hpp>
#include <wirra/interp/list.hpp>
#include <wirra/interp/load.hpp>
#include <wirra/interp/printer.hpp>

#include <kit/num.hpp>

namespace wirra::builtins {
namespace {

LispResult set_symbol(Interp& interp, std::span<const Value> args, const char* name) {
  if (args.size() < 2) return kit::Err(too_few_arguments());
  if (args[0].tag() != Tag::Sym) return kit::Err(LispError::argument(name, "expected a symbol"));
  interp.set_global(args[0].as_sym(), args[1]);
  return args[1];
}

}  // namespace

LispResult eval(Interp& interp, std::span<const Value> args) {
  if (args.empty()) return kit::Err(too_few_arguments());
  return lisp_eval(interp, args[0]);
}

LispResult set(Interp& interp, std::span<const Value> args) { return set_symbol(interp, args, "set"); }
LispResult vl_doc_set(Interp& interp, std::span<const Value> args) { return set_symbol(interp, args, "vl-doc-set"); }

LispResult vl_doc_ref(Interp& interp, std::span<const Value> args) {
  if (args.empty()) return kit::Err(too_few_arguments());
  if (args[0].tag() != Tag::Sym) return kit::Err(LispError::argument("vl-doc-ref", "expected a symbol"));
  return interp.global(args[0].as_sym());
}

LispResult vl_doc_export(Interp&, std::span<const Value> args) {
  if (args.empty()) return kit::Err(too_few_arguments());
  return args[0];
}

LispResult vl_symbol_name(Interp& interp, std::span<const Value> args) {
  if (args.empty()) return kit::Err(too_few_arguments());
  const Value& v = args[0];
  if (v.tag() == Tag::T) return Value::str("T");
  if (v.is_nil()) return kit::Err(LispError::msg("bad argument type: symbolp nil"));
  if (v.tag() != Tag::Sym) return kit::Err(bad_argument("symbolp ", v));
  return Value::str(interp.symbols.name(v.as_sym()));
}

LispResult vl_symbol_value(Interp& interp, std::span<const Value> args) {
  const Value v = nth_arg(args, 0);
  if (v.tag() == Tag::T) return Value::t();
  if (v.is_nil()) return kit::Err(LispError::msg("bad argument type: symbolp nil"));
  if (v.tag() != Tag::Sym) return kit::Err(bad_argument("symbolp ", v));
  return interp.global(v.as_sym());
}

LispResult vl_symbolp(Interp&, std::span<const Value> args) {
  const Value v = nth_arg(args, 0);
  return Value::boolean(v.tag() == Tag::Sym || v.tag() == Tag::T);
}

LispResult vl_consp(Interp&, std::span<const Value> args) { return Value::boolean(nth_arg(args, 0).is_cons()); }

LispResult vl_bb_ref(Interp& interp, std::span<const Value> args) {
  if (args.empty()) return kit::Err(too_few_arguments());
  const Value board = interp.global(interp.symbols.intern("*vl-bb*"));
  for (const Value* cur = &board; cur->is_cons(); cur = &cur->cdr()) {
    const Value& e = cur->car();
    if (e.is_cons() && values_equal(e.car(), args[0])) return e.cdr();
  }
  return Value::nil();
}

LispResult vl_bb_set(Interp& interp, std::span<const Value> args) {
  if (args.size() < 2) return kit::Err(too_few_arguments());
  const SymbolId board_sym = interp.symbols.intern("*vl-bb*");
  const Value board = interp.global(board_sym);
  Value kept;
  for (const Value* cur = &board; cur->is_cons(); cur = &cur->cdr()) {
    const Value& e = cur->car();
    if (e.is_cons() && values_equal(e.car(), args[0])) continue;
    kept = Value::cons(e, std::move(kept));
  }
  interp.set_global(board_sym, Value::cons(Value::cons(args[0], args[1]), std::move(kept)));
  return args[1];
}

LispResult vl_catch_all_apply(Interp& interp, std::span<const Value> args) {
  KIT_TRY_ASSIGN(std::vector<Value> items, list_to_vec(interp, nth_arg(args, 1)));
  LispResult r = lisp_apply(interp, nth_arg(args, 0), items);
  if (r || r.error().code() == LispErrc::DialogYield) return r;
  return Value::catch_all_error(r.error().message());
}

LispResult vl_catch_all_error_p(Interp&, std::span<const Value> args) {
  return Value::boolean(nth_arg(args, 0).tag() == Tag::CatchAllError);
}

LispResult vl_catch_all_error_message(Interp&, std::span<const Value> args) {
  const Value v = nth_arg(args, 0);
  if (v.tag() != Tag::CatchAllError) {
    return kit::Err(LispError::argument("vl-catch-all-error-message", "expected an error object"));
  }
  return Value::str(v.catch_all_message());
}

LispResult exit_(Interp&, std::span<const Value>) { return kit::Err(LispError::quit()); }

// The error-mode stack is kept for programs that balance their pushes and pops; it does not
// change how errors are handled.
LispResult push_error_using_command(Interp& interp, std::span<const Value>) {
  interp.error_modes.push_back(1);
  return Value::nil();
}

LispResult push_error_using_stack(Interp& interp, std::span<const Value>) {
  interp.error_modes.push_back(0);
  return Value::nil();
}

LispResult pop_error_mode(Interp& interp, std::span<const Value>) {
  if (!interp.error_modes.empty()) interp.error_modes.pop_back();
  return Value::nil();
}

LispResult defun_q_list(Interp& interp, std::span<const Value> args) {
  if (args.empty()) return kit::Err(too_few_arguments());
  const Value defs = interp.global(interp.symbols.intern("*defun-q-list*"));
  for (const Value* cur = &defs; cur->is_cons(); cur = &cur->cdr()) {
    const Value& e = cur->car();
    if (e.is_cons() && values_equal(e.car(), args[0])) return e;
  }
  return Value::nil();
}

LispResult defun_q_list_set(Interp&, std::span<const Value> args) {
  if (args.size() < 2) return kit::Err(too_few_arguments());
  return Value::nil();
}

LispResult alert(Interp& interp, std::span<const Value> args) {
  if (args.empty()) return kit::Err(too_few_arguments());
  KIT_TRY_ASSIGN(std::string text, string_text(args[0]));
  interp.host->write_text(text + "\n");
  return Value::nil();
}

LispResult wirra_extensions(Interp& interp, std::span<const Value>) {
  install_extensions(interp);
  return Value::t();
}

LispResult ver(Interp&, std::span<const Value> args) {
  if (!args.empty()) return kit::Err(too_many_arguments());
  return Value::str("Visual LISP 2027 (en)");
}

LispResult vlisp_version(Interp&, std::span<const Value>) { return Value::str("Wirra 1.0"); }

LispResult vl_load_com(Interp&, std::span<const Value> args) {
  if (!args.empty()) return kit::Err(too_many_arguments());
  return Value::str("");
}

LispResult vl_load_all(Interp& interp, std::span<const Value> args) {
  if (args.empty()) return kit::Err(too_few_arguments());
  return load(interp, args);
}

LispResult trace(Interp& interp, std::span<const Value> args) {
  if (args.empty()) return Value::nil();
  const Value& last = args.back();
  if (last.tag() == Tag::Subr) return Value::sym(last.subr_name());
  (void)interp;
  return last;
}

LispResult alloc(Interp&, std::span<const Value> args) {
  const Value v = nth_arg(args, 0);
  if (v.tag() == Tag::Int && v.as_int() >= 1) return v;
  if (v.tag() == Tag::Real && v.as_real() >= 1.0) return Value::integer(kit::saturating_cast<std::int32_t>(v.as_real()));
  return Value::integer(2000);
}

LispResult atoms_family(Interp&, std::span<const Value> args) {
  KIT_TRY(int_arg(args, 0));
  return Value::nil();
}

LispResult setfunhelp(Interp&, std::span<const Value>) { return Value::t(); }

LispResult getfilesupportlang(Interp&, std::span<const Value> args) {
  const Value v = nth_arg(args, 0);
  if (v.tag() == Tag::Str) return v;
  return Value::str("");
}

}  // namespace wirra::builtins
