// The DCL files of other projects' LISP programs, read in place from the shared test data.
#include <wirra/dcl/dcl.hpp>

#include "outline.hpp"
#include "support/testdata.hpp"

#include <kit/fs.hpp>
#include <kit/text/utf8.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace wirra::dcl {
namespace {

using test::outline;
using Tag = TileKind::Tag;

std::string read_text(const std::filesystem::path& path) {
  auto bytes = kit::read_file(path);
  EXPECT_TRUE(bytes.has_value()) << path;
  if (!bytes) return {};
  return kit::utf8::sanitize(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}

DclFile parse_file(const std::filesystem::path& path) {
  auto file = parse_dcl(read_text(path));
  EXPECT_TRUE(file.has_value()) << path << ": " << (file ? "" : file.error().to_string_with_position());
  return file ? *file : DclFile{};
}

const std::vector<std::string> kFiles = {
    "dcl/clautolisp/all-widgets.dcl", "dcl/clautolisp/greet.dcl",  "dcl/clautolisp/listpick.dcl",
    "dcl/velisp/base.dcl",            "dcl/velisp/calc.dcl",       "dcl/velisp/demo.dcl",
    "dcl/velisp/fifteen.dcl",         "dcl/velisp/mines.dcl",      "dcl/velisp/slides.dcl",
    "dcl/vlisputils/dcl_cheat_sheet.dcl", "dcl/vlisputils/progressbar.dcl",
};

TEST(RealDclFiles, EveryFileParsesIntoDialogsWithTiles) {
  for (const std::string& name : kFiles) {
    TALVERN_REQUIRE_TESTDATA(path, name);
    const DclFile file = parse_file(path);
    EXPECT_FALSE(file.empty()) << name;
    std::size_t tiles = 0;
    for (const auto& [dialog_name, d] : file) tiles += d.tiles.size();
    EXPECT_GT(tiles, 0U) << name;
  }
}

TEST(RealDclFiles, GreetDialog) {
  TALVERN_REQUIRE_TESTDATA(path, "dcl/clautolisp/greet.dcl");
  const DclFile file = parse_file(path);
  ASSERT_EQ(file.size(), 1U);
  const DialogDefinition& d = file.at("greet");
  EXPECT_EQ(d.label, "Greeting");
  EXPECT_EQ(outline(d.tiles), "Text EditBox(name) Toggle(shout) OkCancel");
  EXPECT_EQ(d.tiles[0].label, "Enter your name:");
  EXPECT_EQ(d.tiles[1].label, "Name");
  EXPECT_EQ(d.tiles[1].attributes.at("edit_width"), "30");
  EXPECT_EQ(d.tiles[2].label, "Shout?");
}

TEST(RealDclFiles, AllWidgetsDialog) {
  TALVERN_REQUIRE_TESTDATA(path, "dcl/clautolisp/all-widgets.dcl");
  const DclFile file = parse_file(path);
  const DialogDefinition& d = file.at("all_widgets");
  EXPECT_EQ(d.label, "All Widgets");
  EXPECT_EQ(outline(d.tiles),
            "Text(hdr) BoxedColumn[Text(info) EditBox(name)] BoxedRow[Toggle(shout) PopupList(colour)] "
            "BoxedColumn[RadioColumn(size)[RadioButton(small) RadioButton(medium) RadioButton(large)]] "
            "BoxedColumn[ListBox(fruit)] BoxedRow[Slider(volume) Image(swatch) Other(image_button)(logo)] "
            "Spacer Button(reset) OkCancel");
  EXPECT_EQ(d.tiles[1].label, "Text and edit");
  const DclTile& slider = d.tiles[5].children[0];
  EXPECT_EQ(slider.attributes.at("min_value"), "0");
  EXPECT_EQ(slider.attributes.at("max_value"), "10");
  EXPECT_EQ(d.tiles[5].children[2].attributes.at("color"), "2");
  EXPECT_EQ(d.tiles[6].attributes.at("height"), "1");
}

// A file of prototypes: each top-level definition is a dialog of its own, and tiles of a
// prototype's type keep only their own attributes.
TEST(RealDclFiles, BasePrototypes) {
  TALVERN_REQUIRE_TESTDATA(path, "dcl/velisp/base.dcl");
  const DclFile file = parse_file(path);
  EXPECT_EQ(file.size(), 12U);
  EXPECT_TRUE(file.at("ok_button").tiles.empty());
  EXPECT_TRUE(file.at("spacer_1").tiles.empty());
  EXPECT_EQ(file.at("spacer_1").width, 1.0F);
  EXPECT_EQ(outline(file.at("ok_cancel").tiles), "Row[Other(ok_button) Other(cancel_button)]");
  const DclTile& ok = file.at("ok_cancel").tiles[0].children[0];
  EXPECT_TRUE(ok.is_default);
  EXPECT_FALSE(ok.key.has_value());
  EXPECT_EQ(ok.attributes.at("width"), "8");
  EXPECT_EQ(outline(file.at("ok_cancel_help_errtile").tiles),
            "Row[Other(ok_button) Other(cancel_button) Other(help_button)] Row[ErrTile]");
  EXPECT_EQ(file.at("ok_cancel_help_errtile").tiles[1].attributes.at("alignment"), "left");
}

TEST(RealDclFiles, CalculatorGrid) {
  TALVERN_REQUIRE_TESTDATA(path, "dcl/velisp/calc.dcl");
  const DclFile file = parse_file(path);
  const DialogDefinition& d = file.at("calc_dlg");
  EXPECT_EQ(d.label, "Calculator");
  ASSERT_EQ(d.tiles.size(), 3U);
  EXPECT_EQ(d.tiles[0].key, "input");
  EXPECT_EQ(d.tiles[0].value, "0");
  EXPECT_EQ(d.tiles[0].attributes.at("is_enabled"), "false");
  const DclTile& grid = d.tiles[1];
  ASSERT_EQ(grid.children.size(), 5U);
  for (const DclTile& row : grid.children) {
    EXPECT_EQ(row.kind, TileKind(Tag::Row));
    EXPECT_EQ(row.children.size(), 4U);
  }
  EXPECT_EQ(outline(grid.children[4].children),
            "Other(calc_button)(zero) Other(calc_button)(period) Other(calc_button)(equal) Other(calc_button)(add)");
  EXPECT_EQ(grid.children[1].children[3].label, "/");
  const DclTile& exit = d.tiles[2].children.at(0);
  EXPECT_EQ(exit.label, "Exit");
  EXPECT_TRUE(exit.is_default);
}

TEST(RealDclFiles, CheatSheetDialog) {
  TALVERN_REQUIRE_TESTDATA(path, "dcl/vlisputils/dcl_cheat_sheet.dcl");
  const DclFile file = parse_file(path);
  const DialogDefinition& d = file.at("DCL_CHEAT_SHEET");
  EXPECT_EQ(outline(d.tiles),
            "Row[Text BoxedRadioColumn[RadioButton(rb1) RadioButton(rb2)] "
            "BoxedColumn[PopupList(selections) TextPart Image(img)] Spacer Slider(slider) EditBox(editallow)] "
            "Row[Text EditBox(name) Toggle(checkbox) Button(accept1) Other(cancel_button)(cancel1) Button(settext) "
            "ErrTile ListBox(listbox)] "
            "Row[RadioRow(radiorow)[RadioButton(choice1) RadioButton(choice2) RadioButton(choice3)] PopupList(popuplist)] "
            "OkCancelHelp");
  const DclTile& rb1 = d.tiles[0].children[1].children[0];
  EXPECT_EQ(rb1.value, "1");
  EXPECT_EQ(rb1.label, "&Radio button one");
  const DclTile& img = d.tiles[0].children[2].children[2];
  EXPECT_EQ(img.attributes.at("height"), "1");
  EXPECT_EQ(img.attributes.at("width"), "2");
  EXPECT_TRUE(d.tiles[1].children[4].is_cancel);
  EXPECT_EQ(d.tiles[1].children[2].value, "1");
}

TEST(RealDclFiles, ProgressBarReferencesOkCancel) {
  TALVERN_REQUIRE_TESTDATA(path, "dcl/vlisputils/progressbar.dcl");
  const DclFile file = parse_file(path);
  EXPECT_EQ(outline(file.at("progress").tiles), "EditBox(per) Button(but) Image(ima) OkCancel");
  EXPECT_EQ(file.at("progress").tiles[0].label, "Percent value (0-100)");
}

// Every prefix of a real file, and copies with a byte replaced, either parse or fail with an
// error whose position lies inside the text; none crashes.
TEST(RealDclFiles, TruncatedAndCorruptedCopiesFailWithAPosition) {
  for (const std::string& name : kFiles) {
    TALVERN_REQUIRE_TESTDATA(path, name);
    const std::string text = read_text(path);
    std::size_t failures = 0;
    const auto check = [&](const std::string& copy, std::size_t cut) {
      const auto result = parse_dcl(copy);
      if (result) return;
      ++failures;
      const DclError& e = result.error();
      EXPECT_LE(e.pos.offset, copy.size()) << name << " at " << cut;
      EXPECT_GE(e.pos.line, 1U);
      EXPECT_GE(e.pos.column, 1U);
      EXPECT_FALSE(e.to_string().empty());
    };
    for (std::size_t cut = 0; cut <= text.size(); ++cut) check(text.substr(0, cut), cut);
    // Corruptions: each position in turn gets a byte that breaks the structure.
    const std::string breakers = "{};:=\"/\xFF";
    for (std::size_t at = 0; at < text.size(); ++at) {
      std::string copy = text;
      copy[at] = breakers[at % breakers.size()];
      check(copy, at);
    }
    EXPECT_GT(failures, 0U) << name;   // a cut right after a tile's type name must fail
  }
}

TEST(RealDclFiles, CutAfterATypeNameIsAnUnexpectedEnd) {
  TALVERN_REQUIRE_TESTDATA(path, "dcl/clautolisp/greet.dcl");
  const std::string text = read_text(path);
  const std::string cut = text.substr(0, text.find("edit_box") + 8);
  const auto result = parse_dcl(cut);
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().to_string(), "DCL parse error: unexpected end of input");
  EXPECT_EQ(result.error().pos.offset, cut.size());
  EXPECT_EQ(result.error().pos.line, 4U);
}

}  // namespace
}  // namespace wirra::dcl
