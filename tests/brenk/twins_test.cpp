// Drawings that exist both as DWG and as DXF (same file stem): the entity records of the DWG,
// counted per kind, against the entities of the DXF's BLOCKS and ENTITIES sections.

#include <brenk/reader/file_header.hpp>
#include <brenk/sections/document.hpp>

#include <kit/fs.hpp>
#include <kit/text/utf8.hpp>

#include <support/testdata.hpp>

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace {

namespace fs = std::filesystem;
using Counts = std::map<std::string, int>;

// The DXF name of a DWG record type (the delimiters BLOCK, ENDBLK and SEQEND are not counted).
std::string dxf_name_of(std::string_view name) {
  if (name.starts_with("VERTEX_")) return "VERTEX";
  if (name.starts_with("POLYLINE_")) return "POLYLINE";
  if (name.starts_with("DIMENSION_")) return "DIMENSION";
  if (name == "PROXY_ENTITY") return "ACAD_PROXY_ENTITY";
  if (name == "MINSERT") return "INSERT";
  return std::string(name);
}

Counts dwg_counts(const brenk::DwgDocument& doc) {
  Counts counts;
  for (const auto& e : doc.object_index) {
    if (!e.entity) continue;
    std::string name;
    if (e.type_code >= 500) {
      if (const auto* cls = doc.classes.find(e.type_code)) name = cls->dxf_name;
    } else if (const auto* row = brenk::reader::type_row_for_code(e.type_code)) {
      name = std::string(row->name);
    }
    if (name.empty() || name == "BLOCK" || name == "ENDBLK" || name == "SEQEND") continue;
    ++counts[dxf_name_of(name)];
  }
  return counts;
}

// Entities of the BLOCKS and ENTITIES sections of an ASCII DXF, by their 0-group names.
Counts dxf_counts(const std::string& text) {
  Counts counts;
  std::string_view rest(text);
  std::string section;
  bool expect_name = false;
  while (!rest.empty()) {
    const auto line_end = rest.find('\n');
    const std::string_view code_line = kit::utf8::trim(rest.substr(0, line_end));
    if (line_end == std::string_view::npos) break;
    rest.remove_prefix(line_end + 1);
    const auto value_end = rest.find('\n');
    const std::string_view value = kit::utf8::trim(rest.substr(0, value_end));
    rest.remove_prefix(value_end == std::string_view::npos ? rest.size() : value_end + 1);
    if (expect_name && code_line == "2") {
      section = std::string(value);
      expect_name = false;
      continue;
    }
    if (code_line != "0") continue;
    if (value == "SECTION") {
      expect_name = true;
    } else if (value == "ENDSEC") {
      section.clear();
    } else if ((section == "ENTITIES" || section == "BLOCKS") && value != "BLOCK" && value != "ENDBLK" &&
               value != "SEQEND") {
      ++counts[std::string(value)];
    }
  }
  return counts;
}

// Twins whose counts differ, and why. Every other twin must agree kind by kind.
const std::map<std::string, std::string, std::less<>> kKnownDifferences{
    {"example_r13.dwg", "the DXF was saved from a later state of the drawing (more lines, points, solids)"},
    {"example_r14.dwg", "the DXF was saved from a later state of the drawing (more lines, points, solids)"},
    {"2013_gh109_1.dwg", "the DXF writes the custom TCH_* entity classes as ACAD_PROXY_ENTITY"},
    {"r14_Leader.dwg", "the DXF writes the MULTILEADER class entity as ACAD_PROXY_ENTITY"},
    {"2000_PolyLine2D.dwg", "the DXF leaves out the LAYOUTPRINTCONFIG class entity"},
};

TEST(DwgDxfTwins, EntityCountsPerKind) {
  const auto root = talvern::test::testdata_dir();
  if (!root || !fs::is_directory(*root / "dwg")) GTEST_SKIP() << "test data not available: dwg/";
  std::string report;
  int twins = 0;
  for (const auto& entry : fs::directory_iterator(*root / "dwg")) {
    if (entry.path().extension() != ".dwg") continue;
    const fs::path dxf_path = *root / "dxf" / (entry.path().stem().string() + ".dxf");
    if (!fs::exists(dxf_path)) continue;
    ++twins;
    auto dwg_bytes = kit::read_file(entry.path());
    auto dxf_bytes = kit::read_file(dxf_path);
    ASSERT_TRUE(dwg_bytes && dxf_bytes);
    auto header = brenk::reader::read_file_header(*dwg_bytes);
    ASSERT_TRUE(header);
    auto doc = brenk::sections::read_dwg_document(*header, *dwg_bytes);
    ASSERT_TRUE(doc);
    const Counts dwg = dwg_counts(*doc);
    const Counts dxf = dxf_counts(std::string(dxf_bytes->begin(), dxf_bytes->end()));
    std::set<std::string> kinds;
    for (const auto& [k, n] : dwg) kinds.insert(k);
    for (const auto& [k, n] : dxf) kinds.insert(k);
    std::string differences;
    for (const auto& k : kinds) {
      const int a = dwg.contains(k) ? dwg.at(k) : 0;
      const int b = dxf.contains(k) ? dxf.at(k) : 0;
      if (a != b) differences += fmt::format(" {} dwg={} dxf={};", k, a, b);
    }
    const std::string file = entry.path().filename().string();
    const auto known = kKnownDifferences.find(file);
    if (known == kKnownDifferences.end()) {
      EXPECT_EQ(differences, "") << file;
    }
    report += fmt::format("{:<30} {}{}\n", file, differences.empty() ? std::string("same") : differences,
                          known == kKnownDifferences.end() ? std::string() : " (" + known->second + ")");
  }
  std::fputs(report.c_str(), stdout);
  EXPECT_GT(twins, 0);
}

}  // namespace
