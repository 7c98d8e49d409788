// The ASCII pair source and the pair getters.
#include <tarsk/reader/ascii_source.hpp>

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <random>
#include <string>

namespace {

using tarsk::DxfPair;

std::vector<tarsk::DxfResult<std::optional<DxfPair>>> read_all(std::string_view text) {
  tarsk::AsciiPairDecoder decoder(text);
  std::vector<tarsk::DxfResult<std::optional<DxfPair>>> out;
  for (int i = 0; i < 20; ++i) {
    auto next = decoder.read_pair();
    const bool end = next && !*next;
    out.push_back(std::move(next));
    if (end) break;
  }
  return out;
}

TEST(AsciiPairDecoder, GroupCodeLines) {
  const struct { const char* line; std::int32_t code; } cases[] = {
      {"0", 0}, {" 0", 0}, {"0 ", 0}, {"+5", 5}, {"-1", -1}, {"\t10\r", 10}};
  for (const auto& c : cases) {
    auto pairs = read_all(std::string(c.line) + "\nvalue\n");
    ASSERT_TRUE(pairs[0].has_value()) << c.line;
    EXPECT_EQ((*pairs[0])->code, c.code) << c.line;
  }
}

TEST(AsciiPairDecoder, BadGroupCodesNameTheLine) {
  for (const char* bad : {"2147483648", "abc", "1.5", "+", ""}) {
    auto pairs = read_all(std::string("0\nSECTION\n") + bad + "\nx\n");
    ASSERT_FALSE(pairs[1].has_value()) << bad;
    EXPECT_EQ(pairs[1].error().to_string(),
              std::string("Parse error at line 3: Invalid group code: '") + bad + "'");
  }
}

TEST(AsciiPairDecoder, ValuesKeepTheirBlanksAndLoseLineEnds) {
  auto pairs = read_all("100\r\n  AcDbEntity  \r\n1\n\n1\nA\rB\r\r\n");
  EXPECT_EQ((*pairs[0])->value, "  AcDbEntity  ");
  EXPECT_EQ((*pairs[0])->value_str(), "AcDbEntity");
  EXPECT_EQ((*pairs[1])->value, "");
  EXPECT_EQ((*pairs[2])->value, "A\rB");
}

TEST(AsciiPairDecoder, LineNumbersAndEnds) {
  auto pairs = read_all("0\nSECTION\n2\nHEADER");   // no final line end
  EXPECT_EQ((*pairs[0])->line, 1u);
  EXPECT_EQ((*pairs[1])->line, 3u);
  EXPECT_EQ((*pairs[1])->value, "HEADER");
  EXPECT_FALSE(pairs[2]->has_value());

  auto cut = read_all("0\nSECTION\n5\n");
  ASSERT_FALSE(cut[1].has_value());
  EXPECT_EQ(cut[1].error().to_string(), "Parse error at line 3: Unexpected EOF after group code");
  EXPECT_FALSE(cut[2]->has_value());
}

TEST(AsciiPairDecoder, Latin1LinesAndByteOrderMark) {
  auto pairs = read_all("1\ncaf\xE9\n1\nx\xA0\n");
  EXPECT_EQ((*pairs[0])->value, "caf\xC3\xA9");
  EXPECT_EQ((*pairs[1])->value, "x\xC2\xA0");   // kept in the value, trimmed where a name is read
  EXPECT_EQ((*pairs[1])->value_str(), "x");
  // A leading byte-order mark is passed over, so the first SECTION pair is not lost.
  auto bom = read_all("\xEF\xBB\xBF" "0\nSECTION\n");
  ASSERT_TRUE(bom[0].has_value());
  EXPECT_EQ((*bom[0])->value, "SECTION");
}

TEST(DxfReader, ExpectGroupCodeConsumesTheWrongPair) {
  auto reader = tarsk::make_ascii_reader("0\nSECTION\n0\nEOF\n");
  auto wrong = reader.expect_group_code(2);
  ASSERT_FALSE(wrong.has_value());
  EXPECT_EQ(wrong.error().to_string(), "Unexpected group code 0, expected 2");
  auto next = reader.next_pair();
  EXPECT_EQ((*next)->value, "EOF");
  auto eof = reader.expect_group_code(40);
  EXPECT_EQ(eof.error().to_string(), "Parse error at line 4: Unexpected EOF, expected group code 40");
}

TEST(DxfPairGetters, IntegersAcceptNearWholeReals) {
  const struct { const char* text; std::optional<std::int32_t> i32; std::optional<std::int16_t> i16; } cases[] = {
      {" 42 ", 42, 42}, {"+42", 42, 42}, {"42.0", 42, 42}, {"41.9995", std::nullopt, std::nullopt},
      {"42.0009", 42, 42}, {"40000", 40000, std::nullopt}, {"32767.0005", 32767, 32767},
      {"1e3", 1000, 1000}, {"-2.0005", -2, -2}, {"", std::nullopt, std::nullopt}, {"abc", std::nullopt, std::nullopt}};
  for (const auto& c : cases) {
    const DxfPair p{1, c.text, 70};
    auto i32 = p.as_i32();
    auto i16 = p.as_i16();
    EXPECT_EQ(i32 ? std::optional<std::int32_t>(*i32) : std::nullopt, c.i32) << c.text;
    EXPECT_EQ(i16 ? std::optional<std::int16_t>(*i16) : std::nullopt, c.i16) << c.text;
  }
  EXPECT_EQ(DxfPair({1, "abc", 40}).as_f64().error().to_string(),
            "Invalid value 'abc' for group code 40, expected f64 float");
  EXPECT_EQ(DxfPair({1, "x", 70}).as_i16().error().to_string(), "Invalid value 'x' for group code 70, expected i16 integer");
}

TEST(ParseF64Fast, SharedDigitsAlgorithm) {
  const struct { const char* text; std::optional<double> value; } cases[] = {
      {"0.3", 0.3}, {"2.675", 2.675}, {"5.", 5.0}, {".5", 0.5}, {"-.5", -0.5}, {"-0", -0.0}, {"-1e-400", -0.0},
      {"+7", 7.0}, {"1e", 1.0}, {"1.5E+", 1.5}, {"1.e5", 100000.0}, {"1e-400", 0.0}, {" 42 ", 42.0},
      {"1e400", std::nullopt}, {"inf", std::nullopt}, {"nan", std::nullopt}, {"1,5", std::nullopt},
      {"0x10", std::nullopt}, {"1.5x", std::nullopt}, {".", std::nullopt}, {"-", std::nullopt}, {"", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(tarsk::parse_f64_fast(c.text), c.value) << c.text;
  EXPECT_EQ(tarsk::parse_f64_fast("12345678901234567890"), 12345678901234567890.0);
}

// A value written with its shortest digits reads back as the same value, so saving and opening a
// drawing again never moves its coordinates.
TEST(ParseF64Fast, ShortestDigitsReadBackExactly) {
  std::mt19937_64 random(20261218);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  std::uniform_int_distribution<int> exponent(-30, 30);
  for (int n = 0; n < 20000; ++n) {
    const double x = std::ldexp(unit(random), exponent(random));
    char buffer[64];
    const auto res = std::to_chars(buffer, buffer + sizeof buffer, x);
    const std::string text(buffer, res.ptr);
    const std::optional<double> back = tarsk::parse_f64_fast(text);
    ASSERT_TRUE(back) << text;
    ASSERT_EQ(*back, x) << text;
  }
  // Values that moved by a last digit on every save before.
  for (const std::string text : {"0.8750000000000002", "0.4959543667298567", "1.0000000000000006e-10", "1e-300"}) {
    char buffer[64];
    const auto res = std::to_chars(buffer, buffer + sizeof buffer, tarsk::parse_f64_fast(text).value_or(0.0));
    EXPECT_EQ(std::string(buffer, res.ptr), text);
  }
}

TEST(ParseHandleHex, Forms) {
  const struct { const char* text; std::optional<std::uint64_t> value; } cases[] = {
      {"1F", 31}, {"+1f", 31}, {"-1F", std::nullopt}, {"+", std::nullopt}, {"", std::nullopt}, {"1G", std::nullopt},
      {"FFFFFFFFFFFFFFFF", UINT64_MAX}, {"10000000000000000", std::nullopt}, {"00000000000000001F", 31}};
  for (const auto& c : cases) EXPECT_EQ(tarsk::parse_handle_hex(c.text), c.value) << c.text;
}

TEST(DxfPair, SectionMarkersAndHexText) {
  EXPECT_TRUE(DxfPair({1, "endsec", 0}).is_endsec());
  EXPECT_TRUE(DxfPair({1, "ENDSEC ", 0}).is_endsec());
  EXPECT_FALSE(DxfPair({1, "ENDSEC", 2}).is_endsec());
  EXPECT_FALSE(DxfPair({1, "ENDSECT", 0}).is_endsec());
  EXPECT_EQ(*tarsk::decode_hex_text("0A1b"), std::string("\x0A\x1B"));
  EXPECT_EQ(tarsk::decode_hex_text("ABC").error().to_string(), "Invalid DXF format: hex string has odd length (3)");
  EXPECT_EQ(tarsk::decode_hex_text("0G").error().to_string(), "Invalid DXF format: invalid hex digit: 'G'");
}

}  // namespace
