#include <kit/thread.hpp>

#include <fmt/format.h>

#include <cxxabi.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdio>
#include <exception>
#include <new>
#include <string_view>
#include <system_error>

namespace kit {
namespace {

// The kernel keeps at most 15 bytes of a thread name (plus the terminator).
constexpr std::size_t kMaxOsNameBytes = 15;

struct StartPayload {
  std::string name;
  UniqueFunction<void()> body;
};

thread_local std::string t_thread_name;

// 0 until mark_main_thread(); the identity is process-wide by nature.
std::atomic<pid_t> g_main_tid{0};

pid_t this_tid() {
  thread_local const pid_t tid = gettid();
  return tid;
}

std::string error_text(int err) { return std::system_category().message(err); }

// Cuts a name to the kernel's limit without splitting a UTF-8 sequence.
std::string os_thread_name(std::string_view name) {
  name = name.substr(0, name.find('\0'));
  if (name.size() <= kMaxOsNameBytes) return std::string(name);
  std::size_t cut = kMaxOsNameBytes;
  while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
  return std::string(name.substr(0, cut));
}

std::size_t usable_stack_size(std::size_t requested) {
  const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  const std::size_t size = std::max<std::size_t>(requested, PTHREAD_STACK_MIN);
  return (size + page - 1) / page * page;
}

void* thread_entry(void* raw) {
  std::unique_ptr<StartPayload> payload(static_cast<StartPayload*>(raw));
  if (!payload->name.empty()) {
    // Best effort: a name is a debugging aid, never a reason to fail the thread.
    (void)pthread_setname_np(pthread_self(), os_thread_name(payload->name).c_str());
    t_thread_name = payload->name;
  }
  if (std::optional<std::string> panic = detail::catch_panic(payload->body)) {
    // Straight to stderr, like a crash report: the thread has no caller to hand this to.
    fmt::print(stderr, "thread '{}' panicked: {}\n", payload->name, *panic);
    std::fflush(stderr);
  }
  return nullptr;
}

// pthread_attr_t with its destroy tied to scope.
struct ThreadAttr {
  pthread_attr_t attr;
  int init_error = pthread_attr_init(&attr);
  ThreadAttr() = default;
  ThreadAttr(const ThreadAttr&) = delete;
  ThreadAttr& operator=(const ThreadAttr&) = delete;
  ~ThreadAttr() {
    if (init_error == 0) pthread_attr_destroy(&attr);
  }
};

}  // namespace

Thread::Thread(Thread&& other) noexcept
    : handle_(other.handle_), joinable_(std::exchange(other.joinable_, false)) {}

Thread& Thread::operator=(Thread&& other) noexcept {
  if (this != &other) {
    if (joinable_) join();
    handle_ = other.handle_;
    joinable_ = std::exchange(other.joinable_, false);
  }
  return *this;
}

Thread::~Thread() {
  if (joinable_) join();
}

void Thread::join() {
  KIT_CHECK_MSG(joinable_, "join() on a thread that is not joinable");
  KIT_CHECK_MSG(!pthread_equal(handle_, pthread_self()), "a thread cannot join itself");
  const int err = pthread_join(handle_, nullptr);
  KIT_CHECK_MSG(err == 0, error_text(err));
  joinable_ = false;
}

void Thread::detach() {
  KIT_CHECK_MSG(joinable_, "detach() on a thread that is not joinable");
  const int err = pthread_detach(handle_);
  KIT_CHECK_MSG(err == 0, error_text(err));
  joinable_ = false;
}

Result<Thread, std::string> spawn(ThreadOptions options, UniqueFunction<void()> body) {
  const std::string label = options.name.empty() ? std::string("unnamed") : options.name;
  ThreadAttr attr;
  if (attr.init_error != 0) {
    return Err(fmt::format("cannot spawn thread '{}': {}", label, error_text(attr.init_error)));
  }
  if (options.stack_size != 0) {
    const std::size_t size = usable_stack_size(options.stack_size);
    if (const int err = pthread_attr_setstacksize(&attr.attr, size); err != 0) {
      return Err(fmt::format("cannot spawn thread '{}' with a {} byte stack: {}", label, size,
                             error_text(err)));
    }
  }
  auto payload = std::make_unique<StartPayload>(StartPayload{std::move(options.name), std::move(body)});
  pthread_t handle{};
  if (const int err = pthread_create(&handle, &attr.attr, &thread_entry, payload.get()); err != 0) {
    return Err(fmt::format("cannot spawn thread '{}': {}", label, error_text(err)));
  }
  (void)payload.release();  // thread_entry owns it now
  return Thread(handle);
}

namespace detail {

std::optional<std::string> catch_panic(FunctionRef<void()> body) {
  try {
    body();
    return std::nullopt;
  } catch (const abi::__forced_unwind&) {
    throw;  // pthread_exit / cancellation must finish unwinding
  } catch (const std::bad_alloc&) {
    throw;  // running out of memory ends the process
  } catch (const std::exception& e) {
    return std::string(e.what());
  } catch (...) {
    return std::string("unknown exception");
  }
}

}  // namespace detail

void mark_main_thread() {
  pid_t unmarked = 0;
  g_main_tid.compare_exchange_strong(unmarked, this_tid());
}

bool is_main_thread() {
  const pid_t marked = g_main_tid.load(std::memory_order_acquire);
  // Linux gives the process's initial thread the process id as its thread id.
  return this_tid() == (marked != 0 ? marked : getpid());
}

std::string current_thread_name() {
  if (!t_thread_name.empty()) return t_thread_name;
  if (is_main_thread()) return "main";
  return {};
}

}  // namespace kit
