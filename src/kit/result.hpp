#pragma once
// Errors as values. kit::Result<T, E> is tl::expected; KIT_TRY and KIT_TRY_ASSIGN stand in for
// early return on error. Mark every function returning a Result [[nodiscard]].

#include <tl/expected.hpp>

#include <utility>

namespace kit {

template <class T, class E>
using Result = tl::expected<T, E>;

template <class E>
auto Err(E&& e) {
  return tl::make_unexpected(std::forward<E>(e));
}

}  // namespace kit

#define KIT_CONCAT_IMPL(a, b) a##b
#define KIT_CONCAT(a, b) KIT_CONCAT_IMPL(a, b)

// KIT_TRY(expr): expr is a Result<void or T, E>; on error, returns its error from the enclosing
// function (whose Result must have the same error type).
#define KIT_TRY(expr)                                                      \
  do {                                                                     \
    auto&& kit_try_result_ = (expr);                                       \
    if (!kit_try_result_) return tl::make_unexpected(std::move(kit_try_result_).error()); \
  } while (false)

// KIT_TRY_ASSIGN(decl, expr): declares decl = the value of expr, or returns its error.
#define KIT_TRY_ASSIGN(decl, expr) KIT_TRY_ASSIGN_IMPL(KIT_CONCAT(kit_try_tmp_, __LINE__), decl, expr)
#define KIT_TRY_ASSIGN_IMPL(tmp, decl, expr)                             \
  auto tmp = (expr);                                                     \
  if (!tmp) return tl::make_unexpected(std::move(tmp).error());          \
  decl = std::move(tmp).value()
