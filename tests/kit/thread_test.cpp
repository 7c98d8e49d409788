#include <kit/channel.hpp>
#include <kit/thread.hpp>

#include <gtest/gtest.h>

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

using namespace std::chrono_literals;

std::string os_name_of_this_thread() {
  char buf[64] = {};
  EXPECT_EQ(pthread_getname_np(pthread_self(), buf, sizeof buf), 0);
  return buf;
}

struct NameCase {
  std::string given;
  std::string os_name;  // what the kernel keeps: at most 15 bytes, whole characters
};

TEST(Spawn, SetsTheThreadNameCutToFifteenBytes) {
  const NameCase cases[] = {
      {"loader", "loader"},
      {"wirra-worker", "wirra-worker"},
      {"font-index-scan-extra", "font-index-scan"},
      {"\xC3\xA7\xC3\xA7\xC3\xA7\xC3\xA7\xC3\xA7\xC3\xA7\xC3\xA7\xC3\xA7",  // 8 x "ç" = 16 bytes
       "\xC3\xA7\xC3\xA7\xC3\xA7\xC3\xA7\xC3\xA7\xC3\xA7\xC3\xA7"},
  };
  for (const NameCase& c : cases) {
    auto handle = kit::spawn_scoped<std::pair<std::string, std::string>>(
        {.name = c.given}, [] { return std::pair(os_name_of_this_thread(), kit::current_thread_name()); });
    ASSERT_TRUE(handle.has_value()) << handle.error();
    auto names = handle->join();
    ASSERT_TRUE(names.has_value());
    EXPECT_EQ(names->first, c.os_name);
    EXPECT_EQ(names->second, c.given);
  }
}

TEST(Spawn, HonoursALargeStackSize) {
  constexpr std::size_t kStack = 64u << 20;
  auto handle = kit::spawn_scoped<std::size_t>({.name = "big-stack", .stack_size = kStack}, [] {
    pthread_attr_t attr;
    std::size_t size = 0;
    if (pthread_getattr_np(pthread_self(), &attr) == 0) {
      pthread_attr_getstacksize(&attr, &size);
      pthread_attr_destroy(&attr);
    }
    // 32 MiB on the stack: far past the usual 8 MiB default.
    volatile unsigned char big[32u << 20];
    big[0] = 1;
    big[sizeof big - 1] = 2;
    return big[0] + big[sizeof big - 1] == 3 ? size : 0;
  });
  ASSERT_TRUE(handle.has_value()) << handle.error();
  auto size = handle->join();
  ASSERT_TRUE(size.has_value());
  EXPECT_GE(*size, kStack);
}

TEST(SpawnScoped, EscapedExceptionBecomesPanicked) {
  auto thrown = kit::spawn_scoped<int>({.name = "parse"}, []() -> int {
    throw std::runtime_error("bad section");
  });
  ASSERT_TRUE(thrown.has_value());
  auto result = thrown->join();
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().message, "bad section");

  auto odd = kit::spawn_scoped<void>({}, [] { throw 42; });
  ASSERT_TRUE(odd.has_value());
  auto odd_result = odd->join();
  ASSERT_FALSE(odd_result.has_value());
  EXPECT_EQ(odd_result.error().message, "unknown exception");

  auto fine = kit::spawn_scoped<void>({}, [] {});
  ASSERT_TRUE(fine.has_value());
  EXPECT_TRUE(fine->join().has_value());
}

TEST(Thread, DestructorJoinsAndDetachedThreadRunsOn) {
  std::atomic<bool> finished{false};
  {
    auto t = kit::spawn({.name = "joined"}, [&finished] {
      std::this_thread::sleep_for(20ms);
      finished.store(true);
    });
    ASSERT_TRUE(t.has_value());
    EXPECT_TRUE(t->joinable());
  }
  EXPECT_TRUE(finished.load());

  auto [go_tx, go_rx] = kit::channel<int>();
  auto [done_tx, done_rx] = kit::channel<int>();
  auto detached = kit::spawn({.name = "detached"},
                             [go = std::move(go_rx), done = std::move(done_tx)]() mutable {
                               if (auto v = go.recv()) done.send(*v + 1);
                             });
  ASSERT_TRUE(detached.has_value());
  detached->detach();
  EXPECT_FALSE(detached->joinable());
  EXPECT_TRUE(go_tx.send(1));
  EXPECT_EQ(done_rx.recv(), 2);
}

TEST(Thread, EscapedExceptionIsReportedNotFatal) {
  testing::internal::CaptureStderr();
  {
    auto t = kit::spawn({.name = "oops"}, [] { throw std::runtime_error("lost"); });
    ASSERT_TRUE(t.has_value());
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "thread 'oops' panicked: lost\n");
}

TEST(MainThread, IsTheInitialThreadUntilMarked) {
  EXPECT_TRUE(kit::is_main_thread());
  EXPECT_EQ(kit::current_thread_name(), "main");
  auto other = kit::spawn_scoped<bool>({}, [] { return kit::is_main_thread(); });
  ASSERT_TRUE(other.has_value());
  EXPECT_EQ(other->join().value(), false);
}

TEST(MainThreadDeathTest, FirstMarkWins) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // In a child process, so the mark does not leak into other tests.
  EXPECT_EXIT(
      {
        auto marker = kit::spawn_scoped<bool>({}, [] {
          kit::mark_main_thread();
          kit::mark_main_thread();
          return kit::is_main_thread();
        });
        const bool marker_is_main = marker.has_value() && marker->join().value_or(false);
        kit::mark_main_thread();  // too late: the first mark stands
        std::exit(marker_is_main && !kit::is_main_thread() ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
