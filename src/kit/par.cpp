#include <kit/par.hpp>

#include <oneapi/tbb/blocked_range.h>
#include <oneapi/tbb/parallel_for.h>
#include <oneapi/tbb/task_arena.h>
#include <oneapi/tbb/task_group.h>

#include <algorithm>
#include <limits>

namespace kit::par {
namespace detail {

void for_each_range(std::size_t n, FunctionRef<void(std::size_t, std::size_t)> body) {
  if (n == 1) {
    body(0, 1);
    return;
  }
  tbb::this_task_arena::isolate([&] {
    tbb::parallel_for(tbb::blocked_range<std::size_t>(0, n),
                      [&](const tbb::blocked_range<std::size_t>& r) { body(r.begin(), r.end()); });
  });
}

void join_calls(FunctionRef<void()> a, FunctionRef<void()> b) {
  tbb::this_task_arena::isolate([&] {
    tbb::task_group group;
    group.run([&] { b(); });
    a();
    group.wait();
  });
}

}  // namespace detail

void with_thread_count(std::size_t threads, FunctionRef<void()> body) {
  const int limit = static_cast<int>(std::clamp<std::size_t>(threads, 1, std::numeric_limits<int>::max()));
  // One slot is kept for the calling thread, so an arena of 1 runs everything on it.
  tbb::task_arena arena(limit, /*reserved_for_masters=*/1);
  arena.execute([&] { body(); });
}

}  // namespace kit::par
