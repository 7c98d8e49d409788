#include <orvo/cad/text_decorations.hpp>

#include <gtest/gtest.h>

namespace orvo::cad {
namespace {

TEST(TextDecorations, RangesInVisiblePositions) {
  using R = std::vector<std::pair<std::size_t, std::size_t>>;
  struct Case {
    const char* text;
    R under, over;
  };
  const Case cases[] = {
      {"%%uABC%%u", {{0, 3}}, {}},
      {"A%%oB", {}, {{1, 2}}},
      {"AB%%u", {{2, 2}}, {}},
      {"%%d%%uX%%u", {{1, 2}}, {}},
      {"%%u\u00C7%%uA%%", {{0, 1}}, {}},     // a code point counts once; trailing %% is two characters
      {"%%5%%uX", {{3, 4}}, {}},             // %% before a digit: two ordinary characters
      {"%%o%%uAB%%o", {{0, 2}}, {{0, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const TextDecorations d = parse_text_decorations(c.text);
    EXPECT_EQ(d.underline, c.under);
    EXPECT_EQ(d.overline, c.over);
  }
}

}  // namespace
}  // namespace orvo::cad
