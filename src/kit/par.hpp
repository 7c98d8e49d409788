#pragma once
// Data-parallel loops and fork-join over a work-stealing pool (oneTBB, hidden in par.cpp).
//
//   for_each_index(n, f)     calls f(i) for every i in [0, n), in any order and on any worker
//   map_indexed<T>(n, f)     returns {f(0), ..., f(n-1)}: slot i holds f(i) whatever the schedule
//   join(a, b)               runs a() and b(), possibly in parallel; returns when both are done
//   with_thread_count(k, f)  runs f with the loops inside it limited to k workers (tests compare
//                            one worker against many)
// Every call waits in isolation: while it waits, its thread runs only tasks of this call, never
// an unrelated outer task that might take a lock the caller holds. Iteration i should write only
// its own slot and take no lock; f must not depend on the order of calls.

#include <kit/function_ref.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace kit::par {

namespace detail {
// Calls body(begin, end) over disjoint ranges that cover [0, n).
void for_each_range(std::size_t n, FunctionRef<void(std::size_t begin, std::size_t end)> body);
void join_calls(FunctionRef<void()> a, FunctionRef<void()> b);
}  // namespace detail

template <class F>
void for_each_index(std::size_t n, F&& f) {
  if (n == 0) return;
  detail::for_each_range(n, [&f](std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) f(i);
  });
}

template <class T, class F>
std::vector<T> map_indexed(std::size_t n, F&& f) {
  if constexpr (std::is_same_v<T, bool>) {
    // vector<bool> packs slots into shared words, so neighbouring writes would race.
    std::vector<std::uint8_t> bytes(n);
    for_each_index(n, [&f, &bytes](std::size_t i) { bytes[i] = static_cast<bool>(f(i)) ? 1 : 0; });
    return std::vector<bool>(bytes.begin(), bytes.end());
  } else if constexpr (std::is_default_constructible_v<T>) {
    std::vector<T> out(n);
    for_each_index(n, [&f, &out](std::size_t i) { out[i] = f(i); });
    return out;
  } else {
    std::vector<std::optional<T>> slots(n);
    for_each_index(n, [&f, &slots](std::size_t i) { slots[i].emplace(f(i)); });
    std::vector<T> out;
    out.reserve(n);
    for (std::optional<T>& slot : slots) out.push_back(std::move(*slot));
    return out;
  }
}

template <class A, class B>
void join(A&& a, B&& b) {
  detail::join_calls([&a] { a(); }, [&b] { b(); });
}

// Runs body with parallel work inside it limited to `threads` workers (at least 1).
void with_thread_count(std::size_t threads, FunctionRef<void()> body);

}  // namespace kit::par
