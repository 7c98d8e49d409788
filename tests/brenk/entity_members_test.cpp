// Members of the DWG entity records that a writer needs besides what a viewer reads: the
// multileader's linetype, arrowhead overrides and label definitions, the R2018 MTEXT block bit,
// the decoded marks of multileaders and tables, and the owned block entities of dimensions and
// tables.

#include <brenk/reader/file_header.hpp>
#include <brenk/sections/document.hpp>

#include <tarsk/entities/mleader.hpp>
#include <tarsk/reader/import.hpp>
#include <tarsk/sections/document.hpp>

#include <kit/fs.hpp>

#include <support/testdata.hpp>

#include "testdata_dwg.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using namespace brenk::entities;

std::optional<brenk::DwgDocument> read_dwg(const std::string& name) { return talvern::test::read_testdata_dwg("dwg/" + name); }

TEST(DwgEntityMembers, MultileadersCarryTheirReferencesLikeTheDxfTwin) {
  for (const std::string stem : {"2013_Leader", "2018_Leader"}) {
    SCOPED_TRACE(stem);
    auto dwg = read_dwg(stem + ".dwg");
    auto dxf_path = talvern::test::testdata_path("dxf/" + stem + ".dxf");
    if (!dwg || !dxf_path) GTEST_SKIP() << "test data not available: " << stem;
    auto text = kit::read_file(*dxf_path);
    ASSERT_TRUE(text);
    auto dxf = tarsk::read_dxf_bytes(*text);
    ASSERT_TRUE(dxf) << dxf.error().to_string();

    std::map<std::uint64_t, const tarsk::MLeader*> twins;
    auto collect = [&](const std::vector<tarsk::DxfEntityBox>& list) {
      for (const auto& e : list) {
        if (const auto* m = tarsk::entity_cast<tarsk::MLeader>(*e)) twins[m->common.handle] = m;
      }
    };
    collect(dxf->document.entities);
    collect(dxf->document.paper_space_entities);
    for (const auto& [name, block] : dxf->document.blocks) collect(block.entities);

    int compared = 0;
    for (const auto& e : dwg->entities) {
      const auto* box = std::get_if<kit::Box<DwgMLeader>>(&e);
      if (box == nullptr) continue;
      const DwgMLeader& m = **box;
      EXPECT_TRUE(m.decoded);
      EXPECT_EQ(m.arrow_head_overrides.size(), m.arrow_head_is_default.size());
      const auto twin = twins.find(m.header.handle);
      if (twin == twins.end()) continue;
      EXPECT_EQ(m.leader_linetype_handle, twin->second->leader_linetype_handle) << std::hex << m.header.handle;
      EXPECT_EQ(m.mleader_style_handle, twin->second->mleader_style_handle);
      ++compared;
    }
    EXPECT_GT(compared, 0);
  }
}

TEST(DwgEntityMembers, MTextKnowsWhetherItsR2018BlockIsThere) {
  struct Case {
    std::string file;
    bool r2018;
  };
  for (const Case& c : {Case{"2018_Text.dwg", true}, Case{"2013_Text.dwg", false}}) {
    SCOPED_TRACE(c.file);
    auto doc = read_dwg(c.file);
    if (!doc) GTEST_SKIP() << "test data not available: " << c.file;
    int texts = 0;
    for (const auto& e : doc->entities) {
      const auto* t = std::get_if<DwgMText>(&e);
      if (t == nullptr) continue;
      ++texts;
      EXPECT_EQ(t->omit_r2018_block.has_value(), c.r2018);
      // The annotative block holds the columns; without it the columns stay at their defaults.
      if (t->omit_r2018_block.value_or(false)) {
        EXPECT_EQ(t->column_type, 0);
      }
    }
    EXPECT_GT(texts, 0);
  }
}

TEST(DwgEntityMembers, TablesAreMarkedDecodedAndCopiesOwnTheirBlockEntities) {
  DwgTable table;
  EXPECT_FALSE(table.decoded);
  table.raw = std::make_shared<const std::vector<std::uint8_t>>(std::vector<std::uint8_t>{1, 2, 3});
  DwgLine line;
  line.end = {1, 0, 0};
  table.block_entities.push_back({DwgEntity(line)});
  const DwgEntity original(kit::Box<DwgTable>(std::move(table)));
  DwgEntity copy = original;
  auto& copied = *std::get<kit::Box<DwgTable>>(copy);
  std::get<DwgLine>(copied.block_entities.front().entity).end = {5, 0, 0};
  const auto& kept = *std::get<kit::Box<DwgTable>>(original);
  EXPECT_EQ(std::get<DwgLine>(kept.block_entities.front().entity).end.x, 1.0);
  EXPECT_EQ(copied.raw.get(), kept.raw.get());   // the record bytes are shared, not copied

  DwgDimension dimension;
  EXPECT_FALSE(dimension.block_entities.has_value());
  dimension.block_entities.emplace().push_back({DwgEntity(line)});
  const DwgEntity dim_copy(dimension);
  EXPECT_EQ(std::get<DwgDimension>(dim_copy).block_entities->size(), 1U);

  for (const std::string file : {"example_2007.dwg", "example_2018.dwg"}) {
    auto doc = read_dwg(file);
    if (!doc) continue;
    for (const auto& e : doc->entities) {
      if (const auto* t = std::get_if<kit::Box<DwgTable>>(&e)) {
        EXPECT_TRUE((*t)->decoded) << file;
      }
    }
  }
}

}  // namespace
