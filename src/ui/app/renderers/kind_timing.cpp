#include <orvo/ui/app/renderers/kind_timing.hpp>

#include <kit/env.hpp>

namespace orvo::ui::app::renderers {

namespace {

KindCounters& counters() {
  thread_local KindCounters c{};
  return c;
}

}  // namespace

bool kind_profile_enabled() { return kit::env::cached_is_exactly("ORVO_KIND_PROFILE", "1"); }

KindTimer start_kind_timer(std::size_t slot) {
  if (!kind_profile_enabled() || slot >= kKindSlots) return {};
  return KindTimer{std::pair{slot, std::chrono::steady_clock::now()}};
}

void stop_kind_timer(const KindTimer& timer) {
  if (!timer.running) return;
  add_kind_time(timer.running->first, std::chrono::steady_clock::now() - timer.running->second);
}

void add_kind_time(std::size_t slot, std::chrono::nanoseconds elapsed) {
  if (slot >= kKindSlots) return;
  const std::int64_t ns = elapsed.count() > 0 ? elapsed.count() : 0;
  const std::uint64_t secs = static_cast<std::uint64_t>(ns / 1'000'000'000);
  const std::uint64_t rest = static_cast<std::uint64_t>(ns % 1'000'000'000);
  counters()[slot] += secs * 1'000'000 + rest / 1'000;  // unsigned: wraps on overflow
}

KindCounters take_kind_counters() {
  const KindCounters copy = counters();
  counters().fill(0);
  return copy;
}

}  // namespace orvo::ui::app::renderers
