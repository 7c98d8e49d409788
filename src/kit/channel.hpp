#pragma once
// kit::channel<T>(): an unbounded FIFO between threads.
//
//   auto [tx, rx] = kit::channel<LoadResult>();
//   Sender<T>    copyable; send(T) -> false when the receiver is gone (the value is dropped).
//   Receiver<T>  move-only; recv() blocks for the next value, none once every sender is gone and
//                the queue is drained; try_recv() never blocks; recv_for(d) waits at most d.
// Dropping the last Sender disconnects the channel: values already sent are still delivered, then
// the receiver sees Disconnected. Dropping the Receiver drops the queued values and makes every
// later send() return false. A default-constructed or moved-from end is disconnected.

#include <kit/result.hpp>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace kit {

enum class TryRecvError : std::uint8_t {
  Empty,         // nothing queued now (or, for recv_for, within the wait) but senders remain
  Disconnected,  // nothing queued and every sender is gone: nothing will ever arrive
};

template <class T>
using TryRecv = Result<T, TryRecvError>;

namespace detail {
template <class T>
struct ChannelState {
  std::mutex mutex;
  std::condition_variable ready;
  std::deque<T> queue;
  std::size_t senders = 1;
  bool receiver_alive = true;
};
}  // namespace detail

template <class T> struct ChannelPair;
template <class T> ChannelPair<T> channel();

template <class T>
class Sender {
 public:
  Sender() = default;
  Sender(const Sender& other) : state_(other.state_) {
    if (state_) {
      std::lock_guard lock(state_->mutex);
      ++state_->senders;
    }
  }
  Sender(Sender&& other) noexcept = default;
  Sender& operator=(Sender other) noexcept {
    std::swap(state_, other.state_);
    return *this;
  }
  ~Sender() { disconnect(); }

  // Queues the value; false (and the value is dropped) when the receiver is gone.
  bool send(T value) {
    if (!state_) return false;
    {
      std::lock_guard lock(state_->mutex);
      if (!state_->receiver_alive) return false;
      state_->queue.push_back(std::move(value));
    }
    state_->ready.notify_one();
    return true;
  }

 private:
  template <class U> friend ChannelPair<U> channel();
  explicit Sender(std::shared_ptr<detail::ChannelState<T>> state) : state_(std::move(state)) {}

  void disconnect() noexcept {
    if (!state_) return;
    bool last = false;
    {
      std::lock_guard lock(state_->mutex);
      last = --state_->senders == 0;
    }
    if (last) state_->ready.notify_all();
    state_.reset();
  }

  std::shared_ptr<detail::ChannelState<T>> state_;
};

template <class T>
class Receiver {
 public:
  Receiver() = default;
  Receiver(Receiver&&) noexcept = default;
  Receiver& operator=(Receiver&& other) noexcept {
    if (this != &other) {
      disconnect();
      state_ = std::move(other.state_);
    }
    return *this;
  }
  Receiver(const Receiver&) = delete;
  Receiver& operator=(const Receiver&) = delete;
  ~Receiver() { disconnect(); }

  // Blocks for the next value; none once every sender is gone and the queue is empty.
  std::optional<T> recv() {
    if (!state_) return std::nullopt;
    std::unique_lock lock(state_->mutex);
    state_->ready.wait(lock, [&] { return !state_->queue.empty() || state_->senders == 0; });
    return pop(lock);
  }

  // The next value if one is queued; never blocks.
  [[nodiscard]] TryRecv<T> try_recv() {
    if (!state_) return Err(TryRecvError::Disconnected);
    std::unique_lock lock(state_->mutex);
    return take_or_error(lock);
  }

  // Waits at most `timeout` for a value; Empty when none arrived in time.
  template <class Rep, class Period>
  [[nodiscard]] TryRecv<T> recv_for(std::chrono::duration<Rep, Period> timeout) {
    if (!state_) return Err(TryRecvError::Disconnected);
    std::unique_lock lock(state_->mutex);
    state_->ready.wait_for(lock, timeout,
                           [&] { return !state_->queue.empty() || state_->senders == 0; });
    return take_or_error(lock);
  }

 private:
  template <class U> friend ChannelPair<U> channel();
  explicit Receiver(std::shared_ptr<detail::ChannelState<T>> state) : state_(std::move(state)) {}

  std::optional<T> pop(std::unique_lock<std::mutex>&) {
    if (state_->queue.empty()) return std::nullopt;
    std::optional<T> value(std::move(state_->queue.front()));
    state_->queue.pop_front();
    return value;
  }

  TryRecv<T> take_or_error(std::unique_lock<std::mutex>& lock) {
    if (std::optional<T> value = pop(lock)) return std::move(*value);
    return Err(state_->senders == 0 ? TryRecvError::Disconnected : TryRecvError::Empty);
  }

  void disconnect() noexcept {
    if (!state_) return;
    std::deque<T> dropped;
    {
      std::lock_guard lock(state_->mutex);
      state_->receiver_alive = false;
      dropped.swap(state_->queue);
    }
    state_.reset();
    // `dropped` ends here, outside the lock, so a value's destructor may use channels itself.
  }

  std::shared_ptr<detail::ChannelState<T>> state_;
};

template <class T>
struct ChannelPair {
  Sender<T> sender;
  Receiver<T> receiver;
};

template <class T>
ChannelPair<T> channel() {
  auto state = std::make_shared<detail::ChannelState<T>>();
  return ChannelPair<T>{Sender<T>(state), Receiver<T>(std::move(state))};
}

}  // namespace kit
