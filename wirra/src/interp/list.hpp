#pragma once
// Lists and structural equality.

#include <wirra/interp/value.hpp>

#include <initializer_list>
#include <optional>
#include <span>
#include <vector>

namespace wirra {

struct Interp;

// A new proper list of copies of `values`, in order; nil for none.
Value list_from_values(std::span<const Value> values);
Value list_from_values(std::initializer_list<Value> values);
// A proper list of `values` ending in `tail` instead of nil.
Value list_with_tail(std::span<const Value> values, Value tail);

// The elements of a proper list (copies). An atom or a dotted tail fails with the Message error
// "\nbad list: " followed by the stopping value in readable form.
[[nodiscard]] kit::Result<std::vector<Value>, LispError> list_to_vec(const Interp& interp, const Value& list);

struct LambdaList {
  std::vector<SymbolId> params, locals;
};
// Splits (a b / c d) into params and locals; a non-symbol fails with an Argument error naming
// "defun", "argument list must be symbols".
[[nodiscard]] kit::Result<LambdaList, LispError> parse_lambda_list(const Interp& interp, const Value& list);

// Structural equality; numbers compare as reals, within |fuzz| when given. Walks cdr chains and
// car nesting without recursion.
bool values_equal(const Value& a, const Value& b, std::optional<double> fuzz = std::nullopt);

// True when a and b are the very same function, selection set, file or caught error (a builtin:
// the same handler under the same name). Programs compare a stored function with the builtin
// itself, as in (= oper /), and expect T.
bool same_object(const Value& a, const Value& b);

}  // namespace wirra
