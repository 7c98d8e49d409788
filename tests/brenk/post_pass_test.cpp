// Extended-data bytes, the AcDs section layout, the draw-order table and the post-passes that
// complete leaders, table styles and solids after the object passes.

#include <brenk/entities/common.hpp>
#include <brenk/sections/acds.hpp>
#include <brenk/sections/objects.hpp>
#include <brenk/sections/post_pass.hpp>

#include "bits.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string_view>

namespace {

using brenk::entities::XDataItem;
using brenk::entities::XDataText;
using brenk::entities::parse_xdata;
using brenk_test::Bits;

TEST(XData, ParseTable) {
  struct Case {
    std::vector<std::uint8_t> bytes;
    std::optional<std::vector<XDataItem>> expected;
  };
  const std::vector<Case> cases{
      {{}, std::vector<XDataItem>{}},
      {{70, 5, 0}, std::vector<XDataItem>{{XDataItem::Integer16{5}}}},
      {{70, 5}, std::nullopt},  // runs past the end
      {{1}, std::nullopt},      // no such code
      {{5, 0, 0, 0, 0, 0, 0, 1, 0x2A}, std::vector<XDataItem>{{XDataItem::Handle{0x12A}}}},
      {{3, 0x2A, 1, 0, 0, 0, 0, 0, 0}, std::vector<XDataItem>{{XDataItem::LayerRef{0x12A}}}},
      {{2, 0, 2, 1}, std::vector<XDataItem>{{XDataItem::ControlString{true}}, {XDataItem::ControlString{false}}}},
      {{0, 3, 0, 30, 'A', 0xC4, 0}, std::vector<XDataItem>{{XDataItem::String{"A\xC3\x84"}}}},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_xdata(c.bytes, XDataText::Bytes), c.expected);
}

TEST(XData, EncodeTextsByRelease) {
  const std::vector<XDataItem> euro{{XDataItem::String{"\xE2\x82\xAC"}}};
  EXPECT_EQ(encode_xdata(euro, XDataText::Bytes), (std::vector<std::uint8_t>{0, 1, 0, 30, 63}));
  const std::vector<XDataItem> ab{{XDataItem::String{"AB"}}};
  const auto utf16 = encode_xdata(ab, XDataText::Utf16);
  EXPECT_EQ(utf16, (std::vector<std::uint8_t>{0, 2, 0, 65, 0, 66, 0}));
  EXPECT_EQ(parse_xdata(utf16, XDataText::Utf16), ab);
}

void put_le(std::vector<std::uint8_t>& s, std::size_t at, std::uint64_t v, unsigned width) {
  for (unsigned i = 0; i < width; ++i) s[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// A section with a "_data_" segment at 0x100 and a "datidx" segment at 0x80, three records at
// record offsets 0, 20 and 40 (handles 0x10, 0x11, 0x12), payloads "ab", "", "xyz".
std::vector<std::uint8_t> acds_section() {
  std::vector<std::uint8_t> s(0x400, 0);
  std::memcpy(s.data(), "jard", 4);
  put_le(s, 24, 0x380, 4);  // segment index at 0x380
  put_le(s, 32, 2, 4);
  put_le(s, 0x380 + 48, 0x100, 8);
  put_le(s, 0x380 + 56, 0x300, 4);
  put_le(s, 0x380 + 60, 0x80, 8);
  put_le(s, 0x380 + 68, 0x60, 4);
  std::memcpy(s.data() + 0x102, "_data_", 6);
  std::memcpy(s.data() + 0x82, "datidx", 6);
  put_le(s, 0x80 + 48, 4, 4);
  const std::uint32_t offsets[] = {0, 20, 40, 60};
  for (int j = 0; j < 4; ++j) {
    put_le(s, 0x80 + 52 + 12 * j + 4, j == 3 ? 0 : 1, 4);  // the fourth entry is unused
    put_le(s, 0x80 + 52 + 12 * j + 8, offsets[j], 4);
  }
  // Payload area: data + 48 + 64 (R = 60 rounded up to 64).
  const std::size_t records = 0x100 + 48, payloads = records + 64;
  const std::uint32_t payload_offsets[] = {0, 8, 16};
  const std::string_view texts[] = {"ab", "", "xyz"};
  for (int j = 0; j < 3; ++j) {
    put_le(s, records + offsets[j] + 8, 0x10 + j, 8);
    put_le(s, records + offsets[j] + 16, payload_offsets[j], 4);
    put_le(s, payloads + payload_offsets[j], texts[j].size(), 4);
    std::memcpy(s.data() + payloads + payload_offsets[j] + 4, texts[j].data(), texts[j].size());
  }
  return s;
}

TEST(AcDs, RecordsOfTheDataIndex) {
  auto s = acds_section();
  const auto entries = brenk::sections::parse_acds(s);
  ASSERT_EQ(entries.size(), 3U);
  EXPECT_EQ(entries[0].handle, 0x10U);
  EXPECT_EQ(entries[0].data, (std::vector<std::uint8_t>{'a', 'b'}));
  EXPECT_TRUE(entries[1].data.empty());
  EXPECT_EQ(entries[2].data, (std::vector<std::uint8_t>{'x', 'y', 'z'}));

  auto no_index = s;
  no_index[0x82] = 'D';
  EXPECT_TRUE(brenk::sections::parse_acds(no_index).empty());
  auto wrong_signature = s;
  wrong_signature[0] = 'J';
  EXPECT_TRUE(brenk::sections::parse_acds(wrong_signature).empty());
  // A payload running past the data segment drops that record only.
  auto long_payload = s;
  put_le(long_payload, 0x100 + 48 + 64 + 16, 0x7FFFFFF0, 4);
  EXPECT_EQ(brenk::sections::parse_acds(long_payload).size(), 2U);
  // Every cut of the section is refused or read without running past it.
  for (std::size_t n = 0; n < s.size(); n += 7) (void)brenk::sections::parse_acds(std::span(s).first(n));
}

brenk::DwgDocument leader_document(std::vector<brenk::entities::RawXData> xdata) {
  brenk::DwgDocument doc;
  doc.version = brenk::DwgVersion::R2000;
  brenk::DimStyleRecord style;
  style.dimasz = 0.18;
  style.dimscale = 0;
  doc.dim_styles.emplace_back(0x30, style);
  doc.names_by_handle[0x12] = "acad";
  brenk::entities::DwgLeader leader;
  leader.dimstyle_handle = 0x30;
  leader.header.xdata = std::move(xdata);
  doc.entities.emplace_back(std::move(leader));
  return doc;
}

TEST(PostPass, LeaderArrowSizeFromItsStyleAndOverrides) {
  auto plain = leader_document({});
  brenk::sections::run_post_passes(plain);
  EXPECT_DOUBLE_EQ(std::get<brenk::entities::DwgLeader>(plain.entities[0]).dimasz, 0.18);

  const std::vector<XDataItem> overrides{
      {XDataItem::String{"DSTYLE"}}, {XDataItem::ControlString{true}},  {XDataItem::Integer16{40}},
      {XDataItem::Real{2.0}},        {XDataItem::Integer16{41}},        {XDataItem::Real{0.25}},
      {XDataItem::ControlString{false}}, {XDataItem::Integer16{41}},     {XDataItem::Real{9.0}},
  };
  auto styled = leader_document({{0x12, encode_xdata(overrides, XDataText::Bytes)}});
  brenk::sections::run_post_passes(styled);
  EXPECT_DOUBLE_EQ(std::get<brenk::entities::DwgLeader>(styled.entities[0]).dimasz, 0.5);
}

TEST(PostPass, TableStyleNamedByItsDictionary) {
  brenk::DwgDocument doc;
  doc.table_styles.emplace_back(0x40, brenk::TableStyleRecord{});
  brenk::TableStyleRecord named;
  named.name = "Own";
  doc.table_styles.emplace_back(0x41, named);
  doc.dictionaries.emplace_back(0x3F, brenk::DictionaryRecord{{{"Standard", 0x40}, {"Other", 0x41}}, 0});
  brenk::sections::run_post_passes(doc);
  EXPECT_EQ(doc.table_styles[0].second.name, "Standard");
  EXPECT_EQ(doc.names_by_handle.at(0x40), "Standard");
  EXPECT_EQ(doc.table_styles[1].second.name, "Own");
}

TEST(PostPass, BinaryAcisFromAcDsOnlyForItsSignatures) {
  for (const auto& [payload, attached] : std::vector<std::pair<std::string_view, bool>>{
           {"ACIS BinaryFile....", true}, {"ASM BinaryFile", true}, {"ACIS BinaryFil", false}}) {
    auto s = acds_section();
    const std::size_t records = 0x100 + 48, payloads = records + 64;
    put_le(s, payloads + 16, payload.size(), 4);
    std::memcpy(s.data() + payloads + 20, payload.data(), payload.size());
    brenk::DwgDocument doc;
    doc.version = brenk::DwgVersion::R2013;
    doc.acds_data = s;
    brenk::entities::DwgAcis solid;
    solid.header.handle = 0x12;
    doc.entities.emplace_back(solid);
    brenk::sections::run_post_passes(doc);
    const auto& out = std::get<brenk::entities::DwgAcis>(doc.entities[0]);
    EXPECT_EQ(!out.modeler_data.empty(), attached) << payload;
    EXPECT_EQ(out.format_version, attached ? 2 : 1) << payload;
  }
}

// An R2000 SORTENTSTABLE with `count` entries: sort handles own + 1, the block 1F, entities 20...
std::vector<std::uint8_t> r2000_sortents(std::uint32_t count, std::uint32_t stored_count) {
  auto build = [&](std::uint32_t data_bits, std::uint64_t* data_end) {
    Bits b;
    b.rs(0);                                // MS size (not used before R2007)
    b.bits(0, 2).rs(600);                   // OT
    b.rl(data_bits);                        // bit size of the data
    b.bits(0, 4).bits(1, 4).rc(0x10);       // own handle 10
    b.bits(2, 2);                           // EED: none
    b.bits(2, 2);                           // reactors 0
    b.bits(0, 2).rl(stored_count);          // count
    for (std::uint32_t i = 0; i < count; ++i) b.bits(6, 4).bits(0, 4);
    if (data_end) *data_end = b.size_bits() - 16;
    b.bits(4, 4).bits(0, 4);                // owner
    b.bits(3, 4).bits(0, 4);                // extension dictionary
    b.bits(5, 4).bits(1, 4).rc(0x1F);       // block
    for (std::uint32_t i = 0; i < count; ++i) b.bits(5, 4).bits(1, 4).rc(static_cast<std::uint8_t>(0x20 + i));
    return b.data();
  };
  std::uint64_t data_bits = 0;
  (void)build(0, &data_bits);
  return build(static_cast<std::uint32_t>(data_bits), nullptr);
}

TEST(SortEntsTable, PairsSortHandlesWithEntities) {
  auto table = brenk::sections::decode_sortentstable(r2000_sortents(2, 2), 0, brenk::DwgVersion::R2000);
  ASSERT_TRUE(table) << table.error().debug_string();
  EXPECT_EQ(table->block_handle, 0x1FU);
  ASSERT_EQ(table->entries.size(), 2U);
  EXPECT_EQ(table->entries[0], (std::pair<std::uint64_t, std::uint64_t>{0x11, 0x20}));
  EXPECT_EQ(table->entries[1], (std::pair<std::uint64_t, std::uint64_t>{0x11, 0x21}));
  auto huge = brenk::sections::decode_sortentstable(r2000_sortents(0, 0x100001), 0, brenk::DwgVersion::R2000);
  ASSERT_FALSE(huge);
  EXPECT_EQ(huge.error().code(), brenk::DwgErrc::UnexpectedEof);
}

}  // namespace
