#pragma once
// The application's LISP worker: one thread ("wirra-worker", 64 MiB stack) that owns the process's
// only interpreter and serves jobs in order. For each job it makes an OrvoBridge over the active
// drawing the interpreter's host, evaluates, and sends one Finished event. The bridge holds the
// exclusive lock of the open documents only while a host operation runs, so the main thread never
// waits on a long evaluation: it polls `events` with try_recv, answers input requests through
// `answers`, and cancels a running program by setting the cancel flag (Escape).

#include <orvo/core/document/open_documents.hpp>
#include <orvo/core/lisp/lisp_messages.hpp>

#include <kit/channel.hpp>
#include <kit/thread.hpp>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace wirra::dcl {
struct DclState;
}

namespace orvo::core::lisp {

class LispWorker {
 public:
  // Starts the thread. `dcl` is the dialog state the dialog renderer shares (none: a private one).
  // Error: the system refused the thread.
  [[nodiscard]] static kit::Result<std::unique_ptr<LispWorker>, std::string> start(
      document::SharedDocuments documents, std::shared_ptr<kit::Mutex<wirra::dcl::DclState>> dcl = nullptr);
  // Closes the job channel; the thread ends after the queued jobs. Waits for it.
  ~LispWorker();
  LispWorker(const LispWorker&) = delete;
  LispWorker& operator=(const LispWorker&) = delete;

  // Queues a job; false when the worker has stopped.
  bool post(LispJob job) {
    posted_->fetch_add(1, std::memory_order_acq_rel);
    return jobs_.send(std::move(job));
  }
  // Input requests, undo/redo requests and the Finished events, in order. Poll with try_recv.
  kit::Receiver<LispEvent>& events() { return events_; }
  // The answer to the oldest unanswered input or undo/redo request.
  bool answer(LispAnswer text) { return answers_.send(std::move(text)); }
  // Escape: the running program stops with "Function cancelled" at its next loop step or call.
  // It reaches every job posted so far, also one the worker has not started yet; jobs posted
  // afterwards run normally.
  void cancel() {
    cancel_upto_->store(posted_->load(std::memory_order_acquire), std::memory_order_release);
    cancel_->store(true, std::memory_order_release);
  }

 private:
  struct PassKey {};

 public:
  explicit LispWorker(PassKey) {}

 private:
  std::shared_ptr<std::atomic<bool>> cancel_ = std::make_shared<std::atomic<bool>>(false);
  std::shared_ptr<std::atomic<std::uint64_t>> posted_ = std::make_shared<std::atomic<std::uint64_t>>(0);
  std::shared_ptr<std::atomic<std::uint64_t>> cancel_upto_ = std::make_shared<std::atomic<std::uint64_t>>(0);
  kit::Sender<LispJob> jobs_;
  kit::Receiver<LispEvent> events_;
  kit::Sender<LispAnswer> answers_;
  kit::Thread thread_;
};

// The failure text of an internal fault during a job.
inline constexpr std::string_view kPanicMessage = "LISP evaluation panicked (internal error); interpreter reset";

}  // namespace orvo::core::lisp
