#include <kit/num_text.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

struct FormCase {
  double in;
  const char* disp;
  const char* dbg;
};

// The two shortest-digit forms side by side: disp never uses an exponent; dbg keeps ".0" and
// switches to an exponent below 1e-4 and from 1e16 on.
const FormCase kForms[] = {
    {0.0, "0", "0.0"},
    {-0.0, "-0", "-0.0"},
    {1.0, "1", "1.0"},
    {2.0, "2", "2.0"},
    {-2.0, "-2", "-2.0"},
    {100.0, "100", "100.0"},
    {0.5, "0.5", "0.5"},
    {0.1, "0.1", "0.1"},
    {0.1 + 0.2, "0.30000000000000004", "0.30000000000000004"},
    {-1.25, "-1.25", "-1.25"},
    {123456.789, "123456.789", "123456.789"},
    {1e15, "1000000000000000", "1000000000000000.0"},
    {9007199254740993.0, "9007199254740992", "9007199254740992.0"},
    {1e16, "10000000000000000", "1e16"},
    {1.234e20, "123400000000000000000", "1.234e20"},
    {-1e21, "-1000000000000000000000", "-1e21"},
    {0.0001, "0.0001", "0.0001"},
    {0.00012, "0.00012", "0.00012"},
    {1.5e-5, "0.000015", "1.5e-5"},
    {1e-7, "0.0000001", "1e-7"},
    {5e-324, nullptr, "5e-324"},
    {1.7976931348623157e308, nullptr, "1.7976931348623157e308"},
    {kNaN, "NaN", "NaN"},
    {-kNaN, "NaN", "NaN"},
    {kInf, "inf", "inf"},
    {-kInf, "-inf", "-inf"},
};

TEST(NumText, DispAndDbgForms) {
  for (const FormCase& c : kForms) {
    if (c.disp != nullptr) {
      EXPECT_EQ(kit::disp(c.in), c.disp) << c.dbg;
    }
    EXPECT_EQ(kit::dbg(c.in), c.dbg) << c.dbg;
  }
}

TEST(NumText, DispOfHugeValueHasAllDigitsAndRoundTrips) {
  const std::string text = kit::disp(1.5e300);
  EXPECT_EQ(text.size(), 301u);
  EXPECT_EQ(text.substr(0, 2), "15");
  EXPECT_EQ(text.find_first_not_of('0', 2), std::string::npos);
  EXPECT_EQ(kit::parse_f64(text), 1.5e300);
  EXPECT_EQ(kit::disp(1.7976931348623157e308).size(), 309u);
  EXPECT_EQ(kit::disp(5e-324), "0." + std::string(323, '0') + "5");
}

TEST(NumText, ShortestFormsRoundTrip) {
  const double values[] = {0.1, 1.0 / 3.0, 2.0 / 3.0, 1e-300, 6.02214076e23, -123.456e-7, 4503599627370497.5};
  for (double v : values) {
    EXPECT_EQ(kit::parse_f64(kit::disp(v)), v) << kit::dbg(v);
    EXPECT_EQ(kit::parse_f64(kit::dbg(v)), v) << kit::dbg(v);
  }
}

TEST(NumText, FloatUsesFloatDigits) {
  struct Case { float in; const char* disp; const char* dbg; };
  const Case cases[] = {
      {0.1f, "0.1", "0.1"},       {1.0f, "1", "1.0"},
      {16777216.0f, "16777216", "16777216.0"},
      {1e16f, "10000000000000000", "1e16"},
      {3e-5f, "0.00003", "3e-5"}, {-0.0f, "-0", "-0.0"},
      {std::numeric_limits<float>::infinity(), "inf", "inf"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(kit::disp(c.in), c.disp);
    EXPECT_EQ(kit::dbg(c.in), c.dbg);
  }
}

TEST(NumText, DispOfIntegers) {
  EXPECT_EQ(kit::disp(0), "0");
  EXPECT_EQ(kit::disp(-42), "-42");
  EXPECT_EQ(kit::disp(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
  EXPECT_EQ(kit::disp(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615");
  EXPECT_EQ(kit::disp(std::uint8_t{200}), "200");
}

TEST(NumText, FixedRoundsTheExactBinaryValue) {
  struct Case { double in; int digits; const char* out; };
  const Case cases[] = {
      {2.0, 2, "2.00"},
      {0.125, 2, "0.12"},     // exact tie: to even
      {0.375, 2, "0.38"},     // exact tie: to even
      {2.5, 0, "2"},
      {3.5, 0, "4"},
      {1.005, 2, "1.00"},     // 1.005 is stored as 1.00499999999999989...
      {2.675, 2, "2.67"},
      {0.1, 20, "0.10000000000000000555"},
      {-0.0, 1, "-0.0"},
      {-0.001, 2, "-0.00"},
      {123.456, 1, "123.5"},
      {1e21, 0, "1000000000000000000000"},
      {-1.5, 3, "-1.500"},
      {7.0, -3, "7"},         // negative precision is clamped to 0
      {kNaN, 3, "NaN"},
      {kInf, 3, "inf"},
      {-kInf, 0, "-inf"},
  };
  for (const Case& c : cases) EXPECT_EQ(kit::fixed(c.in, c.digits), c.out) << c.in << " " << c.digits;
}

TEST(NumText, FixedClampsPrecision) {
  const std::string text = kit::fixed(1.0, 1'000'000'000);
  EXPECT_EQ(text.size(), 2u + static_cast<std::size_t>(kit::kMaxFixedDigits));
  EXPECT_EQ(kit::fixed(-1.7976931348623157e308, 2).size(), 313u);
}

TEST(NumText, ParseIntAcceptsAndRejects) {
  struct Case { const char* text; std::optional<std::int32_t> out; };
  const Case cases[] = {
      {"0", 0},        {"42", 42},       {"+1", 1},       {"-17", -17},
      {"007", 7},      {"2147483647", 2147483647},      {"-2147483648", -2147483647 - 1},
      {"2147483648", std::nullopt},      {"-2147483649", std::nullopt},
      {"", std::nullopt},   {"+", std::nullopt},     {"-", std::nullopt},
      {" 1", std::nullopt}, {"1 ", std::nullopt},    {"++1", std::nullopt},
      {"+-1", std::nullopt},{"0x10", std::nullopt},  {"1e5", std::nullopt},
      {"1.0", std::nullopt},{"１", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(kit::parse_int<std::int32_t>(c.text), c.out) << '"' << c.text << '"';
}

TEST(NumText, ParseIntHonoursTheTargetType) {
  EXPECT_EQ(kit::parse_int<std::uint8_t>("255"), 255);
  EXPECT_EQ(kit::parse_int<std::uint8_t>("256"), std::nullopt);
  EXPECT_EQ(kit::parse_int<std::uint32_t>("-1"), std::nullopt);
  EXPECT_EQ(kit::parse_int<std::uint64_t>("18446744073709551615"), std::numeric_limits<std::uint64_t>::max());
  EXPECT_EQ(kit::parse_int<std::int64_t>("-9223372036854775808"), std::numeric_limits<std::int64_t>::min());
}

TEST(NumText, ParseF64AcceptsAndRejects) {
  struct Case { const char* text; std::optional<double> out; };
  const Case cases[] = {
      {"0", 0.0},          {"1", 1.0},          {"+1", 1.0},         {"-2.5", -2.5},
      {"1e5", 1e5},        {"1E+5", 1e5},       {"2.5e-3", 2.5e-3},  {".5", 0.5},
      {"5.", 5.0},         {"+.5", 0.5},        {"1.7976931348623157e308", 1.7976931348623157e308},
      {"inf", kInf},       {"-Infinity", -kInf}, {"+INF", kInf},
      {"1e400", std::nullopt}, {"-1e400", std::nullopt},
      {"1e-400", 0.0},     {"0.000001e-400", 0.0},
      {"", std::nullopt},  {"+", std::nullopt}, {" 1", std::nullopt}, {"1 ", std::nullopt},
      {"++1", std::nullopt}, {"+-1", std::nullopt}, {"0x10", std::nullopt}, {"1e", std::nullopt},
      {"1,5", std::nullopt}, {"e5", std::nullopt}, {"infinit", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(kit::parse_f64(c.text), c.out) << '"' << c.text << '"';
}

TEST(NumText, ParseF64SpecialValuesAndSignedZero) {
  for (const char* text : {"nan", "NaN", "NAN", "+nan", "-nan"}) {
    auto v = kit::parse_f64(text);
    ASSERT_TRUE(v.has_value()) << text;
    EXPECT_TRUE(std::isnan(*v)) << text;
  }
  auto neg_zero = kit::parse_f64("-0");
  ASSERT_TRUE(neg_zero);
  EXPECT_TRUE(std::signbit(*neg_zero));
  auto tiny = kit::parse_f64("-1e-999999999999");
  ASSERT_TRUE(tiny);
  EXPECT_EQ(*tiny, 0.0);
  EXPECT_TRUE(std::signbit(*tiny));
  EXPECT_EQ(kit::parse_f64("123456789012345678901234567890e-999"), 0.0);
  EXPECT_EQ(kit::parse_f64("0.0000000000000000000000001e400"), std::nullopt);
}

}  // namespace
