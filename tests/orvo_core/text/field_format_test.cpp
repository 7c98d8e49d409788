#include <orvo/cad/field_format.hpp>

#include <gtest/gtest.h>

#include <limits>

namespace orvo::cad::field {
namespace {

constexpr std::int64_t kSample = 1797429909;  // 2026-12-16 14:05:09 UTC, a Wednesday

TEST(FormatDate, Pictures) {
  const std::pair<const char*, const char*> cases[] = {
      {"M/d/yyyy", "12/16/2026"}, {"yyyy-MM-dd", "2026-12-16"}, {"dddd, MMMM dd, yyyy", "Wednesday, December 16, 2026"},
      {"h:mm tt", "2:05 PM"},     {"HH:mm:ss", "14:05:09"},     {"d-MMM-yy", "16-Dec-26"},
      {"yyyyy", "2026"},          {"MMMMMM", "December"},       {"DYS", "DYS"},
  };
  for (const auto& [pic, out] : cases) EXPECT_EQ(format_date(kSample, pic), out) << pic;
  EXPECT_EQ(format_date(-1, "yyyy-MM-dd HH:mm:ss dddd"), "1969-12-31 23:59:59 Wednesday");
  EXPECT_EQ(format_date(3 * 86400, "ddd"), "Sun");
  EXPECT_EQ(format_date(30 * 60, "hh t"), "12 A");
  EXPECT_EQ(format_date(12 * 3600, "h t"), "12 P");
  EXPECT_EQ(format_date(43199, "t"), "A");
  EXPECT_EQ(format_date(-454211LL * 86400, "yyy yy y"), "0726 26 26");  // 0726-06-01
  // The ends of the range format without overflow.
  EXPECT_FALSE(format_date(std::numeric_limits<std::int64_t>::min(), "yyyy-MM-dd HH:mm:ss").empty());
  EXPECT_FALSE(format_date(std::numeric_limits<std::int64_t>::max(), "yyyy-MM-dd HH:mm:ss").empty());
}

TEST(FormatNumber, PrecisionCodes) {
  EXPECT_EQ(format_number(2.5, "%pr0"), "2");
  EXPECT_EQ(format_number(3.5, "%pr0"), "4");
  EXPECT_EQ(format_number(2.0000000001, std::nullopt), "2");
  EXPECT_EQ(format_number(2.00001, std::nullopt), "2.0000");
  EXPECT_EQ(format_number(-0.0, std::nullopt), "0");
  EXPECT_EQ(format_number(1.0 / 3.0, "%lu2%pr3%ps[,m]"), "0.333");
  EXPECT_EQ(format_number(1.5, "%pr"), "1.5000");
  // Digits that do not fit 64 bits fall back to the default form, clamped to the integer range.
  EXPECT_EQ(format_number(1e300, "%pr99999999999999999999999"), "9223372036854775807");
  // A huge precision that fits is clamped, never an unbounded string.
  EXPECT_EQ(format_number(1.0, "%pr99999999999").size(), 2u + kMaxPrecision);
}

}  // namespace
}  // namespace orvo::cad::field
