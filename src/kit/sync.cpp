#include <kit/sync.hpp>

#include <fmt/format.h>

#include <string>
#include <vector>

namespace kit {
namespace {

// Same condition as KIT_ASSERT, decided once here so that every caller's guards agree.
#if !defined(NDEBUG) || defined(KIT_ENABLE_ASSERT) || defined(_GLIBCXX_ASSERTIONS)
constexpr bool kTrackLocks = true;
#else
constexpr bool kTrackLocks = false;
#endif

struct HeldLock {
  const void* lock;
  std::source_location at;
};

// The locks this thread holds, in acquisition order; a handful at most.
thread_local std::vector<HeldLock> t_held_locks;

}  // namespace

bool lock_checks_enabled() noexcept { return kTrackLocks; }

namespace detail {

void note_acquire(const void* lock, std::string_view kind, std::source_location at) {
  if constexpr (!kTrackLocks) return;
  for (const HeldLock& held : t_held_locks) {
    if (held.lock != lock) continue;
    const std::string message = fmt::format(
        "{} taken again by the thread that holds it since {}:{}:{}; the lock is not re-entrant and "
        "this would deadlock",
        kind, held.at.file_name(), held.at.line(), held.at.column());
    check_failed("lock not already held by this thread", at.file_name(),
                 static_cast<int>(at.line()), message);
  }
  t_held_locks.push_back(HeldLock{lock, at});
}

void note_release(const void* lock) noexcept {
  if constexpr (!kTrackLocks) return;
  // Latest first: guards usually end in reverse order of acquisition.
  for (auto it = t_held_locks.rbegin(); it != t_held_locks.rend(); ++it) {
    if (it->lock == lock) {
      t_held_locks.erase(std::next(it).base());
      return;
    }
  }
}

}  // namespace detail
}  // namespace kit
