#include <kit/sync.hpp>
#include <kit/thread.hpp>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Runs f on another thread and returns its result: the lock checks forbid trying a lock on the
// thread that holds it.
template <class T, class F>
T on_other_thread(F f) {
  auto handle = kit::spawn_scoped<T>({.name = "sync-test"}, std::move(f));
  EXPECT_TRUE(handle.has_value());
  auto result = handle->join();
  EXPECT_TRUE(result.has_value());
  return *result;
}

TEST(Mutex, SerialisesWritersOfPlainData) {
  kit::Mutex<long> counter(0);
  constexpr int kThreads = 8;
  constexpr int kIncrements = 20000;
  std::vector<kit::Thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    auto spawned = kit::spawn({}, [&counter] {
      for (int i = 0; i < kIncrements; ++i) ++*counter.lock();
    });
    ASSERT_TRUE(spawned.has_value());
    threads.push_back(std::move(*spawned));
  }
  threads.clear();  // joins
  EXPECT_EQ(*counter.lock(), long{kThreads} * kIncrements);
}

TEST(Mutex, MovedGuardKeepsTheLockUntilItsNewOwnerEnds) {
  kit::Mutex<std::string> text("a");
  auto is_free = [&text] { return on_other_thread<bool>([&text] { return text.try_lock().has_value(); }); };
  {
    auto first = text.lock();
    auto second = std::move(first);
    EXPECT_FALSE(first.owns_lock());
    second->append("b");
    EXPECT_FALSE(is_free());
  }
  EXPECT_TRUE(is_free());
  EXPECT_EQ(*text.lock(), "ab");
}

TEST(RwLock, WriteGuardUnlocksLetsAnotherThreadWriteAndRelocks) {
  kit::RwLock<int> value(0);
  auto try_write_elsewhere = [&value] {
    return on_other_thread<bool>([&value] {
      auto guard = value.try_write();
      if (!guard) return false;
      **guard += 10;
      return true;
    });
  };

  auto guard = value.write();
  *guard = 1;
  EXPECT_FALSE(try_write_elsewhere());

  guard.unlock();
  EXPECT_FALSE(guard.owns_lock());
  EXPECT_TRUE(try_write_elsewhere());

  guard.relock();
  EXPECT_TRUE(guard.owns_lock());
  EXPECT_EQ(*guard, 11);
  EXPECT_FALSE(try_write_elsewhere());
}

TEST(RwLock, UnlockedReleasesForItsScopeOnly) {
  kit::RwLock<std::vector<int>> list;
  auto guard = list.write();
  guard->push_back(1);
  {
    kit::Unlocked unlocked(guard);
    on_other_thread<bool>([&list] {
      list.write()->push_back(2);
      return true;
    });
  }
  ASSERT_TRUE(guard.owns_lock());
  EXPECT_EQ(*guard, (std::vector<int>{1, 2}));
  EXPECT_FALSE(on_other_thread<bool>([&list] { return list.try_read().has_value(); }));
}

TEST(RwLock, ReadersShareAndExcludeWriters) {
  kit::RwLock<int> value(5);
  {
    auto reader = value.read();
    EXPECT_EQ(*reader, 5);
    EXPECT_TRUE(on_other_thread<bool>([&value] { return value.try_read().has_value(); }));
    EXPECT_FALSE(on_other_thread<bool>([&value] { return value.try_write().has_value(); }));
  }
  EXPECT_TRUE(on_other_thread<bool>([&value] { return value.try_write().has_value(); }));
}

TEST(RwLock, RetakingAfterUnlockIsNotReentry) {
  kit::RwLock<int> value(1);
  auto writer = value.write();
  writer.unlock();
  { EXPECT_EQ(*value.read(), 1); }  // legal: this thread no longer holds the lock
  writer.relock();
  *writer = 2;
  writer.unlock();
  EXPECT_EQ(*value.read(), 2);
}

TEST(LockDeathTest, SecondAcquisitionOnOneThreadAborts) {
  if (!kit::lock_checks_enabled()) GTEST_SKIP() << "lock checks are off in this build";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        kit::Mutex<int> m;
        auto a = m.lock();
        auto b = m.lock();
      },
      "kit::Mutex taken again .*not re-entrant");
  EXPECT_DEATH(
      {
        kit::RwLock<int> l;
        auto r = l.read();
        auto w = l.write();
      },
      "kit::RwLock \\(write\\) taken again .*sync_test.cpp");
  EXPECT_DEATH(
      {
        kit::RwLock<int> l;
        auto r1 = l.read();
        auto r2 = l.read();
      },
      "kit::RwLock \\(read\\) taken again");
  EXPECT_DEATH(
      {
        kit::RwLock<int> l;
        auto w = l.write();
        auto t = l.try_write();
      },
      "not re-entrant");
}

struct Counter {
  kit::MovableAtomic<unsigned> next{7};
};

TEST(MovableAtomic, CopiesAndMovesBySnapshot) {
  Counter a;
  a.next.fetch_add(1);
  Counter b = a;
  b.next.fetch_add(5);
  Counter c = std::move(b);
  EXPECT_EQ(a.next.load(), 8u);
  EXPECT_EQ(c.next.load(), 13u);
  a = c;
  EXPECT_EQ(a.next.load(), 13u);
  a.next = 1;
  EXPECT_EQ(a.next.load(), 1u);
}

}  // namespace
