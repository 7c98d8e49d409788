#include <orvo/platform/app_mutex.hpp>

#include <kit/env.hpp>
#include <kit/log.hpp>

#include <cerrno>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvo::platform {
namespace {

constexpr std::string_view kLogTarget = "orvo::platform::app_mutex";
constexpr std::string_view kGlobalPrefix = "Global\\";

// O_NONBLOCK: a FIFO planted at the path in a shared /tmp must not hang start-up; it is then
// refused as not a regular file. On a regular file the flag changes nothing.
constexpr int kOpenFlags = O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK;

std::string lock_file_stem(std::string_view name) {
  std::string stem(name);
  for (char& c : stem) {
    if (c == '\\') c = '-';
  }
  return stem;
}

// Opens the lock file, creating it when absent. Returns the descriptor or -errno.
int open_lock_file(const std::filesystem::path& path) {
  int fd = ::open(path.c_str(), kOpenFlags);
  if (fd < 0 && errno == ENOENT) {
    // O_EXCL, not a plain O_CREAT: where fs.protected_regular is set, O_CREAT on another
    // user's file in sticky /tmp fails even though a plain open would work.
    fd = ::open(path.c_str(), kOpenFlags | O_CREAT | O_EXCL, 0644);
    if (fd >= 0) {
      (void)::fchmod(fd, 0644);  // the umask must not hide the file from other users' installers
    } else if (errno == EEXIST) {
      fd = ::open(path.c_str(), kOpenFlags);  // lost a creation race: the file is there now
    }
  }
  if (fd < 0) return -errno;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return -EINVAL;
  }
  return fd;
}

}  // namespace

std::filesystem::path mutex_lock_path(std::string_view name) {
  const std::string stem = lock_file_stem(name);
  if (name.starts_with(kGlobalPrefix)) return std::filesystem::path("/tmp") / (stem + ".lock");
  if (auto runtime = kit::env::get("XDG_RUNTIME_DIR"); runtime && !runtime->empty()) {
    std::error_code ec;
    if (std::filesystem::is_directory(*runtime, ec)) return std::filesystem::path(*runtime) / (stem + ".lock");
  }
  return std::filesystem::path("/tmp") / (stem + "-" + std::to_string(::getuid()) + ".lock");
}

kit::Result<HeldMutex, kit::IoError> publish_mutex(std::string_view name) {
  auto path = mutex_lock_path(name);
  const int fd = open_lock_file(path);
  if (fd < 0) return kit::Err(kit::IoError{kit::IoOp::Open, path, -fd});
  // Shared: a second instance takes it too, as opening an existing named mutex succeeds.
  if (::flock(fd, LOCK_SH | LOCK_NB) != 0) {
    const int e = errno;
    ::close(fd);
    return kit::Err(kit::IoError{kit::IoOp::Open, path, e});
  }
  return HeldMutex{std::string(name), std::move(path), fd};
}

std::vector<HeldMutex> publish_running_app_mutexes() {
  std::vector<HeldMutex> held;
  for (const std::string_view name : {kGlobalRunningMutex, kSessionRunningMutex}) {
    auto published = publish_mutex(name);
    if (published) {
      held.push_back(std::move(*published));
      continue;
    }
    KIT_LOG_WARN(kLogTarget, "could not publish the running-app mutex `{}` (installer may not see that Talvern is open)",
                 name);
    KIT_LOG_DEBUG(kLogTarget, "{}", published.error().to_string());
  }
  return held;
}

bool is_running(std::string_view name) {
  const auto path = mutex_lock_path(name);
  const int fd = ::open(path.c_str(), kOpenFlags);
  if (fd < 0) return false;
  const bool held_elsewhere = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  ::close(fd);  // also drops our lock when we got it
  return held_elsewhere;
}

}  // namespace orvo::platform
