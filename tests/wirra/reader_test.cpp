#include "lisp_eval_support.hpp"

#include <gtest/gtest.h>

namespace wirra {
namespace {

std::string read_print(Interp& interp, std::string_view text) {
  auto forms = read_forms(text, interp);
  if (!forms) return "ERR: " + forms.error().message();
  std::string out;
  for (const Value& v : *forms) {
    if (!out.empty()) out += " | ";
    print_value(interp, out, v, true);
  }
  return out;
}

struct ReadCase {
  std::string_view text;
  std::string_view printed;
};

TEST(Reader, FormsAndAtoms) {
  Interp interp;
  const ReadCase cases[] = {
      {"", ""},
      {"  ; comment only\n ;| block |; ", ""},
      {"(a ;| open block", "ERR: unterminated list"},
      {"1 ;| unterminated block at top level", "1"},
      {"(a . b)", "(A . B)"},
      {"(a .b)", "(A .B)"},
      {"(a .'b)", "(A . (QUOTE B))"},
      {"( . 5)", "5"},
      {"(1 2 . (3 4))", "(1 2 3 4)"},
      {"()", "nil"},
      {"'x", "(QUOTE X)"},
      {"`(a ,b ,@c)", "(BACKQUOTE (A (COMMA B) (COMMA-SPLICE C)))"},
      {"2147483647 -2147483648", "2147483647 | -2147483648"},
      {"2147483648 -2147483649", "2.14748e+09 | -2.14748e+09"},
      {"+5 - + 1+ 1- /= ++5 1e .b #<x>", "5 | - | + | 1+ | 1- | /= | ++5 | 1E | .B | #<X>"},
      {"1e3 .5 5. -.5 007", "1000.0 | 0.5 | 5.0 | -0.5 | 7"},
      {"1e999", "inf"},
      {"NIL Nil nil t T tt", "nil | nil | nil | T | T | TT"},
      {"car CAR Car c:line straße", "CAR | CAR | CAR | C:LINE | STRASSE"},
      {"\xEF\xBB\xBF(a)", "\xEF\xBB\xBF | (A)"},
      {"\"a\\tb\" \"\\101\" \"\\8\" \"q\\q\"", "\"a\\tb\" | \"A\" | \"\\\\8\" | \"q\\\\q\""},
      {"\"\\351\"", "\"\xC3\xA9\""},
      {"\"line\nbreak\"", "\"line\\nbreak\""},
      {"\"\\e\\r\\\"\\\\\"", "\"\\e\\r\\\"\\\\\""},
  };
  for (const auto& c : cases) EXPECT_EQ(read_print(interp, c.text), c.printed) << c.text;
}

TEST(Reader, SevenMessages) {
  Interp interp;
  const ReadCase cases[] = {
      {"(a", "ERR: unterminated list"},
      {"(a ; comment to the end", "ERR: unterminated list"},
      {")", "ERR: extra right paren on input"},
      {"(a .)", "ERR: extra right paren on input"},
      {"'", "ERR: unexpected end of input"},
      {"' ;| unterminated", "ERR: unexpected end of input"},
      {"(a . ", "ERR: unexpected end of input"},
      {",", "ERR: unexpected end of input"},
      {"(a . b c)", "ERR: malformed dotted list"},
      {"(a . b", "ERR: malformed dotted list"},
      {"\"abc", "ERR: unterminated string"},
      {"\"abc\\", "ERR: unterminated string escape"},
      {"(1 2) )", "ERR: extra right paren on input"},
  };
  for (const auto& c : cases) EXPECT_EQ(read_print(interp, c.text), c.printed) << c.text;
  auto err = read_forms("(", interp);
  ASSERT_FALSE(err);
  EXPECT_EQ(err.error().code(), LispErrc::Syntax);
  EXPECT_EQ(err.error().display(), "; reader error: unterminated list");
}

TEST(Reader, NestingLimit) {
  Interp interp;
  auto nested = [](int lists, std::string_view inner) {
    return std::string(static_cast<std::size_t>(lists), '(') + std::string(inner) +
           std::string(static_cast<std::size_t>(lists), ')');
  };
  EXPECT_TRUE(read_forms(nested(127, "x"), interp));
  auto too_deep = read_forms(nested(128, "x"), interp);
  ASSERT_FALSE(too_deep);
  EXPECT_EQ(too_deep.error().message(), "expression nesting too deep");
  EXPECT_TRUE(read_forms(nested(128, ""), interp));
  // Far deeper input fails cleanly instead of exhausting the stack.
  EXPECT_FALSE(read_forms(nested(100000, "x"), interp));
  EXPECT_FALSE(read_forms(std::string(100000, '\''), interp));
}

TEST(Reader, ReadBackOfPrintedStrings) {
  Interp interp;
  const std::string_view samples[] = {"tab\there", "quote\"back\\slash", "\\U+0041 kept", "\\U+00G1 doubled",
                                      "esc\x1b cr\r lf\n"};
  for (std::string_view s : samples) {
    const std::string printed = print_to_string(interp, Value::str(s), true);
    auto back = read_forms(printed, interp);
    ASSERT_TRUE(back) << printed;
    ASSERT_EQ(back->size(), 1u);
    EXPECT_EQ((*back)[0].as_str(), s) << printed;
  }
}

}  // namespace
}  // namespace wirra

namespace wirra {
namespace {

TEST(Reader, ArbitraryBytesNeverCrash) {
  Interp interp;
  std::uint64_t state = 0x9E3779B97F4A7C15ULL;
  auto next = [&] {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  };
  constexpr std::string_view kAlphabet = "()'`,@.\";|\\ \n\tabc123e+-#\x80\xC3\xA9";
  for (int round = 0; round < 2000; ++round) {
    std::string text;
    const std::size_t len = next() % 64;
    for (std::size_t k = 0; k < len; ++k) {
      text += (next() % 8 == 0) ? static_cast<char>(next() & 0xFF) : kAlphabet[next() % kAlphabet.size()];
    }
    auto forms = read_forms(text, interp);
    if (!forms) {
      EXPECT_EQ(forms.error().code(), LispErrc::Syntax) << text;
      continue;
    }
    for (const Value& v : *forms) (void)print_to_string(interp, v, true);
  }
}

}  // namespace
}  // namespace wirra
