#pragma once
// Per-kind paint timing: the screen painters add the time of their expensive steps to a small
// per-thread table of 32 totals (microseconds), read and zeroed by the performance reports.
// Timing is off unless ORVO_KIND_PROFILE is exactly "1" when first consulted.

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>

namespace orvo::ui::app::renderers {

inline constexpr std::size_t kKindSlots = 32;
using KindCounters = std::array<std::uint64_t, kKindSlots>;

// Slots of the entity walks.
enum class KindSlot : std::uint8_t { Hatch = 0, Line = 1, Text = 2, Block = 3, Dimension = 4, Other = 5 };

bool kind_profile_enabled();

struct KindTimer {
  std::optional<std::pair<std::size_t, std::chrono::steady_clock::time_point>> running;
};

KindTimer start_kind_timer(std::size_t slot);
void stop_kind_timer(const KindTimer& timer);
// Adds an elapsed time to a slot; a negative time counts as 0.
void add_kind_time(std::size_t slot, std::chrono::nanoseconds elapsed);

// This thread's totals, copied and set to zero in one step.
KindCounters take_kind_counters();

}  // namespace orvo::ui::app::renderers
