// A table or block that its section's end closes: what it holds is kept, what follows is read,
// and the reader says what was missing, in every reader instance.
#include <tarsk/reader/import.hpp>

#include "../binary/binary_text.hpp"
#include "../dxf_text.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using tarsk_test::dxf;
using tarsk_test::section;

bool warned(const tarsk::LenientReadResult& r, std::string_view what) {
  return std::any_of(r.warnings.begin(), r.warnings.end(),
                     [&](const std::string& w) { return w.find(what) != std::string::npos; });
}

TEST(UnclosedRecords, TableAndBlockClosedByTheirSectionsEnd) {
  const std::string text =
      section("TABLES", dxf({{0, "TABLE"}, {2, "LAYER"}, {70, "1"}, {0, "LAYER"}, {2, "WALLS"}, {62, "3"}})) +
      section("BLOCKS", dxf({{0, "BLOCK"}, {2, "DOOR"}, {0, "LINE"}, {10, "1"}})) +
      section("ENTITIES", dxf({{0, "CIRCLE"}, {40, "2"}})) + dxf({{0, "EOF"}});
  std::vector<tarsk::DxfResult<tarsk::LenientReadResult>> reads;
  reads.push_back(tarsk::read_dxf_text(text));
  reads.push_back(tarsk::parse_dxf_text(text));
  reads.push_back(tarsk::parse_dxf_text_threaded(text, tarsk::ParallelOptions{4, 4}));
  reads.push_back(tarsk::read_dxf_in_memory(text));
  reads.push_back(tarsk::read_binary_dxf(tarsk_test::to_binary(text)));
  for (auto& r : reads) {
    ASSERT_TRUE(r.has_value()) << r.error().to_string();
    EXPECT_TRUE(r->document.layers.contains("WALLS"));
    ASSERT_TRUE(r->document.blocks.contains("DOOR"));
    EXPECT_EQ(r->document.blocks.at("DOOR").entities.size(), 1u);
    EXPECT_EQ(r->document.entities.size(), 1u);
    EXPECT_TRUE(warned(*r, "table 'LAYER' has no ENDTAB"));
    EXPECT_TRUE(warned(*r, "block 'DOOR' has no ENDBLK"));
  }
}

}  // namespace
