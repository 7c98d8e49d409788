// TABLE records: the cell values a file gives, the bounded grid they are placed into, and real
// tables read through the text and binary readers.
#include <tarsk/reader/import.hpp>

#include "../binary/binary_text.hpp"
#include "../dxf_text.hpp"
#include "support/testdata.hpp"

#include <kit/fs.hpp>

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace {

using tarsk_test::dxf;
using tarsk_test::section;

tarsk::TableCellOverrides cell(std::vector<tarsk::RawPair> pairs) { return tarsk::parse_table_cells(pairs); }

TEST(TableCells, TextFromPlainPairsOrTheValueBlock) {
  const struct {
    std::vector<tarsk::RawPair> pairs;
    std::optional<std::string> text;
  } cases[] = {
      {{{1, "abc"}, {2, "def"}}, "abcdef"},
      {{{1, "abc"}, {1, "xyz"}}, "abc"},
      {{{1, "plain"}, {301, "CELL_VALUE"}, {302, "7.5"}, {304, "ACVALUE_END"}}, "7.5"},
      {{{301, "CELL_VALUE"}, {302, "a"}, {302, "b"}, {1, "c"}, {304, "ACVALUE_END"}}, "b"},
      {{{301, "CELL_VALUE"}, {1, "first"}, {1, "second"}, {304, "ACVALUE_END"}}, "first"},
      {{{301, "cell_value"}, {302, "x"}}, std::nullopt},   // the block marker is case-sensitive
      {{{1, ""}}, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(cell(c.pairs).text, c.text) << c.pairs.front().value;
}

TEST(TableCells, OverridesWrittenIntoACell) {
  const struct {
    std::vector<tarsk::RawPair> pairs;
    tarsk::TableCellContentType type;
    std::int32_t merge_right, merge_down, background;
    bool background_enabled;
  } cases[] = {
      {{{1, ""}, {171, "2"}}, tarsk::TableCellContentType::Block, 0, 0, 256, false},
      {{{1, ""}, {171, "1"}}, tarsk::TableCellContentType::Empty, 0, 0, 256, false},
      {{{171, "2.0"}}, tarsk::TableCellContentType::Empty, 0, 0, 256, false},   // no integer
      {{{175, "3"}, {176, "2"}}, tarsk::TableCellContentType::Empty, 2, 1, 256, false},
      {{{175, "1"}, {176, "-4"}}, tarsk::TableCellContentType::Empty, 0, 0, 256, false},
      {{{175, "3"}, {176, "2"}, {173, "1"}}, tarsk::TableCellContentType::Empty, 0, 0, 256, false},
      {{{63, "5"}, {63, "x"}, {283, "1"}}, tarsk::TableCellContentType::Empty, 0, 0, 256, true},
      {{{63, "5"}, {283, "0"}}, tarsk::TableCellContentType::Empty, 0, 0, 5, false},
  };
  for (const auto& c : cases) {
    tarsk::TableCell target;
    target.apply_overrides(cell(c.pairs));
    EXPECT_EQ(target.content_type, c.type);
    EXPECT_EQ(target.merge_right, c.merge_right);
    EXPECT_EQ(target.merge_down, c.merge_down);
    EXPECT_EQ(target.background_color, c.background);
    EXPECT_EQ(target.background_enabled, c.background_enabled);
  }
}

// A TABLE entity with `head` pairs and `cells` cells (each a 171, a text and, for the first,
// a field handle), read through every reader.
std::vector<tarsk::Table> tables(tarsk_test::PairList head, int cells) {
  std::string body = dxf({{0, "ACAD_TABLE"}}) + dxf(head);
  for (int k = 0; k < cells; ++k) {
    const std::string name = fmt::format("c{}", k);
    body += dxf({{171, "1"}, {1, name}, {344, k == 0 ? "2F" : "ZZ"}, {344, "30"}});
  }
  const std::string text = section("ENTITIES", body);
  std::vector<tarsk::Table> out;
  std::vector<tarsk::DxfResult<tarsk::LenientReadResult>> reads;
  reads.push_back(tarsk::parse_dxf_text(text));
  reads.push_back(tarsk::read_dxf_in_memory(text));
  reads.push_back(tarsk::read_binary_dxf(tarsk_test::to_binary(text)));
  for (auto& r : reads) {
    EXPECT_TRUE(r.has_value());
    if (!r || r->document.entities.size() != 1) continue;
    if (const auto* t = tarsk::entity_cast<tarsk::Table>(*r->document.entities[0])) out.push_back(*t);
  }
  EXPECT_EQ(out.size(), 3u);
  return out;
}

std::pair<std::size_t, std::size_t> grid(const tarsk::Table& t) {
  return {t.rows.size(), t.rows.empty() ? t.column_widths.size() : t.rows[0].cells.size()};
}

TEST(TableReader, GridSizeFromTheColumnsAndCellsGivenAndBounded) {
  const struct {
    std::string rows, columns;
    int cells;
    std::pair<std::size_t, std::size_t> expected;
  } cases[] = {
      {"99", "3", 10, {4, 3}},       // the column count and the cells decide, not 91
      {"5", "0", 0, {5, 1}},         // without columns, 91 rows of one column
      {"5", "", 0, {5, 1}},
      {"1", "1000", 500, {1, 1000}},
      {"1", "200000", 10, {1, 100000}},
      {"1", "3", 0, {0, 3}},
      {"200000", "", 0, {100000, 1}},
  };
  for (const auto& c : cases) {
    std::vector<tarsk::Table> read = c.columns.empty() ? tables({{91, c.rows}}, c.cells)
                                                       : tables({{91, c.rows}, {92, c.columns}}, c.cells);
    for (const tarsk::Table& t : read) EXPECT_EQ(grid(t), c.expected) << c.rows << " " << c.columns;
  }
  for (const tarsk::Table& t : tables({{92, "3"}, {90, "22"}, {141, "1.5"}, {142, "4"}}, 10)) {
    EXPECT_EQ(t.raw_merged_count, 3);
    EXPECT_EQ(t.raw_row_count, 22);
    EXPECT_EQ(t.rows[0].height, 1.5);
    EXPECT_EQ(t.column_widths, (std::vector<double>{4}));
    EXPECT_EQ(t.rows[0].cells[0].field_handle, tarsk::Handle{0x2F});
    EXPECT_EQ(t.rows[0].cells[1].field_handle, tarsk::Handle{0});   // only the first 344 is looked at
    EXPECT_EQ(t.rows[3].cells[0].text_value, "c9");
    EXPECT_EQ(t.rows[3].cells[1].content_type, tarsk::TableCellContentType::Empty);
    EXPECT_EQ(t.cell_raw_pairs.size(), 10u);
  }
}

TEST(TableReader, RealTablesThroughTextAndBinaryReaders) {
  for (const char* file : {"dxf/acad_table_simple.dxf", "dxf-binary/acad_table_simple-gen-bin.dxf"}) {
    TALVERN_REQUIRE_TESTDATA(path, file);
    SCOPED_TRACE(file);
    auto result = tarsk::read_dxf_file(path);
    ASSERT_TRUE(result.has_value()) << result.error().to_string();
    const tarsk::Table* t = nullptr;
    for (const auto& e : result->document.entities) {
      if (auto* x = tarsk::entity_cast<tarsk::Table>(*e)) t = x;
    }
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->block_name, "*T1");
    EXPECT_EQ(t->table_style_handle, tarsk::Handle{0x6B});
    EXPECT_EQ(grid(*t), (std::pair<std::size_t, std::size_t>{3, 3}));
    EXPECT_EQ(t->rows[0].cells[0].text_value, "Title");
    EXPECT_EQ(t->rows[0].cells[0].content_type, tarsk::TableCellContentType::Value);
  }
  TALVERN_REQUIRE_TESTDATA(path, "dxf/acad_table_with_blk_ref.dxf");
  auto result = tarsk::read_dxf_file(path);
  ASSERT_TRUE(result.has_value());
  std::size_t grids = 0;
  for (const auto& e : result->document.entities) {
    if (const auto* t = tarsk::entity_cast<tarsk::Table>(*e)) {
      EXPECT_EQ(grid(*t), (std::pair<std::size_t, std::size_t>{10, 5}));
      ++grids;
    }
  }
  EXPECT_EQ(grids, 1u);
}

}  // namespace
