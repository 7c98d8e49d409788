#include <kit/result.hpp>

#include <gtest/gtest.h>

#include <string>

namespace {

kit::Result<int, std::string> parse_digit(char c) {
  if (c < '0' || c > '9') return kit::Err(std::string("not a digit: ") + c);
  return c - '0';
}

kit::Result<int, std::string> sum_two(char a, char b) {
  KIT_TRY_ASSIGN(int x, parse_digit(a));
  KIT_TRY_ASSIGN(int y, parse_digit(b));
  return x + y;
}

kit::Result<void, std::string> check_two(char a, char b) {
  KIT_TRY(parse_digit(a));
  KIT_TRY(parse_digit(b));
  return {};
}

TEST(Result, TryAssignPropagatesFirstError) {
  EXPECT_EQ(sum_two('3', '4').value(), 7);
  auto bad = sum_two('3', 'x');
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.error(), "not a digit: x");
  EXPECT_FALSE(check_two('y', 'x'));
  EXPECT_EQ(check_two('y', 'x').error(), "not a digit: y");
  EXPECT_TRUE(check_two('1', '2'));
}

}  // namespace
