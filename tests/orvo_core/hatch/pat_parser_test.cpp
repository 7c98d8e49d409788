#include <orvo/cad/hatch/pattern_lines.hpp>
#include <orvo/cad/pat_parser.hpp>

#include <kit/fs.hpp>
#include <kit/log.hpp>

#include <gtest/gtest.h>

#include "support/testdata.hpp"

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <unistd.h>
#include <filesystem>
#include <fstream>

namespace orvo::cad {
namespace {

using tarsk::HatchPatternLine;

std::filesystem::path temp_folder(const std::string& name) {
  auto dir = std::filesystem::temp_directory_path() / ("talvern_pat_" + name + "_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

void write(const std::filesystem::path& p, std::string_view text) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

TEST(ParsePatText, HeadersDataLinesAndComments) {
  PatternMap map;
  const auto r = parse_pat_text(
      "45, 0,0, 0,1\n"  // before any header: ignored
      "*ansi31, ANSI Iron\r\n"
      "; a comment, 1, 2, 3, 4\n"
      "45, 0,0, 0,.125\r\n"
      "*Dash,with description\n"
      "  0, 0,0, 0,1, 0.25,-0.25,\n"       // trailing comma: empty field dropped
      "0, 0,0, 0,1, 0.5, word, -0.5\n"    // a word among the dashes is dropped
      "0, 0,0, 0,1 ; comment\n"           // fifth field does not parse: line skipped
      "0, 0,0, 0\n"                       // four fields: skipped
      "*EMPTY\n; nothing\nnot data\n"
      "*ANSI31\n90, 1,2, 3,4\n",
      map);
  EXPECT_EQ(r.stored, 3u);  // ANSI31 twice, DASH once
  EXPECT_EQ(r.skipped_lines, 3u);
  ASSERT_EQ(map.size(), 2u);
  EXPECT_EQ(map.at("ANSI31"), (std::vector<HatchPatternLine>{{90, 1, 2, 3, 4, {}}}));  // the second definition
  EXPECT_EQ(map.at("DASH"),
            (std::vector<HatchPatternLine>{{0, 0, 0, 0, 1, {0.25, -0.25}}, {0, 0, 0, 0, 1, {0.5, -0.5}}}));
}

TEST(ParsePatText, EmptyNamesBomAndBadBytes) {
  PatternMap map;
  (void)parse_pat_text("*A\n0,0,0,0,1\n*\n0,0,0,0,2\n*,x\n0,0,0,0,3\n", map);
  EXPECT_EQ(map.at("A"), (std::vector<HatchPatternLine>{{0, 0, 0, 0, 3, {}}}));

  PatternMap bom;
  (void)parse_pat_text("\xEF\xBB\xBF*B\n0,0,0,0,1\n", bom);
  EXPECT_TRUE(bom.empty());  // the mark is not white space, so the header is not one

  PatternMap bad;
  (void)parse_pat_text("*N\xFF\n0,0,0,0,1\n*M, desc \xFE\n0,0,0,0,1", bad);
  EXPECT_TRUE(bad.contains("N\xEF\xBF\xBD"));
  EXPECT_TRUE(bad.contains("M"));
}

TEST(ParsePatFile, EveryTestFileParses) {
  TALVERN_REQUIRE_TESTDATA(dir, "pat");
  struct Expect {
    const char* file;
    std::vector<std::pair<std::string, std::size_t>> patterns;  // name, line count
  };
  const Expect files[] = {
      {"acadsharp-ALL.pat", {{"HSBDR3E0", 78}, {"HSHP21E0", 69}, {"HSHP31E0", 55}, {"HVEGE100", 232}}},
      {"acadsharp-HSBDR3E0.pat", {{"HSBDR3E0", 78}}},
      {"acadsharp-HSHP21E0.pat", {{"HSHP21E0", 69}}},
      {"acadsharp-HVEGE100.pat", {{"HVEGE100", 232}}},
      {"freecad-FCPAT.pat",
       {{"DIAGONAL4", 1}, {"DIAGONAL5", 1}, {"DIAMOND", 2}, {"DIAMOND2", 2}, {"DIAMOND4", 2}, {"HORIZONTAL5", 1},
        {"SQUARE", 2}, {"VERTICAL5", 1}}},
  };
  for (const Expect& e : files) {
    PatternMap map;
    const auto count = parse_pat_file(dir / e.file, map);
    ASSERT_TRUE(count) << count.error();
    EXPECT_EQ(*count, e.patterns.size()) << e.file;
    ASSERT_EQ(map.size(), e.patterns.size()) << e.file;
    for (const auto& [name, lines] : e.patterns) EXPECT_EQ(map.at(name).size(), lines) << e.file << " " << name;
  }
}

TEST(ParsePatFile, BrokenLineIsSkippedAndTheRestKept) {
  TALVERN_REQUIRE_TESTDATA(src, "pat/freecad-FCPAT.pat");
  auto bytes = kit::read_file(src);
  ASSERT_TRUE(bytes);
  std::string text(bytes->begin(), bytes->end());
  // Break the first data line of SQUARE.
  const auto at = text.find("*Square");
  ASSERT_NE(at, std::string::npos);
  const auto line = text.find('\n', at) + 1;
  text.insert(line, "0, 0,0, oops, 5\n");
  const auto dir = temp_folder("broken");
  write(dir / "broken.pat", text);

  kit::log::ScopedCapture capture("debug");
  PatternMap map;
  const auto count = parse_pat_file(dir / "broken.pat", map);
  ASSERT_TRUE(count);
  EXPECT_EQ(*count, 8u);
  EXPECT_EQ(map.at("SQUARE").size(), 2u);
  ASSERT_EQ(capture.messages().size(), 1u);
  EXPECT_NE(capture.messages()[0].find("SQUARE"), std::string::npos);
  std::filesystem::remove_all(dir);
}

TEST(ParsePatFile, UnreadableFileGivesTheErrorText) {
  PatternMap map;
  const auto r = parse_pat_file("/nonexistent/acad.pat", map);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "Failed to read /nonexistent/acad.pat: No such file or directory");
}

TEST(PatternDiscovery, SupportFoldersSortedAndLoaded) {
  const auto root = temp_folder("discovery");
  write(root / "Autodesk" / "AutoCAD 2024" / "Support" / "acad.pat", "*ANSI31\n45,0,0,0,.125\n");
  write(root / "Autodesk" / "AutoCAD 2024" / "Support" / "acadiso.pat", "*ANSI31\n45,0,0,0,3.175\n");
  write(root / "Roaming" / "Autodesk" / "A" / "R24" / "enu" / "support" / "acad.pat", "*ANSI31\n45,0,0,0,.25\n");
  write(root / "Roaming" / "Autodesk" / "A" / "a" / "b" / "c" / "Support" / "acad.pat", "*DEEP\n0,0,0,0,1\n");
  write(root / "ZW" / "ZWCAD" / "Support" / "acad.pat", "*ZW\n0,0,0,0,1\n");
  PatternSearchRoots roots;
  roots.vendor_folders = {root / "Autodesk"};
  roots.zwsoft_folders = {root / "ZW", root / "missing"};
  roots.qcad_patterns = root / "none";
  roots.appdata = root / "Roaming";

  const auto list = discover_pattern_files(roots);
  ASSERT_EQ(list.size(), 4u);  // the Support folder four levels down is not found
  EXPECT_TRUE(std::is_sorted(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.path < b.path; }));
  EXPECT_TRUE(list[1].metric);

  kit::log::ScopedCapture capture("info");
  const PatternLibrary lib = load_pattern_files_from(roots);
  EXPECT_EQ(capture.messages().size(), 4u);
  EXPECT_EQ(lib.metric.at("ANSI31")[0].offset_y, 3.175);
  // Of two imperial files the one that sorts last wins ("Roaming" after "Autodesk").
  EXPECT_EQ(lib.imperial.at("ANSI31")[0].offset_y, 0.25);
  EXPECT_TRUE(lib.imperial.contains("ZW"));
  EXPECT_FALSE(lib.imperial.contains("DEEP"));
  std::filesystem::remove_all(root);
}

TEST(HatchPatternLines, OwnLinesOrNamedDefinition) {
  // No library files on this machine: known names come from the built-in (millimetre) table.
  const std::vector<HatchPatternLine> own{{45, 0, 0, -1, 1, {}}};
  const double step = 3.175 * 2 / std::sqrt(2.0);  // ANSI31 at scale 2: 6.35 across a 45° line
  hatch::last_import_measurement = 1;
  const auto metric = hatch::hatch_pattern_lines("ansi31", 1, 2, 0, own);  // predefined: named definition wins
  ASSERT_EQ(metric.size(), 1u);
  EXPECT_EQ(metric[0].angle, 45);
  EXPECT_NEAR(metric[0].offset_x, -step, 1e-12);
  EXPECT_NEAR(metric[0].offset_y, step, 1e-12);
  hatch::last_import_measurement = 0;  // an inch drawing gets the table in inches
  const auto imperial = hatch::hatch_pattern_lines("ANSI31", 1, 2, 0, own);
  ASSERT_EQ(imperial.size(), 1u);
  EXPECT_NEAR(imperial[0].offset_y, step / 25.4, 1e-12);
  hatch::last_import_measurement = 1;
  EXPECT_EQ(hatch::hatch_pattern_lines("NOBODY", 1, 1, 0, own), own);  // predefined, unknown name: own lines
  EXPECT_EQ(hatch::hatch_pattern_lines("ANSI31", 0, 1, 0, own), own);  // user-defined keeps its own lines
  EXPECT_TRUE(hatch::hatch_pattern_lines("NOBODY", 0, 1, 0, {}).empty());
  EXPECT_EQ(hatch::hatch_pattern_lines("CROSS", 0, 1, 0, {}).size(), 2u);  // empty own definition asks the lookup
  hatch::last_import_measurement = -1;  // unit system unset (a DWG import): the file's lines stay
  EXPECT_EQ(hatch::hatch_pattern_lines("ANSI31", 1, 1, 0, own), own);
  ASSERT_EQ(hatch::hatch_pattern_lines("ANSI31", 1, 0, 0, {}).size(), 1u);
  EXPECT_NEAR(hatch::hatch_pattern_lines("ANSI31", 1, 0, 0, {})[0].offset_y, 3.175 * 0.001 / std::sqrt(2.0), 1e-15);  // scale floor

  // A file line turned into drawing axes: offset along/across turns with the line.
  const auto d = hatch::pattern_line_in_drawing({45, 1, 0, 0, 0.125, {0.5, -0.25}}, 2, 90);
  EXPECT_DOUBLE_EQ(d.angle, 135);
  EXPECT_NEAR(d.base_x, 0, 1e-12);
  EXPECT_NEAR(d.base_y, 2, 1e-12);
  EXPECT_NEAR(d.offset_x, -0.25 * std::sin(135 * std::numbers::pi / 180), 1e-12);
  EXPECT_NEAR(d.offset_y, 0.25 * std::cos(135 * std::numbers::pi / 180), 1e-12);
  EXPECT_EQ(d.dash_pattern, (std::vector<double>{1, -0.5}));
}

}  // namespace
}  // namespace orvo::cad
