#pragma once
// Durations for logs and performance lines, on the steady clock (never jumps with wall time).

#include <chrono>

namespace kit {

class Stopwatch {
 public:
  using Clock = std::chrono::steady_clock;

  Stopwatch() : start_(Clock::now()) {}

  void restart() { start_ = Clock::now(); }
  Clock::duration elapsed() const { return Clock::now() - start_; }
  double elapsed_seconds() const { return std::chrono::duration<double>(elapsed()).count(); }
  double elapsed_ms() const { return std::chrono::duration<double, std::milli>(elapsed()).count(); }

 private:
  Clock::time_point start_;
};

}  // namespace kit
