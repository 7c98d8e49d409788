#include <brenk/sections/objects.hpp>
#include <brenk/tables/tables.hpp>

#include "bits.hpp"

#include <gtest/gtest.h>

namespace {

using brenk::Lineweight;
using brenk::tables::layer_lineweight;
using brenk_test::Bits;

TEST(LayerRecord, LineweightIndex) {
  EXPECT_EQ(layer_lineweight(7), (Lineweight{Lineweight::Kind::Value, 25}));
  EXPECT_EQ(layer_lineweight(23), (Lineweight{Lineweight::Kind::Value, 211}));
  EXPECT_EQ(layer_lineweight(26).kind, Lineweight::Kind::ByLayer);
  EXPECT_EQ(layer_lineweight(29).kind, Lineweight::Kind::ByLayer);
  EXPECT_EQ(layer_lineweight(30).kind, Lineweight::Kind::ByBlock);
  EXPECT_EQ(layer_lineweight(31).kind, Lineweight::Kind::Default);
}

// An R2000 DICTIONARY record whose item count is `count` and that holds one item "A".
std::vector<std::uint8_t> r2000_dictionary(std::uint32_t count) {
  Bits b;
  b.rs(40);                          // MS size (not used before R2007)
  b.bits(0, 2).rs(42);               // OT: DICTIONARY
  b.rl(0);                           // data size in bits
  b.bits(0, 4).bits(1, 4).rc(0x0C);  // own handle C
  b.bits(2, 2);                      // EED: size 0
  b.bits(2, 2);                      // reactor count 0
  b.bits(0, 2).rl(count);            // item count
  b.bits(2, 2).rc(0);                // cloning flag, hard owner
  b.bits(1, 2).rc(1).rc('A');        // name "A"
  b.bits(4, 4).bits(0, 4);           // parent
  b.bits(3, 4).bits(0, 4);           // extension dictionary
  b.bits(2, 4).bits(1, 4).rc(0x2A);  // item handle 2A
  return b.data();
}

TEST(Dictionary, ItemCountIsBoundedBeforeAnythingIsReserved) {
  auto one = brenk::sections::decode_dictionary(r2000_dictionary(1), 0, brenk::DwgVersion::R2000);
  ASSERT_TRUE(one) << one.error().to_string();
  ASSERT_EQ(one->entries.size(), 1U);
  EXPECT_EQ(one->entries[0].first, "A");
  EXPECT_EQ(one->entries[0].second, 0x2AU);

  auto huge = brenk::sections::decode_dictionary(r2000_dictionary(0x100001), 0, brenk::DwgVersion::R2000);
  ASSERT_FALSE(huge);
  EXPECT_EQ(huge.error().code(), brenk::DwgErrc::UnexpectedEof);
  // At the limit the count is accepted; the names then run out of data.
  auto at_limit = brenk::sections::decode_dictionary(r2000_dictionary(0x100000), 0, brenk::DwgVersion::R2000);
  ASSERT_FALSE(at_limit);
}

}  // namespace

namespace {

TEST(XRecordItems, TextAndShortThenTheTail) {
  // Code 1 "A" (R2000 form: length, code page, bytes) and code 70 value 5.
  std::vector<std::uint8_t> bytes{0x01, 0x00, 0x01, 0x00, 0x1E, 'A', 0x46, 0x00, 0x05, 0x00};
  auto items = brenk::sections::parse_xrecord_items(bytes, brenk::DwgVersion::R2000);
  ASSERT_TRUE(items);
  ASSERT_EQ(items->size(), 2U);
  EXPECT_EQ((*items)[0].kind(), brenk::XRecordItem::Kind::Text);
  EXPECT_EQ(std::get<std::string>((*items)[0].value), "A");
  EXPECT_EQ(std::get<std::int16_t>((*items)[1].value), 5);

  auto trailing = bytes;
  trailing.push_back(0);  // 8 bits left over: not a valid item list
  EXPECT_FALSE(brenk::sections::parse_xrecord_items(trailing, brenk::DwgVersion::R2000));

  std::vector<std::uint8_t> unknown{0xEE, 0x03, 0x00, 0x00};  // code 1006
  EXPECT_FALSE(brenk::sections::parse_xrecord_items(unknown, brenk::DwgVersion::R2000));
}

}  // namespace
