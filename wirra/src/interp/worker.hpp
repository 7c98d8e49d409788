#pragma once
// The LISP worker: one thread ("wirra-worker", 64 MiB stack) that owns one interpreter and runs
// jobs on it in order. The big stack lets evaluation reach its nesting limit (1000) and report
// "recursion too deep" long before the thread's stack could run out.

#include <wirra/interp/interp.hpp>

#include <kit/channel.hpp>
#include <kit/thread.hpp>
#include <kit/unique_function.hpp>

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>

namespace wirra {

inline constexpr std::size_t kWorkerStackSize = 64 * 1024 * 1024;
inline constexpr std::string_view kWorkerName = "wirra-worker";

class LispWorker {
 public:
  using Job = kit::UniqueFunction<void(Interp&)>;

  // Starts the thread and creates its interpreter there. Error: the system refused the thread.
  [[nodiscard]] static kit::Result<std::unique_ptr<LispWorker>, std::string> start();
  // Closes the job channel and joins the thread after the queued jobs have run.
  ~LispWorker();
  LispWorker(const LispWorker&) = delete;
  LispWorker& operator=(const LispWorker&) = delete;

  // Queues a job; false when the worker has stopped.
  bool post(Job job);
  // Runs a job and waits for it (not to be called from the worker itself).
  void run(Job job);
  // The interpreter's cancel flag, for any thread: while set, loops stop with "Function
  // cancelled". The worker never clears it; whoever set it does.
  const std::shared_ptr<std::atomic<bool>>& cancel_flag() const { return cancel_; }

 private:
  struct PassKey {};

 public:
  explicit LispWorker(PassKey) {}

 private:
  std::shared_ptr<std::atomic<bool>> cancel_ = std::make_shared<std::atomic<bool>>(false);
  kit::Sender<Job> jobs_;
  kit::Thread thread_;
};

// Runs `body` on a fresh thread with the worker's stack and name and waits for it.
[[nodiscard]] kit::Result<void, std::string> run_on_lisp_stack(kit::UniqueFunction<void()> body);

}  // namespace wirra
