#include <wirra/dcl/token.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wirra::dcl {
namespace {

std::string displays(std::string_view text) {
  std::string out;
  for (const DclToken& t : tokenize_dcl(text)) {
    if (!out.empty()) out += ' ';
    out += t.display();
  }
  return out;
}

struct TokenCase {
  std::string text;
  std::string tokens;
};

TEST(TokenizeDcl, TokensAndTheirDisplayForms) {
  const std::vector<TokenCase> cases = {
      {"", ""},
      {"// only a comment\n/* and a block */", ""},
      {"a : dialog { }", "Ident(\"a\") Colon Ident(\"dialog\") LBrace RBrace"},
      {"key = \"ok\";", "Ident(\"key\") Equals String(\"ok\") Semicolon"},
      {"x = 30; y = 2.5; z = -2; w = 007;", "Ident(\"x\") Equals Number(30.0) Semicolon Ident(\"y\") Equals "
                                            "Number(2.5) Semicolon Ident(\"z\") Equals Number(-2.0) Semicolon "
                                            "Ident(\"w\") Equals Number(7.0) Semicolon"},
      {"10000000000000000 0.00001 0", "Number(1e16) Number(1e-5) Number(0.0)"},
      {"1.2.3 4", "Number(4.0)"},               // a run that does not convert yields nothing
      {"- 5 -x", "Number(5.0) Ident(\"x\")"},   // a lone minus is skipped
      {"@include \"base.dcl\"", "Ident(\"include\") String(\"base.dcl\")"},
      {"a/b/*c*/d//e\nf", "Ident(\"a\") Ident(\"b\") Ident(\"d\") Ident(\"f\")"},
      {"/* never closed", ""},
      {"\xEF\xBB\xBFok", "Ident(\"ok\")"},   // a byte-order mark starts no token
      {"fixed_width-2 _x", "Ident(\"fixed_width-2\") Ident(\"_x\")"},
      {"\xC3\xA9t\xC3\xA9 \xE2\x85\xA0x", "Ident(\"\xC3\xA9t\xC3\xA9\") Ident(\"\xE2\x85\xA0x\")"},   // été, Ⅰx
      {"a,b(c)#d", "Ident(\"a\") Ident(\"b\") Ident(\"c\") Ident(\"d\")"},
      {"\xFF" "a", "Ident(\"a\")"},   // ill-formed bytes are skipped
  };
  for (const TokenCase& c : cases) EXPECT_EQ(displays(c.text), c.tokens) << c.text;
}

TEST(TokenizeDcl, StringEscapes) {
  struct Case {
    std::string text;
    std::string value;
  };
  const std::vector<Case> cases = {
      {R"("a\qb")", "aqb"},
      {R"("say \"hi\"")", "say \"hi\""},
      {R"("back\\slash")", "back\\slash"},
      {R"("line\nnext\ttab")", "line\nnext\ttab"},
      {R"("unterminated)", "unterminated"},
      {"\"ends with \\", "ends with \\"},
      {"\"multi\nline\"", "multi\nline"},
  };
  for (const Case& c : cases) {
    const auto tokens = tokenize_dcl(c.text);
    ASSERT_EQ(tokens.size(), 1U) << c.text;
    EXPECT_EQ(tokens[0].kind, DclTokenKind::String);
    EXPECT_EQ(tokens[0].text, c.value) << c.text;
  }
}

TEST(TokenizeDcl, DisplayEscapesStringPayloads) {
  DclToken t;
  t.kind = DclTokenKind::String;
  t.text = std::string("q\"b\\n\nr\rt\tz") + '\0' + "\x1b";
  EXPECT_EQ(t.display(), R"(String("q\"b\\n\nr\rt\tz\0\u{1b}"))");
}

TEST(TokenizeDcl, PositionsCountLinesAndCodePoints) {
  const auto tokens = tokenize_dcl("a\n  \xC3\xA9 = 1;");
  ASSERT_EQ(tokens.size(), 5U);
  EXPECT_EQ(tokens[0].pos, (TextPos{1, 1, 0}));
  EXPECT_EQ(tokens[1].pos, (TextPos{2, 3, 4}));
  EXPECT_EQ(tokens[2].pos, (TextPos{2, 5, 7}));   // é is one column, two bytes
  EXPECT_EQ(end_position("a\nbc"), (TextPos{2, 3, 4}));
}

}  // namespace
}  // namespace wirra::dcl
