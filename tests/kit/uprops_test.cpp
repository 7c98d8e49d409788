#include <kit/text/uprops.hpp>

#include <gtest/gtest.h>

namespace {

TEST(Uprops, ClassifiesLettersDigitsAndSpaces) {
  EXPECT_TRUE(kit::uprops::is_alphabetic(U'a'));
  EXPECT_TRUE(kit::uprops::is_alphabetic(U'\u00E9'));
  EXPECT_FALSE(kit::uprops::is_alphabetic(U'1'));
  EXPECT_FALSE(kit::uprops::is_alphabetic(U'-'));
  EXPECT_TRUE(kit::uprops::is_numeric(U'7'));
  EXPECT_TRUE(kit::uprops::is_numeric(U'\u0663'));  // Arabic-Indic three
  EXPECT_TRUE(kit::uprops::is_numeric(U'\u00BD'));  // one half (No)
  EXPECT_FALSE(kit::uprops::is_numeric(U'x'));
  EXPECT_TRUE(kit::uprops::is_white_space(U' '));
  EXPECT_TRUE(kit::uprops::is_white_space(U'\u3000'));
  EXPECT_FALSE(kit::uprops::is_white_space(U'_'));
}

}  // namespace
