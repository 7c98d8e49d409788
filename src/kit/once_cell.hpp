#pragma once
// kit::OnceCell<T>: a value set at most once, then read without locking from any thread.
//   get()               the value, or null while unset
//   get_or_init(f)      the value, running f to make it if unset; concurrent callers wait for the
//                       one running f, so f runs once
//   set(v)              stores v if unset; false (and v is dropped) when a value is already there
// An initialiser that reaches get_or_init or set of its own cell would deadlock; that is a
// caller bug and aborts.

#include <kit/assert.hpp>
#include <kit/function_ref.hpp>

#include <atomic>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace kit {

template <class T>
class OnceCell {
 public:
  OnceCell() = default;
  OnceCell(const OnceCell&) = delete;
  OnceCell& operator=(const OnceCell&) = delete;

  const T* get() const noexcept {
    return ready_.load(std::memory_order_acquire) ? &*value_ : nullptr;
  }

  const T& get_or_init(FunctionRef<T()> init) {
    if (const T* value = get()) return *value;
    InitLock lock(*this);
    if (!ready_.load(std::memory_order_relaxed)) publish(init());
    return *value_;
  }

  bool set(T value) {
    if (get() != nullptr) return false;
    InitLock lock(*this);
    if (ready_.load(std::memory_order_relaxed)) return false;
    publish(std::move(value));
    return true;
  }

 private:
  // The init lock, remembering its holder so that a re-entering initialiser aborts instead of
  // deadlocking.
  class InitLock {
   public:
    explicit InitLock(OnceCell& cell) : cell_(cell) {
      KIT_CHECK_MSG(cell_.initialiser_.load(std::memory_order_relaxed) != std::this_thread::get_id(),
                    "kit::OnceCell initialiser reached its own cell again");
      cell_.init_mutex_.lock();
      cell_.initialiser_.store(std::this_thread::get_id(), std::memory_order_relaxed);
    }
    InitLock(const InitLock&) = delete;
    InitLock& operator=(const InitLock&) = delete;
    ~InitLock() {
      cell_.initialiser_.store(std::thread::id{}, std::memory_order_relaxed);
      cell_.init_mutex_.unlock();
    }

   private:
    OnceCell& cell_;
  };

  void publish(T value) {
    value_.emplace(std::move(value));
    ready_.store(true, std::memory_order_release);
  }

  std::mutex init_mutex_;
  std::atomic<std::thread::id> initialiser_{};
  std::atomic<bool> ready_{false};
  std::optional<T> value_;
};

}  // namespace kit
