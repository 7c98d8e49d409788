#pragma once
// Locks that own their data, and a movable atomic.
//
// kit::Mutex<T>   lock() -> Guard<T>; the T lives inside the lock and is reached only through a guard.
// kit::RwLock<T>  read() -> ReadGuard<T> (const T), write() -> WriteGuard<T>, try_read(), try_write();
//                 over std::shared_mutex.
// Guards are movable RAII owners of the lock. unlock() releases early and relock() takes the lock
// again; kit::Unlocked does both around a scope. Touching the data through an unlocked guard is a
// caller bug (KIT_ASSERT).
//
// The locks are not re-entrant: a thread that takes a lock it already holds (in any mode) would
// deadlock. Where assertions are active, each thread records the locks it holds, and a second
// acquisition aborts with both source locations instead. Locks never poison: a guard released by
// unwinding leaves the data as it was.

#include <kit/assert.hpp>

#include <atomic>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <source_location>
#include <string_view>
#include <type_traits>
#include <utility>

namespace kit {

// True when this build records held locks and aborts on re-entry.
bool lock_checks_enabled() noexcept;

namespace detail {
// Record that this thread is about to take `lock`; aborts if it already holds it.
void note_acquire(const void* lock, std::string_view kind, std::source_location at);
// Forget that this thread holds `lock` (after unlocking, or a failed try).
void note_release(const void* lock) noexcept;

template <class T> struct MutexAccess;
template <class T> struct RwWriteAccess;
template <class T> struct RwReadAccess;

// One guard type for every lock and mode; Access supplies the lock type, the raw lock calls and
// the view of the data.
template <class Access>
class BasicGuard {
 public:
  using Lock = typename Access::Lock;
  using Value = typename Access::Value;

  // Blocks until the lock is held.
  explicit BasicGuard(Lock& lock, std::source_location at = std::source_location::current())
      : lock_(&lock) {
    acquire(at);
  }

  // Returns the held guard, or none when another thread holds the lock.
  static std::optional<BasicGuard> try_acquire(Lock& lock, std::source_location at) {
    note_acquire(&lock, Access::kName, at);
    if (!Access::try_lock(lock)) {
      note_release(&lock);
      return std::nullopt;
    }
    return BasicGuard(Adopt{}, lock);
  }

  BasicGuard(BasicGuard&& other) noexcept
      : lock_(std::exchange(other.lock_, nullptr)), locked_(std::exchange(other.locked_, false)) {}
  BasicGuard& operator=(BasicGuard&& other) noexcept {
    if (this != &other) {
      release();
      lock_ = std::exchange(other.lock_, nullptr);
      locked_ = std::exchange(other.locked_, false);
    }
    return *this;
  }
  BasicGuard(const BasicGuard&) = delete;
  BasicGuard& operator=(const BasicGuard&) = delete;
  ~BasicGuard() { release(); }

  Value* operator->() const {
    KIT_ASSERT(locked_);
    return &Access::value(*lock_);
  }
  Value& operator*() const {
    KIT_ASSERT(locked_);
    return Access::value(*lock_);
  }

  bool owns_lock() const noexcept { return locked_; }

  // Releases the lock early; the guard may relock() later. Precondition: owns_lock().
  void unlock() {
    KIT_CHECK_MSG(locked_, "unlock() on a guard that does not hold its lock");
    release();
  }

  // Takes the lock again after unlock(), blocking until it is free. Anything read before the
  // unlock may have changed. Precondition: a guard of a lock that it does not hold now.
  void relock(std::source_location at = std::source_location::current()) {
    KIT_CHECK_MSG(lock_ != nullptr && !locked_, "relock() on a guard that holds its lock or none");
    acquire(at);
  }

 private:
  struct Adopt {};
  BasicGuard(Adopt, Lock& lock) noexcept : lock_(&lock), locked_(true) {}

  void acquire(std::source_location at) {
    note_acquire(lock_, Access::kName, at);
    Access::lock(*lock_);
    locked_ = true;
  }

  void release() noexcept {
    if (!locked_) return;
    Access::unlock(*lock_);
    note_release(lock_);
    locked_ = false;
  }

  Lock* lock_;
  bool locked_ = false;
};
}  // namespace detail

template <class T> using Guard = detail::BasicGuard<detail::MutexAccess<T>>;
template <class T> using WriteGuard = detail::BasicGuard<detail::RwWriteAccess<T>>;
template <class T> using ReadGuard = detail::BasicGuard<detail::RwReadAccess<T>>;

template <class T>
class Mutex {
 public:
  Mutex() = default;
  explicit Mutex(T value) : value_(std::move(value)) {}
  template <class... A>
  explicit Mutex(std::in_place_t, A&&... args) : value_(std::forward<A>(args)...) {}
  Mutex(const Mutex&) = delete;
  Mutex& operator=(const Mutex&) = delete;

  [[nodiscard]] Guard<T> lock(std::source_location at = std::source_location::current()) {
    return Guard<T>(*this, at);
  }
  [[nodiscard]] std::optional<Guard<T>> try_lock(
      std::source_location at = std::source_location::current()) {
    return Guard<T>::try_acquire(*this, at);
  }

 private:
  friend struct detail::MutexAccess<T>;
  std::mutex mutex_;
  T value_{};
};

template <class T>
class RwLock {
 public:
  RwLock() = default;
  explicit RwLock(T value) : value_(std::move(value)) {}
  template <class... A>
  explicit RwLock(std::in_place_t, A&&... args) : value_(std::forward<A>(args)...) {}
  RwLock(const RwLock&) = delete;
  RwLock& operator=(const RwLock&) = delete;

  [[nodiscard]] ReadGuard<T> read(std::source_location at = std::source_location::current()) const {
    return ReadGuard<T>(*this, at);
  }
  [[nodiscard]] WriteGuard<T> write(std::source_location at = std::source_location::current()) {
    return WriteGuard<T>(*this, at);
  }
  // None when a writer (for try_read) or anyone (for try_write) holds the lock.
  [[nodiscard]] std::optional<ReadGuard<T>> try_read(
      std::source_location at = std::source_location::current()) const {
    return ReadGuard<T>::try_acquire(*this, at);
  }
  [[nodiscard]] std::optional<WriteGuard<T>> try_write(
      std::source_location at = std::source_location::current()) {
    return WriteGuard<T>::try_acquire(*this, at);
  }

 private:
  friend struct detail::RwWriteAccess<T>;
  friend struct detail::RwReadAccess<T>;
  mutable std::shared_mutex mutex_;
  T value_{};
};

// Releases a guard for the life of this object and takes the lock again when it ends:
//   { kit::Unlocked unlocked(docs); run_dialog(); }   // docs is held again here
template <class Guard>
class [[nodiscard]] Unlocked {
 public:
  explicit Unlocked(Guard& guard, std::source_location at = std::source_location::current())
      : guard_(guard), at_(at) {
    guard_.unlock();
  }
  Unlocked(const Unlocked&) = delete;
  Unlocked& operator=(const Unlocked&) = delete;
  ~Unlocked() { guard_.relock(at_); }

 private:
  Guard& guard_;
  std::source_location at_;
};

// A std::atomic that can be copied and moved (by loading the value), so that a struct holding
// a counter keeps its copy and move operations. A copy is a snapshot, not a shared counter.
template <class T>
class MovableAtomic : public std::atomic<T> {
 public:
  constexpr MovableAtomic() noexcept : std::atomic<T>(T{}) {}
  constexpr MovableAtomic(T value) noexcept : std::atomic<T>(value) {}  // NOLINT: like std::atomic
  MovableAtomic(const MovableAtomic& other) noexcept : std::atomic<T>(other.load()) {}
  MovableAtomic& operator=(const MovableAtomic& other) noexcept {
    this->store(other.load());
    return *this;
  }
  using std::atomic<T>::operator=;
};

namespace detail {
template <class T>
struct MutexAccess {
  using Lock = Mutex<T>;
  using Value = T;
  static constexpr std::string_view kName = "kit::Mutex";
  static void lock(Lock& l) { l.mutex_.lock(); }
  static bool try_lock(Lock& l) { return l.mutex_.try_lock(); }
  static void unlock(Lock& l) noexcept { l.mutex_.unlock(); }
  static T& value(Lock& l) noexcept { return l.value_; }
};
template <class T>
struct RwWriteAccess {
  using Lock = RwLock<T>;
  using Value = T;
  static constexpr std::string_view kName = "kit::RwLock (write)";
  static void lock(Lock& l) { l.mutex_.lock(); }
  static bool try_lock(Lock& l) { return l.mutex_.try_lock(); }
  static void unlock(Lock& l) noexcept { l.mutex_.unlock(); }
  static T& value(Lock& l) noexcept { return l.value_; }
};
template <class T>
struct RwReadAccess {
  using Lock = const RwLock<T>;
  using Value = const T;
  static constexpr std::string_view kName = "kit::RwLock (read)";
  static void lock(Lock& l) { l.mutex_.lock_shared(); }
  static bool try_lock(Lock& l) { return l.mutex_.try_lock_shared(); }
  static void unlock(Lock& l) noexcept { l.mutex_.unlock_shared(); }
  static const T& value(Lock& l) noexcept { return l.value_; }
};
}  // namespace detail

}  // namespace kit
