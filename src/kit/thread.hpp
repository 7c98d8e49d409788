#pragma once
// Named threads with a chosen stack size (pthreads underneath).
//
//   spawn(options, body)          -> Thread: joins in its destructor unless detach()ed.
//   spawn_scoped<T>(options, body) -> JoinHandle<T>: join() gives the body's value, or Panicked
//                                     when an exception escaped the body.
// Errors: spawning fails with a message when the system refuses the thread (resources, a stack
// size it rejects). A thread's name is cut to 15 bytes (the kernel's limit) at a character
// boundary; the stack size is raised to the system minimum and rounded up to whole pages.
// An exception escaping a spawn() body is caught at the thread's entry and reported on standard
// error; std::bad_alloc is let through, so running out of memory still ends the process.

#include <kit/assert.hpp>
#include <kit/function_ref.hpp>
#include <kit/result.hpp>
#include <kit/unique_function.hpp>

#include <pthread.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

namespace kit {

struct ThreadOptions {
  std::string name;            // empty: the thread keeps the name it inherits
  std::size_t stack_size = 0;  // bytes; 0 = the platform default
};

// An exception escaped a scoped thread's body.
struct Panicked {
  std::string message;  // what() of the exception, or "unknown exception"
};

class Thread {
 public:
  Thread() noexcept = default;
  Thread(Thread&& other) noexcept;
  Thread& operator=(Thread&& other) noexcept;  // joins the thread this one held
  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;
  ~Thread();  // joins unless detached

  bool joinable() const noexcept { return joinable_; }
  // Waits for the thread to end. Precondition: joinable(), and not called from the thread itself.
  void join();
  // Lets the thread run on its own; its resources are freed when it ends. Precondition: joinable().
  void detach();

 private:
  friend Result<Thread, std::string> spawn(ThreadOptions options, UniqueFunction<void()> body);
  explicit Thread(pthread_t handle) noexcept : handle_(handle), joinable_(true) {}

  pthread_t handle_{};
  bool joinable_ = false;
};

// Starts `body` on a new thread. Error: the system's reason, when the thread could not start.
[[nodiscard]] Result<Thread, std::string> spawn(ThreadOptions options, UniqueFunction<void()> body);

namespace detail {
// Runs body; returns the message of an exception that escaped it, none when it returned.
// std::bad_alloc and thread-cancellation unwinding pass through.
std::optional<std::string> catch_panic(FunctionRef<void()> body);
}  // namespace detail

template <class T>
class JoinHandle {
 public:
  JoinHandle() = default;
  JoinHandle(JoinHandle&&) noexcept = default;
  JoinHandle& operator=(JoinHandle&& other) noexcept {
    // The old thread writes into the old slot: join it before that slot goes.
    thread_ = std::move(other.thread_);
    slot_ = std::move(other.slot_);
    return *this;
  }
  ~JoinHandle() = default;  // thread_ (declared last) joins before slot_ is freed

  bool joinable() const noexcept { return thread_.joinable(); }

  // Waits for the body; its value, or Panicked. Precondition: joinable().
  [[nodiscard]] Result<T, Panicked> join() {
    thread_.join();
    KIT_CHECK(slot_ && slot_->result.has_value());
    return std::move(*slot_->result);
  }

 private:
  template <class U>
  friend Result<JoinHandle<U>, std::string> spawn_scoped(ThreadOptions options,
                                                         UniqueFunction<U()> body);
  struct Slot {
    std::optional<Result<T, Panicked>> result;
  };

  std::unique_ptr<Slot> slot_;
  Thread thread_;
};

// Starts `body` on a new thread whose result (or escaped exception) join() hands back.
template <class T>
[[nodiscard]] Result<JoinHandle<T>, std::string> spawn_scoped(ThreadOptions options,
                                                              UniqueFunction<T()> body) {
  JoinHandle<T> handle;
  handle.slot_ = std::make_unique<typename JoinHandle<T>::Slot>();
  auto* slot = handle.slot_.get();
  auto run = [slot, body = std::move(body)]() mutable {
    std::optional<std::string> panic = detail::catch_panic([&] {
      if constexpr (std::is_void_v<T>) {
        body();
        slot->result.emplace();
      } else {
        slot->result.emplace(body());
      }
    });
    if (panic) slot->result.emplace(Err(Panicked{std::move(*panic)}));
  };
  KIT_TRY_ASSIGN(handle.thread_, spawn(std::move(options), std::move(run)));
  return handle;
}

// Marks the calling thread as the main thread; only the first call counts.
void mark_main_thread();
// True on the thread marked by mark_main_thread(), or, before any mark, on the process's
// initial thread.
bool is_main_thread();
// The name this thread was spawned with (uncut), "main" on the main thread, else empty.
std::string current_thread_name();

}  // namespace kit
