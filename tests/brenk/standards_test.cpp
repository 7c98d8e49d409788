// Drawing standards comparison: the edge cases of matching and value comparison, and two real
// drawings compared with each other.

#include <brenk/reader/file_header.hpp>
#include <brenk/sections/document.hpp>
#include <brenk/sections/standards.hpp>

#include <kit/fs.hpp>
#include <kit/text/ascii.hpp>

#include <support/testdata.hpp>

#include "testdata_dwg.hpp"

#include <gtest/gtest.h>

namespace {

using namespace brenk::sections;
using LW = StandardsLineweight;

struct Diff {
  std::string name;
  std::optional<std::string> actual;
  std::string expected;
  std::string property;
  bool operator==(const Diff&) const = default;
};

std::vector<Diff> diffs(const StandardsTables& standard, const StandardsTables& drawing) {
  std::vector<Diff> out;
  for (const auto& d : compare_standards(standard, drawing)) {
    out.push_back({d.name, d.actual, d.actual ? d.expected : "", d.actual ? std::string(d.property) : ""});
  }
  return out;
}

TEST(Standards, LayersMatchIgnoringCaseAndCompareOnlyWhatBothHave) {
  StandardsTables standard, drawing;
  standard.layers = {{"walls", "Dashed", LW{LW::Kind::Mm100, 30}, 1, true, false, false, true},
                     {"doors", std::nullopt, LW{LW::Kind::Mm100, 25}, std::nullopt, {}, {}, {}, {}}};
  drawing.layers = {{"WALLS", "DASHED", LW{LW::Kind::Default, 0}, 1, true, true, false, true},
                    {"Walls2", {}, {}, {}, {}, {}, {}, {}},
                    {"DOORS", "Center", LW{LW::Kind::Default, 0}, 5, false, {}, {}, {}}};
  EXPECT_EQ(diffs(standard, drawing),
            (std::vector<Diff>{{"WALLS", "Some(Default)", "Some(Mm100(30))", "lineweight"},
                               {"WALLS", "true", "false", "frozen"},
                               {"Walls2", std::nullopt, "", ""}}));
  const auto raw = compare_standards(standard, drawing);
  EXPECT_EQ(raw[2].category, 0);
}

TEST(Standards, LinetypeDashesAndPatternLength) {
  StandardsTables standard, drawing;
  standard.linetypes = {{"A", "d", {{0.5, 0}, {-0.25, 0}}, 10.0}, {"B", "", {{1, 0}, {1, 0}, {1, 0}}, 10.0}};
  drawing.linetypes = {{"a", "d", {{0.5, 0}, {0.25, 0}}, 10.000005}, {"b", "", {{1, 0}, {1, 0}}, 10.0001}};
  EXPECT_EQ(diffs(standard, drawing), (std::vector<Diff>{{"a", "#1 (0.25, 0)", "#1 (-0.25, 0)", "dash"},
                                                         {"b", "10.0001", "10", "pattern_length"},
                                                         {"b", "2", "3", "dash_count"}}));
}

TEST(Standards, TextAndDimensionStyles) {
  StandardsTables standard, drawing;
  standard.text_styles = {{"Std", "txt.shx", "", 0, 1, 0}, {"Std", "other.shx", "", 0, 1, 0}};
  drawing.text_styles = {{"STD", "TXT.SHX", "", 0, 0.8, 0}};
  brenk::DimStyleRecord a, b;
  a.dimasz = 0.18;
  b.dimasz = 0.25;
  b.dimtad = 1;
  standard.dimension_styles = {{"ISO", std::string("Standard"), a}};
  drawing.dimension_styles = {{"iso", std::string("STANDARD"), b}};
  EXPECT_EQ(diffs(standard, drawing), (std::vector<Diff>{{"STD", "TXT.SHX", "txt.shx", "font"},
                                                         {"STD", "0.8", "1", "width_factor"},
                                                         {"iso", "1", "0", "dimtad"},
                                                         {"iso", "0.25", "0.18", "dimasz"}}));
}

std::optional<brenk::DwgDocument> load(const char* rel) { return talvern::test::read_testdata_dwg(rel); }

TEST(Standards, RealDrawingAgainstAnother) {
  auto standard_doc = load("dwg/example_2000.dwg");
  auto drawing_doc = load("dwg/sample_2000.dwg");
  if (!standard_doc || !drawing_doc) GTEST_SKIP() << "test data not available";
  const auto standard = standards_tables(*standard_doc);
  const auto drawing = standards_tables(*drawing_doc);
  ASSERT_FALSE(drawing.layers.empty());
  EXPECT_TRUE(compare_standards(drawing, drawing).empty());
  const auto found = compare_standards(standard, drawing);
  std::size_t missing = 0;
  for (const auto& d : found) {
    if (d.actual) {
      EXPECT_NE(*d.actual, d.expected) << d.name << " " << d.property;
      continue;
    }
    ++missing;
    // Reported missing only when no standard record of its table has that name.
    switch (d.category) {
      case 0:
        for (const auto& s : standard.layers) EXPECT_FALSE(kit::iequals_ascii(s.name, d.name));
        break;
      case 1:
        for (const auto& s : standard.linetypes) EXPECT_FALSE(kit::iequals_ascii(s.name, d.name));
        break;
      case 2:
        for (const auto& s : standard.text_styles) EXPECT_FALSE(kit::iequals_ascii(s.name, d.name));
        break;
      default:
        for (const auto& s : standard.dimension_styles) EXPECT_FALSE(kit::iequals_ascii(s.name, d.name));
        break;
    }
  }
  EXPECT_GT(found.size(), 0U);
  std::printf("standards: %zu differences, %zu records missing from the standard\n", found.size(), missing);
}

}  // namespace
