// RTEXT, ARCALIGNEDTEXT and kept (proxy) entities through every reader instance.
#include <tarsk/reader/import.hpp>

#include "../binary/binary_text.hpp"
#include "../dxf_text.hpp"

#include <gtest/gtest.h>

namespace {

using tarsk_test::dxf;
using tarsk_test::section;

// The one entity of an ENTITIES section through the ASCII, fast, in-memory and binary readers.
template <class R>
std::vector<R> read_one(tarsk_test::PairList pairs) {
  const std::string text = section("ENTITIES", dxf(pairs));
  std::vector<tarsk::DxfResult<tarsk::LenientReadResult>> reads;
  reads.push_back(tarsk::read_dxf_text(text));
  reads.push_back(tarsk::parse_dxf_text(text));
  reads.push_back(tarsk::read_dxf_in_memory(text));
  reads.push_back(tarsk::read_binary_dxf(tarsk_test::to_binary(text)));
  std::vector<R> out;
  for (auto& r : reads) {
    EXPECT_TRUE(r.has_value()) << r.error().to_string();
    if (!r || r->document.entities.size() != 1) continue;
    if (const R* rec = tarsk::entity_cast<R>(*r->document.entities[0])) out.push_back(*rec);
  }
  EXPECT_EQ(out.size(), 4u);
  return out;
}

TEST(TextParsers, RtextAnglesInRadiansAndProxyGraphicsInOrder) {
  for (const auto& t : read_one<tarsk::RText>({{0, "RTEXT"}, {1, " $(getvar, \"date\") "}, {50, "90"}, {160, "12"},
                                               {310, "0A0B"}, {40, "3"}})) {
    EXPECT_EQ(t.expression, "$(getvar, \"date\")");
    EXPECT_EQ(t.rotation, 1.5707963267948966);
    EXPECT_EQ(t.style, "Standard");
    EXPECT_EQ(t.height, 3.0);
    EXPECT_EQ(t.proxy_graphics, (std::vector<tarsk::RawPair>{{160, "12"}, {310, "0A0B"}}));
  }
}

TEST(TextParsers, ArcAlignedTextKeepsItsArcHandleApart) {
  for (const auto& t : read_one<tarsk::ArcAlignedText>({{0, "ARCALIGNEDTEXT"}, {340, "1F"}, {330, "2A"},
                                                        {1, " ARC "}, {51, "180"}, {72, "5"}, {73, "2"}, {74, "1"}})) {
    EXPECT_EQ(t.arc_handle, std::optional<std::string>("1F"));
    EXPECT_TRUE(t.common.pointers.soft_pointers.empty());
    EXPECT_EQ(t.common.pointers.owner, tarsk::Handle{0x2A});
    EXPECT_EQ(t.text, "ARC");
    EXPECT_EQ(t.start_angle, 0.0);
    EXPECT_EQ(t.end_angle, 3.141592653589793);
    EXPECT_EQ(t.alignment, tarsk::ArcTextAlignment::Left);
    EXPECT_EQ(t.position, tarsk::ArcTextPosition::Convex);
    EXPECT_TRUE(t.bold);
    EXPECT_EQ(t.font, "Arial");
  }
}

TEST(TextParsers, KeptEntitiesDecodeTheirHeaderAndKeepEveryPair) {
  for (const auto& p : read_one<tarsk::ProxyEntity>({{0, "foobar"}, {5, "2C"}, {8, "L"}, {1, " X "}, {90, "498"},
                                                     {93, "7"}, {310, "0102"}, {310, "0G"}, {310, "0a0B"},
                                                     {70, "3"}})) {
    EXPECT_EQ(p.original_type, "FOOBAR");
    EXPECT_EQ(p.common.layer, "L");
    EXPECT_EQ(p.class_name, "X");
    EXPECT_EQ(p.proxy_id, 498);
    EXPECT_EQ(p.proxy_flags, 7);
    EXPECT_EQ(p.graphics_data, (std::vector<std::uint8_t>{0x01, 0x02, 0x0A, 0x0B}));
    // Every own pair stays, in order, for the writers to put the entity back.
    ASSERT_EQ(p.raw_data.size(), 7u);
    EXPECT_EQ(p.raw_data.back(), (tarsk::RawPair{70, "3"}));
  }
  auto bad = tarsk::read_dxf_in_memory(section("ENTITIES", dxf({{0, "ACAD_PROXY_ENTITY"}, {90, "abc"}})));
  ASSERT_FALSE(bad.has_value());
  EXPECT_EQ(bad.error().to_string(), "Invalid value 'abc' for group code 90, expected i32 integer");
}

}  // namespace
