#pragma once
// One piece of a threaded read: started on a scoped thread, or run on the calling thread when
// no thread can be started, so a refused thread never loses its piece. join() gives the body's
// result; an escaped exception becomes ParseError (line 0) with the given message.
#include <tarsk/reader/error.hpp>

#include <kit/thread.hpp>

#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace tarsk::detail {

template <class T>
class WorkerTask {
 public:
  template <class F>
  WorkerTask(F body, std::string panic_message) : panic_message_(std::move(panic_message)) {
    auto shared = std::make_shared<F>(std::move(body));
    auto spawned = kit::spawn_scoped<DxfResult<T>>(kit::ThreadOptions{}, [shared] { return (*shared)(); });
    if (spawned) {
      handle_.emplace(std::move(*spawned));
    } else {
      ready_.emplace((*shared)());
    }
  }

  [[nodiscard]] DxfResult<T> join() {
    if (ready_) return std::move(*ready_);
    auto joined = handle_->join();
    if (!joined) return kit::Err(DxfError::parse(0, panic_message_));
    return std::move(*joined);
  }

 private:
  std::string panic_message_;
  std::optional<kit::JoinHandle<DxfResult<T>>> handle_;
  std::optional<DxfResult<T>> ready_;
};

}  // namespace tarsk::detail
