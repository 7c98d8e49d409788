#include <kit/text/codepage.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace {

using kit::codepage::CodePage;
using kit::codepage::EncodeError;
using kit::codepage::Unmappable;
using Bytes = std::vector<std::uint8_t>;

struct RoundTrip {
  CodePage page;
  Bytes bytes;
  std::string utf8;
};

// Hand-picked characters whose bytes are well known; 932's trail bytes 0x7B and 0x5C are ASCII
// values, which a byte-wise shortcut would break.
const RoundTrip kRoundTrips[] = {
    {CodePage::Ansi1252, {'F', 'a', 0xE7, 'a', 'd', 'e', ' ', 0x80, 0x9F, 0xDF}, "Façade €Ÿß"},
    {CodePage::Ansi1252, {0x81, 0x8D}, "\u0081\u008D"},   // Windows keeps the holes as C1 controls
    {CodePage::Ansi1250, {0x8A, 0xE8, 0xB3}, "Ščł"},
    {CodePage::Ansi1251, {0xCF, 0xF0, 0xE8}, "При"},
    {CodePage::Ansi1254, {0xD0, 0xFD, 0xFE}, "Ğış"},
    {CodePage::Ansi932, {0x93, 0xFA, 0x96, 0x7B, 0x8C, 0xEA, 0x95, 0x5C, 'A', 0xB1, 0x83, 0x41}, "日本語表Aｱア"},
    {CodePage::Ansi936, {0xD6, 0xD0, 0xCE, 0xC4}, "中文"},
    {CodePage::Ansi949, {0xC7, 0xD1, 0xB1, 0xDB}, "한글"},
    {CodePage::Ansi950, {0xA4, 0xA4, 0xA4, 0xE5}, "中文"},
    {CodePage::Dos850, {0x80, 0x81, 0x82, 0xE1, 0xB0, 0x1A, 0x7F}, "Çüéß░\x1A\x7F"},
    {CodePage::Dos437, {0x9B, 0xE3, 0xDB, 0x1C}, "¢π█\x1C"},
    {CodePage::Iso8859_15, {0xA4, 0xBD}, "€œ"},
    {CodePage::Utf8, {0xC3, 0xA9}, "é"},
};

TEST(Codepage, RoundTripsKnownBytes) {
  for (const RoundTrip& c : kRoundTrips) {
    const std::string_view name = kit::codepage::name(c.page);
    EXPECT_EQ(kit::codepage::decode(c.bytes, c.page), c.utf8) << name;
    auto encoded = kit::codepage::encode(c.utf8, c.page);
    ASSERT_TRUE(encoded) << name << ": " << encoded.error().to_string();
    EXPECT_EQ(*encoded, c.bytes) << name;
  }
}

TEST(Codepage, EverySingleBytePageRoundTripsItsHighHalf) {
  for (CodePage page : kit::codepage::all()) {
    const std::string_view name = kit::codepage::name(page);
    if (page == CodePage::Utf8 || page == CodePage::Ansi932 || page == CodePage::Ansi936 ||
        page == CodePage::Ansi949 || page == CodePage::Ansi950) {
      continue;
    }
    int mapped = 0;
    for (int b = 0; b < 256; ++b) {
      const Bytes one{static_cast<std::uint8_t>(b)};
      const std::string text = kit::codepage::decode(one, page);
      if (text == "\uFFFD") continue;   // a hole in the page
      ++mapped;
      auto back = kit::codepage::encode(text, page);
      ASSERT_TRUE(back) << name << " byte " << b << ": " << back.error().to_string();
      EXPECT_EQ(*back, one) << name << " byte " << b;
    }
    // A missing converter would leave every high byte unmappable on the way back.
    EXPECT_GE(mapped, 128 + 64) << name;
  }
}

TEST(Codepage, BadInputBytesBecomeReplacementCharacters) {
  EXPECT_EQ(kit::codepage::decode(Bytes{'a', 0x81}, CodePage::Ansi932), "a\uFFFD");          // truncated lead
  EXPECT_EQ(kit::codepage::decode(Bytes{0x81, 0x20, 'b'}, CodePage::Ansi932), "\uFFFD b");   // bad trail kept
  EXPECT_EQ(kit::codepage::decode(Bytes{0xD2, 'x'}, CodePage::Ansi1253), "\uFFFDx");         // unassigned
  EXPECT_EQ(kit::codepage::decode(Bytes{'o', 'k', 0xFF}, CodePage::Utf8), "ok\uFFFD");
  EXPECT_EQ(kit::codepage::decode(Bytes{}, CodePage::Ansi936), "");
}

TEST(Codepage, UnmappableCharactersFailOrAreSubstituted) {
  const std::string text = "a中b";
  auto failed = kit::codepage::encode(text, CodePage::Ansi1252);
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error(), (EncodeError{EncodeError::Kind::Unmappable, 1, U'中', CodePage::Ansi1252}));
  EXPECT_EQ(failed.error().to_string(), "U+4E2D at offset 1 cannot be written in ANSI_1252");

  struct Case { Unmappable mode; std::string out; };
  const Case cases[] = {
      {Unmappable::DxfEscape, "a\\U+4E2Db"},
      {Unmappable::NumericCharRef, "a&#20013;b"},
      {Unmappable::Question, "a?b"},
  };
  for (const Case& c : cases) {
    auto encoded = kit::codepage::encode(text, CodePage::Ansi1252, c.mode);
    ASSERT_TRUE(encoded);
    EXPECT_EQ(std::string(encoded->begin(), encoded->end()), c.out);
  }
  auto cedilla = kit::codepage::encode("Façade", CodePage::Ansi1251, Unmappable::NumericCharRef);
  ASSERT_TRUE(cedilla);
  EXPECT_EQ(std::string(cedilla->begin(), cedilla->end()), "Fa&#231;ade");
  auto astral = kit::codepage::encode("𝄞", CodePage::Ansi1252, Unmappable::DxfEscape);
  ASSERT_TRUE(astral);
  EXPECT_EQ(std::string(astral->begin(), astral->end()), "\\U+D834\\U+DD1E");

  auto invalid = kit::codepage::encode("ab\xFF", CodePage::Ansi1252);
  ASSERT_FALSE(invalid);
  EXPECT_EQ(invalid.error().to_string(), "invalid UTF-8 at offset 2");
  auto replaced = kit::codepage::encode("ab\xFF", CodePage::Utf8, Unmappable::Question);
  ASSERT_TRUE(replaced);
  EXPECT_EQ(std::string(replaced->begin(), replaced->end()), "ab\uFFFD");
}

TEST(Codepage, ConvertsOnSeveralThreadsAtOnce) {
  // Each thread keeps its own converters; interleaved use must not mix their states.
  std::vector<int> failures(4, 0);
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < failures.size(); ++t) {
    threads.emplace_back([&failures, t] {
      for (int i = 0; i < 500; ++i) {
        for (const RoundTrip& c : kRoundTrips) {
          auto encoded = kit::codepage::encode(c.utf8, c.page);
          if (kit::codepage::decode(c.bytes, c.page) != c.utf8 || !encoded || *encoded != c.bytes) ++failures[t];
        }
      }
    });
  }
  for (std::thread& th : threads) th.join();
  EXPECT_EQ(failures, std::vector<int>(4, 0));
}

TEST(Codepage, NamesAndNumbers) {
  struct Case { std::string_view text; std::optional<CodePage> page; };
  const Case cases[] = {
      {"ANSI_1252", CodePage::Ansi1252}, {"ansi_1250", CodePage::Ansi1250}, {"Ansi_1258", CodePage::Ansi1258},
      {"ANSI_874", CodePage::Ansi874},   {"ANSI_932", CodePage::Ansi932},   {"ANSI_936", CodePage::Ansi936},
      {"ANSI_949", CodePage::Ansi949},   {"ANSI_950", CodePage::Ansi950},   {"DOS437", CodePage::Dos437},
      {"dos850", CodePage::Dos850},      {"DOS866", CodePage::Dos866},      {"DOS932", CodePage::Ansi932},
      {"ISO8859-1", CodePage::Iso8859_1}, {"iso8859-15", CodePage::Iso8859_15}, {"ISO8859-10", CodePage::Iso8859_10},
      {"UTF-8", CodePage::Utf8},         {"utf8", CodePage::Utf8},          {"MACINTOSH", CodePage::Macintosh},
      {"BIG5", CodePage::Ansi950},       {"GB2312", CodePage::Ansi936},     {"KSC5601", CodePage::Ansi949},
      {"1252", CodePage::Ansi1252},      {"cp1251", CodePage::Ansi1251},    {"windows-1257", CodePage::Ansi1257},
      {"850", CodePage::Dos850},         {"65001", CodePage::Utf8},
      {"", std::nullopt},                {"ANSI_1361", std::nullopt},       {"ANSI_9999", std::nullopt},
      {" ANSI_1252", std::nullopt},      {"ISO8859-12", std::nullopt},      {"+1252", std::nullopt},
      {"CP", std::nullopt},              {"ANSI_1252x", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(kit::codepage::from_name(c.text), c.page) << '"' << c.text << '"';

  for (CodePage page : kit::codepage::all()) {
    EXPECT_EQ(kit::codepage::from_name(kit::codepage::name(page)), page) << kit::codepage::name(page);
    EXPECT_EQ(kit::codepage::from_number(static_cast<std::uint32_t>(page)), page);
  }
  EXPECT_EQ(kit::codepage::name(CodePage::Ansi1252), "ANSI_1252");
  EXPECT_EQ(kit::codepage::name(CodePage::Iso8859_2), "ISO8859-2");
  EXPECT_EQ(kit::codepage::from_number(1200), std::nullopt);
}

}  // namespace
