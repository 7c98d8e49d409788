#include <kit/text/ascii.hpp>
#include <kit/text/utf8.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using kit::utf8::Utf8Error;

TEST(Utf8, FullCaseMapping) {
  struct Case { std::string_view in, upper, lower; };
  const Case cases[] = {
      {"straße", "STRASSE", "straße"},
      {"ß", "SS", "ß"},
      {"ﬁle", "FILE", "ﬁle"},                          // ligature expands
      {"Ǆemal", "ǄEMAL", "ǆemal"},
      {"İstanbul", "İSTANBUL", "i\u0307stanbul"},       // root locale, not Turkish
      {"ıi", "II", "ıi"},
      {"ΌΣΟΣ", "ΌΣΟΣ", "όσος"},                         // final sigma
      {"Ärger über Öl", "ÄRGER ÜBER ÖL", "ärger über öl"},
      {"abc123!", "ABC123!", "abc123!"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(kit::utf8::to_upper(c.in), c.upper) << c.in;
    EXPECT_EQ(kit::utf8::to_lower(c.in), c.lower) << c.in;
  }
  EXPECT_EQ(kit::utf8::to_upper("a\xFF" "b"), "A\uFFFDB");   // ill-formed bytes do not derail it
}

TEST(Utf8, TrimUsesUnicodeWhiteSpace) {
  struct Case { std::string_view in, both, start, end; };
  const Case cases[] = {
      {" \t\r\n abc \t", "abc", "abc \t", " \t\r\n abc"},
      {"\u00A0\u3000x y\u2003\u0085", "x y", "x y\u2003\u0085", "\u00A0\u3000x y"},
      {"\u200Bz\u200B", "\u200Bz\u200B", "\u200Bz\u200B", "\u200Bz\u200B"},   // ZWSP is not White_Space
      {"   ", "", "", ""},
      {"", "", "", ""},
      {" \xFF ", "\xFF", "\xFF ", " \xFF"},          // stops at ill-formed bytes
      {"\xE2\x80 ", "\xE2\x80", "\xE2\x80 ", "\xE2\x80"},
      {" é ", "é", "é ", " é"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(kit::utf8::trim(c.in), c.both) << c.in;
    EXPECT_EQ(kit::utf8::trim_start(c.in), c.start) << c.in;
    EXPECT_EQ(kit::utf8::trim_end(c.in), c.end) << c.in;
  }
}

TEST(Utf8, ValidateFindsMaximalSubparts) {
  struct Case { std::string_view in; std::optional<Utf8Error> error; };
  const Case cases[] = {
      {"", std::nullopt},
      {"plain ASCII", std::nullopt},
      {"é€𝄞", std::nullopt},
      {"\xEF\xBF\xBF", std::nullopt},                  // U+FFFF is a valid scalar
      {"\x80", Utf8Error{0, 1}},                       // lone continuation
      {"ab\xC0\x80", Utf8Error{2, 1}},                 // overlong
      {"\xED\xA0\x80", Utf8Error{0, 1}},               // surrogate
      {"\xF4\x90\x80\x80", Utf8Error{0, 1}},           // above U+10FFFF
      {"x\xE2\x82", Utf8Error{1, 2}},                  // truncated
      {"\xF0\x9F\x98z", Utf8Error{0, 3}},
      {"\xFF", Utf8Error{0, 1}},
  };
  for (const Case& c : cases) {
    auto result = kit::utf8::validate(c.in);
    EXPECT_EQ(kit::utf8::is_valid(c.in), !c.error.has_value()) << c.in;
    if (c.error) {
      ASSERT_FALSE(result) << c.in;
      EXPECT_EQ(result.error(), *c.error) << c.in;
    } else {
      EXPECT_TRUE(result) << c.in;
    }
  }
  EXPECT_EQ(Utf8Error({7, 2}).to_string(), "invalid UTF-8 at offset 7 (2 bytes)");
}

TEST(Utf8, NextCodePointWalksAndSkipsErrors) {
  const std::string_view text = "a\xC3\xA9\xE2\x82x\xF0\x9D\x84\x9E";
  std::vector<char32_t> seen;
  std::size_t i = 0;
  while (i < text.size()) {
    auto cp = kit::utf8::next_code_point(text, i);
    if (cp) {
      seen.push_back(cp->value);
      i += cp->length;
    } else {
      seen.push_back(0);
      i += cp.error().length;
    }
  }
  EXPECT_EQ(seen, (std::vector<char32_t>{U'a', U'é', 0, U'x', U'𝄞'}));
  EXPECT_EQ(kit::utf8::code_point_count(text), 5u);
  EXPECT_EQ(kit::utf8::code_point_count("a€𝄞"), 3u);
  EXPECT_EQ(kit::utf8::code_point_count(""), 0u);
}

TEST(Utf8, DecodeEncodeRoundTrip) {
  const std::string text = "Ab é € 中 𝄞";
  const std::u32string cps = kit::utf8::decode(text);
  EXPECT_EQ(cps, U"Ab é € 中 𝄞");
  EXPECT_EQ(kit::utf8::encode(cps), text);
  EXPECT_EQ(kit::utf8::decode("a\xFF" "b\xE2\x82"), U"a\uFFFDb\uFFFD");
  EXPECT_EQ(kit::utf8::encode(std::u32string{U'a', 0xD800, 0x110000, U'b'}), "a\uFFFD\uFFFDb");
  EXPECT_EQ(kit::utf8::sanitize("ok\xC0"), "ok\uFFFD");
}

TEST(Utf8, DecodeOrLatin1) {
  struct Case { std::string_view in, out; };
  const Case cases[] = {
      {"café", "café"},                      // valid UTF-8 is kept
      {"caf\xE9", "café"},
      {"\xC3\xA9\xE9", "Ã©é"},               // one bad byte makes the whole line Latin-1
      {"\xA0\xFF", "\u00A0ÿ"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(kit::utf8::decode_or_latin1(c.in), c.out) << c.in;
  const std::vector<std::uint8_t> bytes{'x', 0x80};
  EXPECT_EQ(kit::utf8::decode_or_latin1(bytes), "x\u0080");
}

TEST(Ascii, FoldsOnlyAsciiLetters) {
  EXPECT_EQ(kit::ascii_upper("straße ansi_1252"), "STRAßE ANSI_1252");
  EXPECT_EQ(kit::ascii_lower("ÉCOLE Abc"), "École abc");
  EXPECT_TRUE(kit::iequals_ascii("Ansi_1252", "ANSI_1252"));
  EXPECT_FALSE(kit::iequals_ascii("é", "É"));
  EXPECT_FALSE(kit::iequals_ascii("abc", "abcd"));
  EXPECT_FALSE(kit::iequals_ascii("[", "{"));   // 0x5B and 0x7B differ by the case bit, but are not letters
  static_assert(kit::ascii_upper('z') == 'Z' && kit::ascii_lower('@') == '@');
}

}  // namespace
