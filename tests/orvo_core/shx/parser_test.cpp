#include <orvo/cad/shx/parser.hpp>

#include <support/testdata.hpp>

#include <kit/log.hpp>

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace orvo::cad::shx {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Cmds = std::vector<ShapeCmd>;

Bytes read_file(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Shape sources (.shp): "*number,length,name" heads, then byte values; a value written with a
// leading 0 is hex, others decimal (negative values are signed bytes). Returns each shape's
// program bytes by number, without the font-information record.
std::map<std::uint16_t, Bytes> read_shp(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::map<std::uint16_t, Bytes> shapes;
  Bytes* current = nullptr;
  std::string line;
  while (std::getline(in, line)) {
    if (const auto semi = line.find(';'); semi != std::string::npos) line.resize(semi);
    if (line.empty()) continue;
    if (line[0] == '*') {
      const std::string number = line.substr(1, line.find(',') - 1);
      current = nullptr;
      if (std::isdigit(static_cast<unsigned char>(number[0]))) {
        const bool hex = number.size() > 1 && number[0] == '0';
        current = &shapes[static_cast<std::uint16_t>(std::stoul(number, nullptr, hex ? 16 : 10))];
      }
      continue;
    }
    if (!current) continue;
    std::string token;
    std::istringstream items(line);
    while (std::getline(items, token, ',')) {
      std::string t;
      for (char c : token)
        if (c != '(' && c != ')' && !std::isspace(static_cast<unsigned char>(c))) t += c;
      if (t.empty()) continue;
      const bool hex = t.size() > 1 && t[0] == '0';
      current->push_back(static_cast<std::uint8_t>(std::stol(t, nullptr, hex ? 16 : 10)));
    }
  }
  return shapes;
}

Bytes header(std::string_view text) {
  Bytes b(text.begin(), text.end());
  b.insert(b.end(), {'\r', '\n', 0x1A});
  return b;
}
void put16(Bytes& b, std::uint16_t v) { b.insert(b.end(), {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)}); }

struct Def {
  std::uint16_t number;
  Bytes bytes;
};
Bytes shapes_file(const std::vector<Def>& defs, std::optional<std::uint16_t> count = {}) {
  Bytes b = header("AutoCAD-86 shapes 1.0");
  put16(b, 1);
  put16(b, 200);
  put16(b, count.value_or(static_cast<std::uint16_t>(defs.size())));
  for (const Def& d : defs) {
    put16(b, d.number);
    put16(b, static_cast<std::uint16_t>(d.bytes.size()));
  }
  for (const Def& d : defs) b.insert(b.end(), d.bytes.begin(), d.bytes.end());
  return b;
}
Bytes unifont_file(const std::vector<Def>& records, std::string_view kind = "AutoCAD-86 unifont 1.0") {
  Bytes b = header(kind);
  put16(b, static_cast<std::uint16_t>(records.size()));
  for (const Def& d : records) {
    put16(b, d.number);
    put16(b, static_cast<std::uint16_t>(d.bytes.size()));
    b.insert(b.end(), d.bytes.begin(), d.bytes.end());
  }
  return b;
}

TEST(ShxParser, RealShapesLibrary) {
  TALVERN_REQUIRE_TESTDATA(path, "shx/ezdxf-ltypeshp.shx");
  const auto font = parse_font(read_file(path));
  ASSERT_TRUE(font) << font.error().describe();
  EXPECT_TRUE(font->is_shapes_file);
  EXPECT_EQ(font->name, "");
  EXPECT_EQ(font->above, 21);  // no font information and no A-Z or 0-9 shapes
  EXPECT_EQ(font->below, 0);
  EXPECT_EQ(font->fallback_advance, 21);
  ASSERT_EQ(font->glyphs.size(), 5u);
  const std::map<std::uint16_t, std::string> names{{130, "TRACK1"}, {131, "ZIG"}, {132, "BOX"}, {133, "CIRC1"}, {134, "BAT"}};
  for (const auto& [code, name] : names) {
    ASSERT_TRUE(font->glyphs.count(code)) << code;
    EXPECT_EQ(font->glyphs.at(code).name, name);
  }
  EXPECT_EQ(font->glyphs.at(130).commands,
            (Cmds{ShapeCmd::Line{0, 1}, ShapeCmd::Move{0, -1}, ShapeCmd::Line{0, -1}, ShapeCmd::End{}}));
  // CIRC1: radius 1, clockwise full circle from 180°.
  const Cmds& circ = font->glyphs.at(133).commands;
  ASSERT_EQ(circ.size(), 2u);
  const auto& arc = std::get<ShapeCmd::Arc>(circ[0].value);
  EXPECT_FLOAT_EQ(arc.radius, 1.0f);
  EXPECT_NEAR(arc.centre_dx, 1.0f, 1e-6);
  EXPECT_NEAR(arc.sweep, -2 * 3.14159265f, 1e-5);
}

TEST(ShxParser, RealShapeWithScaleCodesMatchesItsSource) {
  TALVERN_REQUIRE_TESTDATA(shx, "shx/acadsharp-test_shape.shx");
  TALVERN_REQUIRE_TESTDATA(shp, "shx/acadsharp-test_shape.shp");
  const auto font = parse_font(read_file(shx));
  ASSERT_TRUE(font) << font.error().describe();
  ASSERT_EQ(font->glyphs.size(), 1u);
  const ShxGlyph& g = font->glyphs.at(1);
  EXPECT_EQ(g.name, "MY-SHAPE");
  const auto source = read_shp(shp);
  ASSERT_EQ(source.size(), 1u);
  Bytes def{'M', 0};
  def.insert(def.end(), source.at(1).begin(), source.at(1).end());
  auto expected = build_glyph(1, def, {});
  ASSERT_TRUE(expected);
  expected->name = "MY-SHAPE";
  EXPECT_EQ(g, *expected);
  // Scaled by 149·67 / (136·2·128): the first pen-down stroke (11, 0) becomes round(3.16) = 3.
  EXPECT_EQ(g.commands.at(1), (ShapeCmd{ShapeCmd::Line{3, 0}}));
  EXPECT_TRUE(std::holds_alternative<ShapeCmd::End>(g.commands.back().value));
}

TEST(ShxParser, RealUnifontMatchesItsSource) {
  TALVERN_REQUIRE_TESTDATA(shx, "shx/iso3098.shx");
  TALVERN_REQUIRE_TESTDATA(shp, "shx/iso3098.shp");
  const auto report = parse_font_report(read_file(shx));
  ASSERT_TRUE(report) << report.error().describe();
  const ShxFont& font = report->font;
  EXPECT_FALSE(font.is_shapes_file);
  EXPECT_EQ(font.name, "iso3098");
  EXPECT_EQ(font.above, 32);
  EXPECT_EQ(font.below, 0);
  EXPECT_EQ(font.fallback_advance, 32);

  // Every shape of the source, built from the source's bytes, equals the glyph read from the file.
  const auto source = read_shp(shp);
  ShapeMap map;
  for (const auto& [code, program] : source) {
    Bytes def{0};
    def.insert(def.end(), program.begin(), program.end());
    map[code] = def;
  }
  EXPECT_EQ(font.glyphs.size(), source.size());
  for (const auto& [code, def] : map) {
    const auto expected = build_glyph(code, def, map);
    ASSERT_TRUE(expected) << code;
    ASSERT_TRUE(font.glyphs.count(code)) << code;
    EXPECT_EQ(font.glyphs.at(code), *expected) << "shape " << code;
    EXPECT_FALSE(font.glyphs.at(code).name);
  }

  // 'A' by hand from its source: 2 14 8,(-12,-32) 8,(7,4) 1 9,(10,28),(9,-28),(0,0) 2 8,(-16,8) 1
  // 8,(13,0) 2 8,(1,-12) 14 8,(-12,0) 0; the vertical-only displacements are skipped.
  const ShxGlyph& a = font.glyphs.at('A');
  EXPECT_EQ(a.commands, (Cmds{ShapeCmd::Move{7, 4}, ShapeCmd::Line{10, 28}, ShapeCmd::Line{9, -28},
                              ShapeCmd::Move{-16, 8}, ShapeCmd::Line{13, 0}, ShapeCmd::Move{1, -12},
                              ShapeCmd::End{}}));
  EXPECT_EQ(a.advance, 24);
  EXPECT_EQ(a.left, 7);
  EXPECT_EQ(a.right, 24);
  EXPECT_EQ(a.top, 32);
  EXPECT_EQ(a.bottom, 0);
}

TEST(ShxParser, FileLevelErrors) {
  struct Case {
    Bytes data;
    ShxError::Kind kind;
    std::string text;
  };
  Bytes no_eof(26, 'x');
  std::copy_n("AutoCAD-86 shapes 1.0", 21, no_eof.begin());
  Bytes eof_last = no_eof;
  eof_last.back() = 0x1A;
  Bytes unknown = header("Something else entirely");
  unknown.insert(unknown.end(), {1, 2, 3, 4, 5, 6});
  Bytes short_shapes = header("AutoCAD-86 shapes 1.0");
  short_shapes.insert(short_shapes.end(), {1, 0, 2, 0, 3});
  Bytes short_unifont = header("AutoCAD-86 unifont 1.0");
  short_unifont.insert(short_unifont.end(), {1, 0, 0});
  const Case cases[] = {
      {Bytes(25, 'A'), ShxError::Kind::FileTooSmall, "SHX file too small"},
      {no_eof, ShxError::Kind::InvalidStructure, "Invalid SHX file structure"},
      {eof_last, ShxError::Kind::InvalidStructure, "Invalid SHX file structure"},
      {unknown, ShxError::Kind::UnknownFormat, "Unknown SHX format"},
      {short_shapes, ShxError::Kind::ShapesDataTooSmall, "Shapes data too small"},
      {short_unifont, ShxError::Kind::UnifontDataTooSmall, "Unifont data too small"},
  };
  for (const Case& c : cases) {
    kit::log::ScopedCapture capture;
    const auto r = parse_font(c.data);
    ASSERT_FALSE(r) << c.text;
    EXPECT_EQ(r.error().kind, c.kind);
    EXPECT_EQ(r.error().to_string(), c.text);
    EXPECT_LE(r.error().offset, c.data.size());
  }
  kit::log::ScopedCapture capture;
  EXPECT_FALSE(parse_font(unknown));
  ASSERT_EQ(capture.messages().size(), 1u);
  EXPECT_EQ(capture.messages()[0], "Unknown SHX format: Something else entirely");
  EXPECT_EQ(parse_font(Bytes(25, 'A')).error().describe(), "SHX file too small (at byte 25)");
}

TEST(ShxParser, ShapesFileDetails) {
  // Font information, a named shape, an unnamed one, an empty entry and a repeated number.
  const Bytes file = shapes_file({{0, {'m', 'y', 'f', 0, 9, 3}},
                                  {65, {'A', 0, 0x14, 0}},
                                  {66, {0, 0x24, 0}},
                                  {67, {}},
                                  {66, {0, 0x34, 0}}});
  const auto font = parse_font(file);
  ASSERT_TRUE(font) << font.error().describe();
  EXPECT_EQ(font->name, "myf");
  EXPECT_EQ(font->above, 9);
  EXPECT_EQ(font->below, 3);
  EXPECT_EQ(font->glyphs.at(65).name, "A");
  EXPECT_FALSE(font->glyphs.at(66).name);
  EXPECT_EQ(font->glyphs.at(66).top, 3);
  EXPECT_FALSE(font->glyphs.count(67));

  // Without font information: above is the tallest A-Z / 0-9 glyph.
  const auto tallest = parse_font(shapes_file({{'1', {0, 0x54, 0}}, {'Q', {0, 0x74, 0}}, {'a', {0, 0xF4, 0}}}));
  ASSERT_TRUE(tallest);
  EXPECT_EQ(tallest->above, 7);
  EXPECT_EQ(tallest->name, "");
  EXPECT_EQ(tallest->below, 0);
}

TEST(ShxParser, ShapesTruncationKeepsWhatWasRead) {
  kit::log::ScopedCapture capture;
  // The index promises 4 entries, only 2 fit (no definitions at all follow).
  Bytes promised = shapes_file({{65, {'A', 0, 0x14, 0}}, {66, {'B', 0, 0x24, 0}}}, 4);
  promised.resize(promised.size() - 8);  // drop the definitions: now the index itself is cut
  const auto index_cut = parse_font_report(promised);
  ASSERT_TRUE(index_cut);
  ASSERT_FALSE(index_cut->warnings.empty());
  EXPECT_EQ(index_cut->warnings[0].to_string(), "Shapes index table truncated after 2 entries");

  // A definition running past the end stops the walk; earlier shapes stay.
  Bytes cut = shapes_file({{65, {'A', 0, 0x14, 0}}, {66, {'B', 0, 0x24, 0x24, 0x24, 0}}, {67, {'C', 0, 0x34, 0}}});
  cut.resize(cut.size() - 6);
  const auto r = parse_font_report(cut);
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->font.glyphs.count(65));
  EXPECT_FALSE(r->font.glyphs.count(66));
  EXPECT_FALSE(r->font.glyphs.count(67));
  ASSERT_EQ(r->warnings.size(), 1u);
  EXPECT_EQ(r->warnings[0].kind, ShxWarning::Kind::DefinitionTruncated);
  EXPECT_EQ(r->warnings[0].to_string(), "Shape 66 definition truncated");
  EXPECT_EQ(r->warnings[0].offset, cut.size() - 4);  // where B's definition starts
  EXPECT_EQ(capture.messages().back(), "Shape 66 definition truncated");
}

TEST(ShxParser, UnifontAndBigFontRecords) {
  const std::vector<Def> records{{0, {'u', 'f', 0, 12, 4, 0}}, {65, {'A', 0, 0x14, 0}}, {66, {0}}, {67, {}}};
  for (const std::string_view kind : {"AutoCAD-86 unifont 1.0", "AutoCAD-86 bigfont 1.0"}) {
    const auto font = parse_font(unifont_file(records, kind));
    ASSERT_TRUE(font) << font.error().describe();
    EXPECT_FALSE(font->is_shapes_file);
    EXPECT_EQ(font->name, "uf");
    EXPECT_EQ(font->above, 12);
    EXPECT_EQ(font->below, 4);
    EXPECT_FALSE(font->glyphs.at(65).name);  // unifont glyphs carry no names
    EXPECT_FALSE(font->glyphs.count(66));    // one byte: no glyph
    EXPECT_EQ(font->glyphs.size(), 1u);
  }
  // An over-long record ends reading even though its bytes are all there.
  kit::log::ScopedCapture capture;
  const auto big = parse_font_report(unifont_file({{65, {'A', 0, 0x14, 0}}, {66, Bytes(10001, 0x10)}, {67, {0, 0x10}}}));
  ASSERT_TRUE(big);
  EXPECT_TRUE(big->font.glyphs.count(65));
  EXPECT_FALSE(big->font.glyphs.count(67));
  ASSERT_EQ(big->warnings.size(), 1u);
  EXPECT_EQ(big->warnings[0].to_string(), "Unifont shape 66 byte_count=10001 exceeds data");
}

TEST(ShxParser, HostileFontsStayBounded) {
  // A big font whose every shape calls itself through a fan of subshape calls.
  std::vector<Def> records;
  for (std::uint16_t code = 1; code <= 200; ++code) {
    Bytes def{0, 0x10};
    for (int i = 0; i < 100; ++i) def.insert(def.end(), {7, 0, static_cast<std::uint8_t>(code)});
    def.push_back(0);
    records.push_back({code, def});
  }
  kit::log::ScopedCapture capture;
  const auto r = parse_font_report(unifont_file(records, "AutoCAD-86 bigfont 1.0"));
  ASSERT_TRUE(r);
  bool font_budget = false;
  for (const ShxWarning& w : r->warnings) font_budget |= w.kind == ShxWarning::Kind::FontStepBudget;
  EXPECT_TRUE(font_budget);
  std::size_t commands = 0;
  for (const auto& [code, g] : r->font.glyphs) commands += g.commands.size();
  EXPECT_LE(commands, 4'100'000u);
}

// Truncated and corrupted copies of the real files: never a crash, and every reported position
// lies inside the file.
TEST(ShxParser, DamagedCopiesFailCleanly) {
  kit::log::ScopedCapture capture("off");
  std::mt19937 rng(20261217);
  for (const char* name : {"shx/iso3098.shx", "shx/ezdxf-ltypeshp.shx", "shx/acadsharp-test_shape.shx"}) {
    TALVERN_REQUIRE_TESTDATA(path, name);
    const Bytes original = read_file(path);
    const auto check = [&](const Bytes& data) {
      const auto r = parse_font_report(data);
      if (!r) {
        EXPECT_LE(r.error().offset, data.size());
        return;
      }
      for (const ShxWarning& w : r->warnings) EXPECT_LE(w.offset, data.size());
      EXPECT_NE(r->font.above, 0);
    };
    // Truncations: every length up to 64, then 150 spread over the file.
    for (std::size_t n = 0; n <= std::min<std::size_t>(64, original.size()); ++n)
      check(Bytes(original.begin(), original.begin() + static_cast<std::ptrdiff_t>(n)));
    for (int i = 0; i < 150; ++i) {
      const std::size_t n = std::uniform_int_distribution<std::size_t>(0, original.size())(rng);
      check(Bytes(original.begin(), original.begin() + static_cast<std::ptrdiff_t>(n)));
    }
    // Corruption: 300 copies with 1 to 16 random bytes changed after the header.
    for (int i = 0; i < 300; ++i) {
      Bytes copy = original;
      const int flips = std::uniform_int_distribution<int>(1, 16)(rng);
      for (int f = 0; f < flips; ++f) {
        const std::size_t at = std::uniform_int_distribution<std::size_t>(24, copy.size() - 1)(rng);
        copy[at] = static_cast<std::uint8_t>(rng());
      }
      check(copy);
    }
  }
}

TEST(ShxParser, CutShapesFileReportsWhereItStopped) {
  TALVERN_REQUIRE_TESTDATA(path, "shx/ezdxf-ltypeshp.shx");
  kit::log::ScopedCapture capture;
  Bytes data = read_file(path);
  data.resize(0x4C);  // inside the third definition (BOX, from 0x46)
  const auto r = parse_font_report(data);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->font.glyphs.size(), 2u);
  ASSERT_EQ(r->warnings.size(), 1u);
  EXPECT_EQ(r->warnings[0].kind, ShxWarning::Kind::DefinitionTruncated);
  EXPECT_EQ(r->warnings[0].shape, 132);
  EXPECT_EQ(r->warnings[0].offset, 0x46u);
}

}  // namespace
}  // namespace orvo::cad::shx
