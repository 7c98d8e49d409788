#pragma once
// Numeric conversions and arithmetic without undefined behaviour.
//
// saturating_cast<I>(x): float or integer to integer, clamped to I's range. A float is truncated
//   toward zero first; NaN gives 0. A plain static_cast of an out-of-range double is undefined.
// wrapping_add/sub/mul: two's-complement wrap-around for any integer type (signed arithmetic is
//   done in the unsigned type, where overflow is defined).
// checked_add/sub/mul: the exact result, or std::nullopt when it does not fit in T.

#include <concepts>
#include <limits>
#include <optional>
#include <type_traits>
#include <utility>

namespace kit {

template <class T>
concept Integer = std::integral<T> && !std::same_as<T, bool>;

// Float to integer: truncates toward zero, clamps to I's range, NaN -> 0.
template <Integer I, std::floating_point F>
[[nodiscard]] constexpr I saturating_cast(F x) noexcept {
  if (x != x) return I{0};  // NaN
  // The bounds of every integer type up to 64 bits are powers of two (or one less), so
  // comparing against the bound converted to F decides exactly: max() converts to 2^bits, which
  // is out of range, and min() converts exactly.
  constexpr F upper = static_cast<F>(std::numeric_limits<I>::max());
  constexpr F lower = static_cast<F>(std::numeric_limits<I>::min());
  if (x >= upper) return std::numeric_limits<I>::max();
  if (x <= lower) return std::numeric_limits<I>::min();
  return static_cast<I>(x);
}

// Integer to integer: clamps to To's range.
template <Integer To, Integer From>
[[nodiscard]] constexpr To saturating_cast(From x) noexcept {
  if (std::cmp_less(x, std::numeric_limits<To>::min())) return std::numeric_limits<To>::min();
  if (std::cmp_greater(x, std::numeric_limits<To>::max())) return std::numeric_limits<To>::max();
  return static_cast<To>(x);
}

namespace detail {
// The unsigned type in which T's arithmetic wraps; at least unsigned int, so that small types
// do not promote back to (signed) int before the operation.
template <Integer T>
using WrapType = std::common_type_t<unsigned int, std::make_unsigned_t<T>>;
}  // namespace detail

template <Integer T>
[[nodiscard]] constexpr T wrapping_add(T a, T b) noexcept {
  using U = detail::WrapType<T>;
  return static_cast<T>(static_cast<U>(static_cast<U>(a) + static_cast<U>(b)));
}

template <Integer T>
[[nodiscard]] constexpr T wrapping_sub(T a, T b) noexcept {
  using U = detail::WrapType<T>;
  return static_cast<T>(static_cast<U>(static_cast<U>(a) - static_cast<U>(b)));
}

template <Integer T>
[[nodiscard]] constexpr T wrapping_mul(T a, T b) noexcept {
  using U = detail::WrapType<T>;
  return static_cast<T>(static_cast<U>(static_cast<U>(a) * static_cast<U>(b)));
}

template <Integer T>
[[nodiscard]] constexpr std::optional<T> checked_add(T a, T b) noexcept {
  T out{};
  if (__builtin_add_overflow(a, b, &out)) return std::nullopt;
  return out;
}

template <Integer T>
[[nodiscard]] constexpr std::optional<T> checked_sub(T a, T b) noexcept {
  T out{};
  if (__builtin_sub_overflow(a, b, &out)) return std::nullopt;
  return out;
}

template <Integer T>
[[nodiscard]] constexpr std::optional<T> checked_mul(T a, T b) noexcept {
  T out{};
  if (__builtin_mul_overflow(a, b, &out)) return std::nullopt;
  return out;
}

}  // namespace kit
