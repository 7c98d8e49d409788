// Comparison and type predicates.

#include <wirra/builtins/handlers.hpp>

#include <wirra/interp/args.hpp>
#include <wirra/interp/interp.hpp>
#include <wirra/interp/list.hpp>
#include <wirra/interp/printer.hpp>

#include <kit/num_text.hpp>

#include <cmath>

namespace wirra::builtins {
namespace {

bool values_eq(const Value& a, const Value& b) {
  switch (a.tag()) {
    case Tag::Nil: return b.is_nil();
    case Tag::T: return b.tag() == Tag::T;
    case Tag::Int:
    case Tag::Real: return b.is_number() && a.number() == b.number();
    case Tag::Str: return b.tag() == Tag::Str && a.as_str() == b.as_str();
    case Tag::Sym: return b.tag() == Tag::Sym && a.as_sym() == b.as_sym();
    case Tag::Cons: return b.is_cons() && a.same(b);
    case Tag::Ename: return b.tag() == Tag::Ename && a.as_ename() == b.as_ename();
    case Tag::Subr:
    case Tag::Usubr:
    case Tag::Pickset:
    case Tag::File:
    case Tag::CatchAllError: return same_object(a, b);
  }
  return false;
}

std::string compare_operand_text(const Value& v) {
  switch (v.tag()) {
    case Tag::Nil: return "nil";
    case Tag::T: return "T";
    case Tag::Int: return kit::disp(v.as_int());
    case Tag::Real: return shortest_real_text(v.as_real());
    case Tag::Str: return quoted(v.as_str());
    case Tag::Sym: return "SYM";
    default: return "?";
  }
}

enum class Order : std::uint8_t { Lt, Gt, Le, Ge };

LispResult ordered(std::span<const Value> args, Order order) {
  if (args.size() < 2) return kit::Err(too_few_arguments());
  for (std::size_t k = 1; k < args.size(); ++k) {
    const Value& p = args[k - 1];
    const Value& c = args[k];
    bool holds = false;
    if (p.tag() == Tag::Str && c.tag() == Tag::Str) {
      const int cmp = p.as_str().compare(c.as_str());  // bytewise, shorter prefix first
      switch (order) {
        case Order::Lt: holds = cmp < 0; break;
        case Order::Gt: holds = cmp > 0; break;
        case Order::Le: holds = cmp <= 0; break;
        case Order::Ge: holds = cmp >= 0; break;
      }
    } else if (p.is_number() && c.is_number()) {
      const double x = p.number();
      const double y = c.number();
      switch (order) {
        case Order::Lt: holds = x < y; break;
        case Order::Gt: holds = x > y; break;
        case Order::Le: holds = !(x > y); break;
        case Order::Ge: holds = !(x < y); break;
      }
    } else {
      return kit::Err(LispError::msg("bad argument type for compare: " + compare_operand_text(p) + " " +
                                     compare_operand_text(c)));
    }
    if (!holds) return Value::nil();
  }
  return Value::t();
}

LispResult one_arg_test(std::span<const Value> args, bool (*test)(const Value&)) {
  if (args.empty()) return kit::Err(too_few_arguments());
  return Value::boolean(test(args[0]));
}

}  // namespace

LispResult num_eq(Interp&, std::span<const Value> args) {
  if (args.size() < 2) return kit::Err(too_few_arguments());
  for (std::size_t k = 1; k < args.size(); ++k) {
    if (!values_eq(args[k - 1], args[k])) return Value::nil();
  }
  return Value::t();
}

LispResult num_ne(Interp&, std::span<const Value> args) {
  for (std::size_t k = 1; k < args.size(); ++k) {
    if (values_eq(args[k - 1], args[k])) return Value::nil();
  }
  return Value::t();
}

LispResult lt(Interp&, std::span<const Value> args) { return ordered(args, Order::Lt); }
LispResult gt(Interp&, std::span<const Value> args) { return ordered(args, Order::Gt); }
LispResult le(Interp&, std::span<const Value> args) { return ordered(args, Order::Le); }
LispResult ge(Interp&, std::span<const Value> args) { return ordered(args, Order::Ge); }

LispResult eq(Interp&, std::span<const Value> args) {
  if (args.size() < 2) return kit::Err(too_few_arguments());
  return Value::boolean(values_eq(args[0], args[1]));
}

LispResult equal(Interp&, std::span<const Value> args) {
  if (args.size() < 2) return kit::Err(too_few_arguments());
  std::optional<double> fuzz;
  if (args.size() > 2 && args[2].is_number()) fuzz = args[2].number();
  return Value::boolean(values_equal(args[0], args[1], fuzz));
}

LispResult null(Interp&, std::span<const Value> args) {
  return one_arg_test(args, [](const Value& v) { return v.is_nil(); });
}
LispResult atom(Interp&, std::span<const Value> args) {
  return one_arg_test(args, [](const Value& v) { return !v.is_cons(); });
}
LispResult listp(Interp&, std::span<const Value> args) {
  return one_arg_test(args, [](const Value& v) { return v.is_cons() || v.is_nil(); });
}
LispResult numberp(Interp&, std::span<const Value> args) {
  return one_arg_test(args, [](const Value& v) { return v.is_number(); });
}

LispResult zerop(Interp&, std::span<const Value> args) {
  if (args.empty()) return kit::Err(too_few_arguments());
  KIT_TRY_ASSIGN(double x, number_to_real(args[0]));
  return Value::boolean(x == 0.0);
}

LispResult minusp(Interp&, std::span<const Value> args) {
  if (args.empty()) return kit::Err(too_few_arguments());
  KIT_TRY_ASSIGN(double x, number_to_real(args[0]));
  return Value::boolean(x < 0.0);
}

LispResult boundp(Interp& interp, std::span<const Value> args) {
  if (args.empty()) return kit::Err(too_few_arguments());
  const Value& v = args[0];
  if (v.tag() == Tag::T) return Value::t();
  if (v.tag() != Tag::Sym) return Value::nil();
  return Value::boolean(interp.global(v.as_sym()).truthy());
}

LispResult type(Interp& interp, std::span<const Value> args) {
  if (args.empty()) return kit::Err(too_few_arguments());
  const char* name = nullptr;
  switch (args[0].tag()) {
    case Tag::Nil: return Value::nil();
    case Tag::T:
    case Tag::Sym: name = "SYM"; break;
    case Tag::Int: name = "INT"; break;
    case Tag::Real: name = "REAL"; break;
    case Tag::Str: name = "STR"; break;
    case Tag::Cons: name = "LIST"; break;
    case Tag::Subr:
    case Tag::Usubr: name = "SUBR"; break;
    case Tag::Ename: name = "ENAME"; break;
    case Tag::Pickset: name = "PICKSET"; break;
    case Tag::File: name = "FILE"; break;
    case Tag::CatchAllError: name = "ERROR"; break;
  }
  return interp.symbol(name);
}

}  // namespace wirra::builtins
