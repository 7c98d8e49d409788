#pragma once
// The running-application lock: Linux's stand-in for the named mutexes an installer checks to
// see whether the program is open. Each name maps to a lock file that the program holds a
// shared flock on for its whole life; an installer (or a test) sees "running" when an
// exclusive flock on the same file fails.
//
//   "Global\Talvern_Running" -> /tmp/Global-Talvern_Running.lock (every user sees it)
//   "Talvern_Running"        -> $XDG_RUNTIME_DIR/Talvern_Running.lock, or
//                               /tmp/Talvern_Running-<uid>.lock without a runtime folder

#include <kit/fs.hpp>
#include <kit/result.hpp>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace orvo::platform {

inline constexpr std::string_view kGlobalRunningMutex = "Global\\Talvern_Running";
inline constexpr std::string_view kSessionRunningMutex = "Talvern_Running";

// The lock file of a mutex name: "\" becomes "-" and ".lock" is appended; a "Global\" name lives
// in /tmp, any other in the session's runtime folder (see above).
std::filesystem::path mutex_lock_path(std::string_view name);

// A published mutex. The descriptor is deliberately never closed: the lock must last as long as
// the process, and the file is never deleted.
struct HeldMutex {
  std::string name;
  std::filesystem::path path;
  int fd = -1;
};

// Opens (creating with mode 0644 when absent, never following a symbolic link) and takes a shared
// lock on the mutex's file. A second instance succeeds as well. Errors: the failing open or
// lock, with its errno (a lock file that is not a regular file gives EINVAL).
[[nodiscard]] kit::Result<HeldMutex, kit::IoError> publish_mutex(std::string_view name);

// Publishes "Global\Talvern_Running" and "Talvern_Running" and returns those that were held.
// Each failure only logs a warning naming the mutex.
std::vector<HeldMutex> publish_running_app_mutexes();

// True when some process holds the mutex (an exclusive non-blocking lock on its file fails).
// Never creates the file.
bool is_running(std::string_view name);

}  // namespace orvo::platform
