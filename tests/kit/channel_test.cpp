#include <kit/channel.hpp>
#include <kit/thread.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <thread>
#include <utility>

namespace {

using namespace std::chrono_literals;

TEST(Channel, DeliversInOrderAcrossThreadsThenEndsWhenSendersGo) {
  auto [tx, rx] = kit::channel<int>();
  constexpr int kCount = 10000;
  auto producer = kit::spawn({.name = "producer"}, [tx = std::move(tx)]() mutable {
    for (int i = 0; i < kCount; ++i) EXPECT_TRUE(tx.send(i));
  });
  ASSERT_TRUE(producer.has_value());
  int expected = 0;
  while (std::optional<int> v = rx.recv()) {
    ASSERT_EQ(*v, expected);
    ++expected;
  }
  EXPECT_EQ(expected, kCount);  // recv() returned none only after draining everything
  EXPECT_EQ(rx.try_recv().error(), kit::TryRecvError::Disconnected);
}

TEST(Channel, TryRecvReportsEmptyUntilTheLastSenderGoes) {
  auto [tx, rx] = kit::channel<int>();
  EXPECT_EQ(rx.try_recv().error(), kit::TryRecvError::Empty);
  {
    kit::Sender<int> copy = tx;
    EXPECT_TRUE(copy.send(1));
    EXPECT_TRUE(tx.send(2));
    { kit::Sender<int> dropped = std::move(tx); }  // one copy remains
    EXPECT_EQ(rx.try_recv().value(), 1);
    EXPECT_EQ(rx.try_recv().value(), 2);
    EXPECT_EQ(rx.try_recv().error(), kit::TryRecvError::Empty);
    EXPECT_TRUE(copy.send(3));
  }
  // Values sent before the disconnect still arrive, then the end is reported.
  EXPECT_EQ(rx.try_recv().value(), 3);
  EXPECT_EQ(rx.try_recv().error(), kit::TryRecvError::Disconnected);
  EXPECT_EQ(rx.recv(), std::nullopt);
}

TEST(Channel, SendFailsAndQueuedValuesAreFreedOnceTheReceiverIsDropped) {
  auto token = std::make_shared<int>(1);
  auto pair = kit::channel<std::shared_ptr<int>>();
  EXPECT_TRUE(pair.sender.send(token));
  EXPECT_EQ(token.use_count(), 2);
  { auto dropped = std::move(pair.receiver); }
  EXPECT_EQ(token.use_count(), 1);
  EXPECT_FALSE(pair.sender.send(token));
  EXPECT_EQ(token.use_count(), 1);
}

TEST(Channel, RecvForWaitsForALateValueOrTimesOut) {
  auto [tx, rx] = kit::channel<int>();
  EXPECT_EQ(rx.recv_for(5ms).error(), kit::TryRecvError::Empty);
  {
    auto late = kit::spawn({.name = "late"}, [tx = std::move(tx)]() mutable {
      std::this_thread::sleep_for(20ms);
      EXPECT_TRUE(tx.send(42));
    });
    ASSERT_TRUE(late.has_value());
    EXPECT_EQ(rx.recv_for(10s).value(), 42);
  }
  EXPECT_EQ(rx.recv_for(10s).error(), kit::TryRecvError::Disconnected);  // returns at once
}

TEST(Channel, DefaultEndsAreDisconnected) {
  kit::Sender<int> tx;
  kit::Receiver<int> rx;
  EXPECT_FALSE(tx.send(1));
  EXPECT_EQ(rx.try_recv().error(), kit::TryRecvError::Disconnected);
  EXPECT_EQ(rx.recv(), std::nullopt);
}

}  // namespace
