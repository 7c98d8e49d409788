#include <orvo/cad/text_utils.hpp>

#include <gtest/gtest.h>

namespace orvo::cad::text_utils {
namespace {

TEST(DecodePercentCodes, Table) {
  const std::pair<const char*, const char*> cases[] = {
      {"%%c25", "\u00D825"}, {"%%C", "\u00D8"}, {"50%%%", "50%"}, {"%%", "%%"},        {"%%x", "%%x"},
      {"%%0659", "A9"},      {"%%300", "%%300"}, {"%%1", "%%1"},  {"100%", "100%"},    {"%%d%%p%%u", "\u00B0\u00B1"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(decode_percent_codes(in), out) << in;
}

TEST(DecodeUnicodeEscapes, Table) {
  const std::pair<const char*, const char*> cases[] = {
      {"\\U+00B0", "\u00B0"},   {"\\u+2300", "\u00D8"},  {"\\U+D800", "\\U+D800"},
      {"\\U+00G0", "\\U+00G0"}, {"a\\U+00B", "a\\U+00B"}, {"\\U+1F600", "\u1F60" "0"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(decode_unicode_escapes(in), out) << in;
}

TEST(FixDoubleEncodedUtf8, RepairsTurkishLetters) {
  // Each letter's UTF-8 bytes read back as Windows-1252 and encoded again.
  EXPECT_EQ(fix_double_encoded_utf8("\u00C3\u2021\u00C4\u017E\u00C4\u00B0\u00C3\u2013\u00C5\u017E\u00C3\u0153"),
            "\u00C7\u011E\u0130\u00D6\u015E\u00DC");
  EXPECT_EQ(fix_double_encoded_utf8("plain"), "plain");
  EXPECT_EQ(fix_double_encoded_utf8(""), "");
}

TEST(ParagraphFormat, ParsesIndentsAndTabs) {
  ParagraphFormat f = parse_paragraph_format({}, "xi-2,l2,t4,8,2");
  EXPECT_EQ(f.indent_first, -2);
  EXPECT_EQ(f.indent_left, 2);
  EXPECT_EQ(f.tab_stops, (std::vector<double>{2, 4, 8}));
  EXPECT_EQ(parse_paragraph_format({}, "t4,q*,8").tab_stops, (std::vector<double>{4}));
  ParagraphFormat before;
  before.indent_left = 9;
  EXPECT_EQ(parse_paragraph_format(before, "l").indent_left, 0);
}

TEST(Stacks, ParseAndPlainText) {
  EXPECT_EQ(parse_stack("1/2"), (MTextStack{"1", "2", '/'}));
  EXPECT_EQ(parse_stack("+0.1^ -0.2"), (MTextStack{"+0.1", "-0.2", '^'}));
  EXPECT_FALSE(parse_stack("abc"));
  EXPECT_EQ(stack_plain_text("1#2"), "1/2");
  EXPECT_EQ(stack_plain_text("a^ b"), "a\nb");
  EXPECT_EQ(stack_plain_text("3#"), "3");
}

}  // namespace
}  // namespace orvo::cad::text_utils
