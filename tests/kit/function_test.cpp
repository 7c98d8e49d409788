#include <kit/function_ref.hpp>
#include <kit/unique_function.hpp>

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <utility>
#include <vector>

namespace {

int twice(int x) { return 2 * x; }

int sum_with(kit::FunctionRef<int(int)> f, std::vector<int> xs) {
  int total = 0;
  for (int x : xs) total += f(x);
  return total;
}

TEST(FunctionRef, CallsLambdasFunctionsAndPointers) {
  int calls = 0;
  auto counting = [&calls](int x) { ++calls; return x + 1; };
  EXPECT_EQ(sum_with(counting, {1, 2, 3}), 9);
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(sum_with(twice, {1, 2}), 6);

  // A pointer is copied in, so the reference survives the temporary it was made from.
  kit::FunctionRef<int(int)> by_pointer = &twice;
  EXPECT_EQ(by_pointer(21), 42);

  const auto constant = [](int) { return 7; };
  kit::FunctionRef<int(int)> to_const = constant;
  kit::FunctionRef<int(int)> copy = to_const;
  EXPECT_EQ(copy(0), 7);
}

TEST(FunctionRef, VoidSignatureDiscardsResultAndPassesMoveOnlyArguments) {
  int seen = 0;
  auto take = [&seen](std::unique_ptr<int> p) { seen = *p; return seen; };
  kit::FunctionRef<void(std::unique_ptr<int>)> f = take;
  f(std::make_unique<int>(5));
  EXPECT_EQ(seen, 5);
}

struct Counted {
  std::shared_ptr<int> alive;
  int operator()(int x) const { return x + *alive; }
};

TEST(UniqueFunction, OwnsMoveOnlyCallablesInlineAndOnTheHeap) {
  auto token = std::make_shared<int>(10);
  {
    // Small: stored inline. Large: stored on the heap. Both must survive moves and free once.
    kit::UniqueFunction<int(int)> small = Counted{token};
    std::array<int, 64> bulk{};
    bulk[63] = 1;
    kit::UniqueFunction<int(int)> large = [c = Counted{token}, bulk](int x) { return c(x) + bulk[63]; };
    EXPECT_EQ(token.use_count(), 3);

    kit::UniqueFunction<int(int)> small_moved = std::move(small);
    kit::UniqueFunction<int(int)> large_moved;
    large_moved = std::move(large);
    EXPECT_FALSE(small);
    EXPECT_FALSE(large);
    EXPECT_EQ(small_moved(1), 11);
    EXPECT_EQ(large_moved(1), 12);
    EXPECT_EQ(token.use_count(), 3);

    large_moved = nullptr;
    EXPECT_EQ(token.use_count(), 2);
  }
  EXPECT_EQ(token.use_count(), 1);

  auto owned = std::make_unique<int>(3);
  kit::UniqueFunction<int()> move_only = [p = std::move(owned)] { return *p; };
  EXPECT_EQ(move_only(), 3);
}

TEST(UniqueFunction, NullPointerMakesAnEmptyFunction) {
  int (*none)(int) = nullptr;
  kit::UniqueFunction<int(int)> f = none;
  EXPECT_FALSE(f);
  kit::UniqueFunction<int(int)> g = &twice;
  ASSERT_TRUE(g);
  EXPECT_EQ(g(4), 8);
}

TEST(UniqueFunctionDeathTest, CallingAnEmptyFunctionAborts) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        kit::UniqueFunction<void()> empty;
        empty();
      },
      "empty kit::UniqueFunction");
}

}  // namespace
