#include <kit/once_cell.hpp>
#include <kit/thread.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <utility>
#include <vector>

namespace {

TEST(OnceCell, SetOnlyOnce) {
  kit::OnceCell<std::string> cell;
  EXPECT_EQ(cell.get(), nullptr);
  EXPECT_TRUE(cell.set("first"));
  EXPECT_FALSE(cell.set("second"));
  ASSERT_NE(cell.get(), nullptr);
  EXPECT_EQ(*cell.get(), "first");
  EXPECT_EQ(cell.get_or_init([]() -> std::string { ADD_FAILURE() << "init ran"; return "x"; }), "first");
}

TEST(OnceCell, ConcurrentGetOrInitRunsTheInitialiserOnce) {
  kit::OnceCell<std::vector<int>> cell;
  std::atomic<int> inits{0};
  std::atomic<bool> go{false};
  std::vector<kit::JoinHandle<const std::vector<int>*>> handles;
  for (int t = 0; t < 8; ++t) {
    auto h = kit::spawn_scoped<const std::vector<int>*>({}, [&] {
      while (!go.load()) {
      }
      return &cell.get_or_init([&] {
        inits.fetch_add(1);
        return std::vector<int>(1000, 7);
      });
    });
    ASSERT_TRUE(h.has_value());
    handles.push_back(std::move(*h));
  }
  go.store(true);
  for (auto& h : handles) {
    auto seen = h.join();
    ASSERT_TRUE(seen.has_value());
    EXPECT_EQ(*seen, cell.get());
    EXPECT_EQ((**seen)[999], 7);
  }
  EXPECT_EQ(inits.load(), 1);
}

TEST(OnceCellDeathTest, InitialiserReachingItsOwnCellAborts) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        kit::OnceCell<int> cell;
        cell.get_or_init([&cell] { return cell.set(1) ? 1 : 2; });
      },
      "initialiser reached its own cell");
}

}  // namespace
