#include <wirra/dcl/dcl.hpp>

#include "outline.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wirra::dcl {
namespace {

using test::outline;
using Tag = TileKind::Tag;

DclFile parse_ok(std::string_view text) {
  auto file = parse_dcl(text);
  EXPECT_TRUE(file.has_value()) << text << "\n" << (file ? "" : file.error().to_string_with_position());
  return file ? *file : DclFile{};
}

const DialogDefinition& dialog(const DclFile& file, const std::string& name) {
  static const DialogDefinition kNone;
  const auto it = file.find(name);
  EXPECT_NE(it, file.end()) << "no dialog " << name;
  return it == file.end() ? kNone : it->second;
}

TEST(ParseDcl, EmptyAndCommentOnlyTextsHaveNoDialogs) {
  EXPECT_TRUE(parse_ok("").empty());
  EXPECT_TRUE(parse_ok("// nothing\n/* here */").empty());
  EXPECT_TRUE(parse_ok("\xEF\xBB\xBF").empty());
}

TEST(ParseDcl, DialogAttributes) {
  for (const char* text : {"hello : dialog { label = Hi; width = 30; }", "hello : dialog { label = \"Hi\"; width = 30; }"}) {
    const DclFile file = parse_ok(text);
    ASSERT_EQ(file.size(), 1U);
    const DialogDefinition& d = dialog(file, "hello");
    EXPECT_EQ(d.label, "Hi");
    EXPECT_EQ(d.width, 30.0F);
    EXPECT_FALSE(d.height.has_value());
    EXPECT_TRUE(d.tiles.empty());
  }
  const DialogDefinition d = dialog(parse_ok("d : dialog { initial_focus = \"name\"; height = 10.5; foo = 1; }"), "d");
  EXPECT_EQ(d.initial_focus, "name");
  EXPECT_EQ(d.height, 10.5F);
  EXPECT_EQ(d.label, "");
}

TEST(ParseDcl, EveryTopLevelDefinitionIsADialog) {
  const DclFile file = parse_ok("hello : button { label = B; }");
  EXPECT_EQ(dialog(file, "hello").label, "B");
}

TEST(ParseDcl, LaterDefinitionReplacesEarlier) {
  const DclFile file = parse_ok("d : dialog { label = one; } d : dialog { label = two; }");
  ASSERT_EQ(file.size(), 1U);
  EXPECT_EQ(dialog(file, "d").label, "two");
}

TEST(ParseDcl, NamedNestedTile) {
  const DclFile file = parse_ok("dlg : dialog { b1 : button { key = ok; label = OK; is_default = true; } }");
  const auto& tiles = dialog(file, "dlg").tiles;
  ASSERT_EQ(tiles.size(), 1U);
  EXPECT_EQ(tiles[0].kind, TileKind(Tag::Button));
  EXPECT_EQ(tiles[0].key, "ok");
  EXPECT_EQ(tiles[0].label, "OK");
  EXPECT_TRUE(tiles[0].is_default);
  EXPECT_FALSE(tiles[0].is_cancel);
  EXPECT_TRUE(tiles[0].attributes.empty());
}

// Tiles without a name (": button { ... }") are the usual form in DCL files; they and the
// references ": ok_cancel;" and "ok_cancel;" are tiles.
TEST(ParseDcl, AnonymousTilesAndReferences) {
  const DclFile file = parse_ok(R"(
    d : dialog {
      label = "Top";
      : row { : button { key = "b"; label = "B"; } : text { key = "t"; } }
      : ok_cancel;
      ok_cancel_help;
      spacer;
      : spacer_1;
      is_default;
      x : ok_cancel { }
    })");
  const DialogDefinition& d = dialog(file, "d");
  EXPECT_EQ(d.label, "Top");
  EXPECT_EQ(outline(d.tiles), "Row[Button(b) Text(t)] OkCancel OkCancelHelp Spacer Other(spacer_1) OkCancel");
  EXPECT_EQ(d.tiles[0].children[0].label, "B");
}

TEST(ParseDcl, ChainedTypeNamesTakeTheFirst) {
  const DclFile file = parse_ok("d : dialog { a : b : c { key = k; } : button : x { } }");
  EXPECT_EQ(outline(dialog(file, "d").tiles), "Other(b)(k) Button");
}

TEST(ParseDcl, TileAttributesAndFlags) {
  const DclFile file = parse_ok(R"(d : dialog { : edit_box {
      key = "name"; label = "Name:"; value = 007; edit_width = 20; edit_width = 30;
      is_cancel = yes; alignment = left; mnemonic = "N"; } })");
  const DclTile& t = dialog(file, "d").tiles.at(0);
  EXPECT_EQ(t.kind, TileKind(Tag::EditBox));
  EXPECT_EQ(t.value, "7");
  EXPECT_TRUE(t.is_cancel);
  EXPECT_EQ(t.attributes.size(), 3U);
  EXPECT_EQ(t.attributes.at("edit_width"), "30");
  EXPECT_EQ(t.attributes.at("alignment"), "left");
  EXPECT_EQ(t.attributes.at("mnemonic"), "N");
}

TEST(ParseDcl, ValueTexts) {
  struct Case {
    std::string written;
    std::string stored;
  };
  const std::vector<Case> cases = {
      {"007;", "7"}, {"1.50;", "1.5"}, {"-2;", "-2"}, {"0.0001;", "0.0001"}, {"1.2.3;", ""},
      {"abc;", "abc"}, {"\"a b\";", "a b"}, {"{ ;", ""}, {"10000000000000000000000;", "10000000000000000000000"},
  };
  for (const Case& c : cases) {
    const DclFile file = parse_ok("d : dialog { : text { value = " + c.written + " key = k; } }");
    const auto& tiles = dialog(file, "d").tiles;
    ASSERT_EQ(tiles.size(), 1U) << c.written;
    EXPECT_EQ(tiles[0].value, c.stored) << c.written;
    EXPECT_EQ(tiles[0].key, "k") << c.written;
  }
}

TEST(ParseDcl, BraceAsValueDoesNotEndTheBody) {
  const DclFile file = parse_ok("d : dialog { : text { label = } key = k; } }");
  const auto& tiles = dialog(file, "d").tiles;
  ASSERT_EQ(tiles.size(), 1U);
  EXPECT_EQ(tiles[0].label, "");
  EXPECT_EQ(tiles[0].key, "k");
}

TEST(ParseDcl, FlagTruth) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"0", false}, {"false", false}, {"\"\"", false}, {"1", true}, {"true", true}, {"yes", true}, {"FALSE", true},
  };
  for (const auto& [written, expected] : cases) {
    const DclFile file = parse_ok("d : dialog { : button { is_default = " + written + "; } }");
    EXPECT_EQ(dialog(file, "d").tiles.at(0).is_default, expected) << written;
  }
  // "is_default;" alone is no attribute and no tile.
  const DclFile file = parse_ok("d : dialog { : button { is_default; } }");
  EXPECT_FALSE(dialog(file, "d").tiles.at(0).is_default);
  EXPECT_TRUE(dialog(file, "d").tiles.at(0).children.empty());
}

TEST(ParseDcl, DialogSizes) {
  struct Case {
    std::string written;
    std::optional<float> width;
  };
  const std::vector<Case> cases = {
      {"30", 30.0F}, {"30.5", 30.5F}, {"\"1e2\"", 100.0F}, {"abc", std::nullopt}, {"inf", std::nullopt},
      {"\"inf\"", std::nullopt}, {"\"1e39\"", std::nullopt}, {"\"+4\"", 4.0F},
  };
  for (const Case& c : cases) {
    const DclFile file = parse_ok("d : dialog { width = " + c.written + "; }");
    EXPECT_EQ(dialog(file, "d").width, c.width) << c.written;
  }
  // A later bad width clears an earlier good one.
  EXPECT_FALSE(dialog(parse_ok("d : dialog { width = 3; width = x; }"), "d").width.has_value());
}

TEST(ParseDcl, IncludeIsSkippedWithTwoTokens) {
  EXPECT_EQ(parse_ok("include \"base.dcl\"; d : dialog { }").size(), 1U);
  EXPECT_EQ(parse_ok("@include \"base.dcl\"; d : dialog { }").size(), 1U);
  // Without the semicolon the next definition's name goes with it.
  const DclFile file = parse_ok("@include \"base.dcl\" d : dialog { } e : dialog { }");
  EXPECT_EQ(file.size(), 1U);
  EXPECT_TRUE(file.contains("e"));
}

TEST(ParseDcl, MissingFinalBraceKeepsWhatWasRead) {
  const DclFile file = parse_ok("d : dialog { label = L; : row { : button { key = b; }");
  EXPECT_EQ(dialog(file, "d").label, "L");
  EXPECT_EQ(outline(dialog(file, "d").tiles), "Row[Button(b)]");
}

TEST(ParseDcl, StrayTokensAreSkipped) {
  const DclFile file = parse_ok("; } = 5 d : 7 e : dialog { = ; 5 x } f");
  ASSERT_EQ(file.size(), 1U);
  EXPECT_TRUE(file.contains("e"));
}

struct ErrorCase {
  std::string text;
  std::string message;
  TextPos pos;
};

TEST(ParseDcl, ErrorsNameTheProblemAndWhere) {
  const std::vector<ErrorCase> cases = {
      {"d : dialog", "DCL parse error: unexpected end of input", {1, 11, 10}},
      {"d : dialog ;", "DCL parse error: expected LBrace, got Semicolon", {1, 12, 11}},
      {"d : dialog\n  row", "DCL parse error: expected LBrace, got Ident(\"row\")", {2, 3, 13}},
      {"a : b : c { }", "DCL parse error: expected LBrace, got Colon", {1, 7, 6}},
      {"d : dialog { t : button", "DCL parse error: unexpected end of input", {1, 24, 23}},
      {"d : dialog { t : button 5 }", "DCL parse error: expected LBrace, got Number(5.0)", {1, 25, 24}},
      {"d : dialog { : row\n\"x\" }", "DCL parse error: expected LBrace, got String(\"x\")", {2, 1, 19}},
      {"d : dialog { : row", "DCL parse error: unexpected end of input", {1, 19, 18}},
  };
  for (const ErrorCase& c : cases) {
    const auto result = parse_dcl(c.text);
    ASSERT_FALSE(result.has_value()) << c.text;
    EXPECT_EQ(result.error().to_string(), c.message) << c.text;
    EXPECT_EQ(result.error().pos, c.pos) << c.text;
  }
}

std::string nested(int levels) {
  std::string text = "d : dialog {";
  for (int i = 0; i < levels; ++i) text += " : column {";
  for (int i = 0; i < levels; ++i) text += " }";
  return text + " }";
}

TEST(ParseDcl, NestingLimit) {
  const auto ok = parse_dcl(nested(128));
  ASSERT_TRUE(ok.has_value());
  const DclTile* t = &ok->at("d").tiles.at(0);
  int depth = 1;
  while (!t->children.empty()) {
    t = &t->children[0];
    ++depth;
  }
  EXPECT_EQ(depth, 128);

  const auto deep = parse_dcl(nested(129));
  ASSERT_FALSE(deep.has_value());
  EXPECT_EQ(deep.error().to_string(), "DCL tile nesting too deep");
  EXPECT_EQ(deep.error().kind, DclErrorKind::NestingTooDeep);
  EXPECT_EQ(deep.error().pos.column, 12U + 129U * 11U);   // the 129th "{"

  // A reference one level too deep fails the same way, and a huge nesting never recurses far.
  std::string ref = nested(128);
  ref.insert(ref.find(" }"), " ok_cancel;");
  EXPECT_FALSE(parse_dcl(ref).has_value());
  EXPECT_FALSE(parse_dcl(nested(100000)).has_value());
}

TEST(ParseDcl, NumberValueText) {
  EXPECT_EQ(number_value_text(30.0), "30");
  EXPECT_EQ(number_value_text(2.5), "2.5");
  EXPECT_EQ(number_value_text(-2.0), "-2");
  EXPECT_EQ(number_value_text(0.0001), "0.0001");
  EXPECT_EQ(number_value_text(1e20), "100000000000000000000");
}

}  // namespace
}  // namespace wirra::dcl
