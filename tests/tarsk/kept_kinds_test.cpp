// Every real drawing of the test data, text and binary: each entity is read into its own record
// type. What stays a kept record (ProxyEntity: the type name and its pairs) is listed here per
// file with the reason; a kind gaining a parser, or a file gaining a kept record, fails the test.
#include <tarsk/reader/document_reader.hpp>

#include "support/testdata.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace {

struct Kept {
  std::string_view file;   // under the test data folder
  std::string_view type;
  std::size_t count;
  std::string_view why;
};

constexpr std::string_view kProxy = "a true proxy: the object its class draws is unknown, its graphics are kept";

constexpr Kept kKept[] = {
    {"dxf/2013_gh109_1.dxf", "ACAD_PROXY_ENTITY", 25, kProxy},
    {"dxf/example_r14.dxf", "ACAD_PROXY_ENTITY", 1, kProxy},
    {"dxf/r14_Leader.dxf", "ACAD_PROXY_ENTITY", 1, kProxy},
};

using Table = std::map<std::pair<std::string, std::string>, std::size_t>;

void count_kept(const std::string& file, const std::vector<tarsk::DxfEntityBox>& list, Table& out) {
  for (const tarsk::DxfEntityBox& e : list) {
    if (const auto* p = tarsk::entity_cast<tarsk::ProxyEntity>(*e)) ++out[{file, p->original_type}];
  }
}

std::string describe(const Table& t) {
  std::string out;
  for (const auto& [key, n] : t) out += "  {\"" + key.first + "\", \"" + key.second + "\", " + std::to_string(n) + "},\n";
  return out;
}

TEST(KeptKinds, EveryRealFileReadsItsKindsIntoTheirOwnRecords) {
  const auto root = talvern::test::testdata_dir();
  if (!root) GTEST_SKIP() << "test data not available";
  Table actual;
  std::size_t files = 0;
  for (const char* folder : {"dxf", "dxf-binary"}) {
    for (const auto& entry : std::filesystem::directory_iterator(*root / folder)) {
      if (!entry.is_regular_file() || entry.path().extension() != ".dxf") continue;
      auto result = tarsk::read_dxf_file(entry.path());
      if (!result) continue;   // files no reader can open are the damaged-file tests' concern
      ++files;
      const std::string name = std::string(folder) + "/" + entry.path().filename().string();
      const tarsk::DxfDocument& doc = result->document;
      count_kept(name, doc.entities, actual);
      count_kept(name, doc.paper_space_entities, actual);
      for (const auto& [block_name, block] : doc.blocks) count_kept(name, block.entities, actual);
    }
  }
  EXPECT_GT(files, 100u);
  Table expected;
  for (const Kept& k : kKept) {
    EXPECT_FALSE(k.why.empty());
    expected[{std::string(k.file), std::string(k.type)}] = k.count;
  }
  EXPECT_EQ(actual, expected) << "kept records now:\n" << describe(actual);
}

}  // namespace
