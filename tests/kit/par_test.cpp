#include <kit/par.hpp>
#include <kit/sync.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <set>
#include <thread>
#include <vector>

namespace {

std::uint64_t mix(std::size_t i) { return (i * 0x9E3779B97F4A7C15ull) ^ (i >> 3); }

TEST(ParMapIndexed, KeepsIndexOrderWithManyItems) {
  constexpr std::size_t kCount = 200000;
  const std::vector<std::uint64_t> out = kit::par::map_indexed<std::uint64_t>(kCount, mix);
  ASSERT_EQ(out.size(), kCount);
  for (std::size_t i = 0; i < kCount; ++i) ASSERT_EQ(out[i], mix(i)) << i;

  // bool packs bits and a type without a default constructor needs another path.
  const std::vector<bool> odd = kit::par::map_indexed<bool>(kCount, [](std::size_t i) { return i % 2 == 1; });
  for (std::size_t i = 0; i < kCount; ++i) ASSERT_EQ(odd[i], i % 2 == 1) << i;
  struct NoDefault {
    explicit NoDefault(std::size_t v) : value(v) {}
    std::size_t value;
  };
  const auto boxed = kit::par::map_indexed<NoDefault>(kCount, [](std::size_t i) { return NoDefault(i); });
  for (std::size_t i = 0; i < kCount; ++i) ASSERT_EQ(boxed[i].value, i);

  EXPECT_TRUE(kit::par::map_indexed<int>(0, [](std::size_t) { return 1; }).empty());
}

TEST(ParForEachIndex, VisitsEveryIndexOnce) {
  constexpr std::size_t kCount = 100000;
  std::vector<std::atomic<int>> visits(kCount);
  kit::par::for_each_index(kCount, [&visits](std::size_t i) { visits[i].fetch_add(1); });
  for (std::size_t i = 0; i < kCount; ++i) ASSERT_EQ(visits[i].load(), 1) << i;
}

TEST(ParJoin, RunsBothSidesAndNests) {
  int a = 0, b = 0, c = 0;
  kit::par::join([&] { a = 1; }, [&] { kit::par::join([&] { b = 2; }, [&] { c = 3; }); });
  EXPECT_EQ(a + b + c, 6);
}

TEST(ParWithThreadCount, OneWorkerRunsOnTheCallerAndGivesTheSameResult) {
  constexpr std::size_t kCount = 50000;
  const auto many = kit::par::map_indexed<std::uint64_t>(kCount, mix);
  std::vector<std::uint64_t> one;
  kit::Mutex<std::set<std::thread::id>> workers;
  kit::par::with_thread_count(1, [&] {
    one = kit::par::map_indexed<std::uint64_t>(kCount, [&](std::size_t i) {
      if (i % 1000 == 0) workers.lock()->insert(std::this_thread::get_id());
      return mix(i);
    });
  });
  EXPECT_EQ(one, many);
  EXPECT_EQ(*workers.lock(), std::set<std::thread::id>{std::this_thread::get_id()});
}

}  // namespace
