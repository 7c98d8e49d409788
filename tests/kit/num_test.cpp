#include <kit/num.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(SaturatingCast, FloatToInt32) {
  struct Case { double in; std::int32_t out; };
  const Case cases[] = {
      {0.0, 0},           {-0.0, 0},          {1.9, 1},           {-1.9, -1},
      {2147483646.7, 2147483646},             {2147483647.0, 2147483647},
      {2147483648.0, 2147483647},             {1e300, 2147483647},
      {-2147483648.0, -2147483647 - 1},       {-2147483649.5, -2147483647 - 1},
      {kInf, 2147483647}, {-kInf, -2147483647 - 1}, {kNaN, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(kit::saturating_cast<std::int32_t>(c.in), c.out) << c.in;
}

TEST(SaturatingCast, FloatToWideAndUnsigned) {
  // 2^63 is the first double past i64's range; the largest double below it must convert exactly.
  EXPECT_EQ(kit::saturating_cast<std::int64_t>(9223372036854775808.0), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(kit::saturating_cast<std::int64_t>(9223372036854774784.0), 9223372036854774784LL);
  EXPECT_EQ(kit::saturating_cast<std::int64_t>(-9223372036854775808.0), std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(kit::saturating_cast<std::uint64_t>(1.8446744073709552e19), std::numeric_limits<std::uint64_t>::max());
  EXPECT_EQ(kit::saturating_cast<std::uint64_t>(-5.0), 0u);
  EXPECT_EQ(kit::saturating_cast<std::uint8_t>(255.9), 255);
  EXPECT_EQ(kit::saturating_cast<std::uint8_t>(256.0), 255);
  EXPECT_EQ(kit::saturating_cast<std::int16_t>(-40000.0f), -32768);
  EXPECT_EQ(kit::saturating_cast<std::int32_t>(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST(SaturatingCast, IntegerToInteger) {
  EXPECT_EQ(kit::saturating_cast<std::uint8_t>(-1), 0);
  EXPECT_EQ(kit::saturating_cast<std::uint8_t>(300), 255);
  EXPECT_EQ(kit::saturating_cast<std::int8_t>(-300), -128);
  EXPECT_EQ(kit::saturating_cast<std::int32_t>(std::numeric_limits<std::uint64_t>::max()), 2147483647);
  EXPECT_EQ(kit::saturating_cast<std::uint32_t>(std::int64_t{-7}), 0u);
  EXPECT_EQ(kit::saturating_cast<std::int64_t>(std::numeric_limits<std::uint64_t>::max()),
            std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(kit::saturating_cast<std::uint64_t>(std::int64_t{42}), 42u);
}

TEST(Wrapping, SignedArithmeticWraps) {
  constexpr auto max32 = std::numeric_limits<std::int32_t>::max();
  constexpr auto min32 = std::numeric_limits<std::int32_t>::min();
  EXPECT_EQ(kit::wrapping_add(max32, 1), min32);
  EXPECT_EQ(kit::wrapping_sub(min32, 1), max32);
  EXPECT_EQ(kit::wrapping_mul(max32, 2), -2);
  EXPECT_EQ(kit::wrapping_mul(min32, -1), min32);
  EXPECT_EQ(kit::wrapping_add(std::int64_t{5}, std::int64_t{-7}), -2);
  // Small types must not be promoted to int and overflow there.
  EXPECT_EQ(kit::wrapping_mul(std::int16_t{-32768}, std::int16_t{-32768}), 0);
  EXPECT_EQ(kit::wrapping_mul(std::uint16_t{65535}, std::uint16_t{65535}), 1);
  EXPECT_EQ(kit::wrapping_add(std::int8_t{127}, std::int8_t{1}), -128);
  static_assert(kit::wrapping_mul<std::uint64_t>(0xcbf29ce484222325ULL, 0x100000001b3ULL) ==
                0xcbf29ce484222325ULL * 0x100000001b3ULL);
}

TEST(Checked, ReportsOverflowAsNone) {
  constexpr auto max64 = std::numeric_limits<std::int64_t>::max();
  constexpr auto min64 = std::numeric_limits<std::int64_t>::min();
  EXPECT_EQ(kit::checked_add(max64 - 1, std::int64_t{1}), max64);
  EXPECT_EQ(kit::checked_add(max64, std::int64_t{1}), std::nullopt);
  EXPECT_EQ(kit::checked_sub(min64, std::int64_t{1}), std::nullopt);
  EXPECT_EQ(kit::checked_sub(std::int64_t{0}, min64), std::nullopt);
  EXPECT_EQ(kit::checked_mul(min64, std::int64_t{-1}), std::nullopt);
  EXPECT_EQ(kit::checked_mul(std::int64_t{-3}, std::int64_t{7}), -21);
  EXPECT_EQ(kit::checked_sub(0u, 1u), std::nullopt);
  EXPECT_EQ(kit::checked_mul(std::uint8_t{16}, std::uint8_t{16}), std::nullopt);
  EXPECT_EQ(kit::checked_mul(std::uint8_t{15}, std::uint8_t{17}), std::uint8_t{255});
}

}  // namespace
