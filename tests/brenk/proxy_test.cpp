#include <brenk/reader/object.hpp>
#include <brenk/reader/proxy.hpp>

#include "bits.hpp"

#include <gtest/gtest.h>

#include <bit>

namespace {

using brenk::reader::BitReader;
using brenk::reader::read_modeler_data;
using brenk_test::Bits;
using Kind = brenk::entities::ProxyGraphicsCommand::Kind;

void rd(Bits& b, double v) {
  const auto bits = std::bit_cast<std::uint64_t>(v);
  for (int i = 0; i < 8; ++i) b.rc(static_cast<std::uint8_t>(bits >> (8 * i)));
}

TEST(ModelerData, SatBlocksAreMappedAndEndAtZeroLength) {
  Bits b;
  b.bit(false).bit(false).bits(1, 2).rc(1);  // not empty, second bit, version 1
  b.bits(1, 2).rc(3).bytes({'a', 'b', 'c'});
  b.bits(1, 2).rc(2).bytes({' ', '\n'});
  b.bits(2, 2);  // length 0
  BitReader r(b.data());
  const auto m = read_modeler_data(r);
  EXPECT_EQ(m.format_version, 1);
  EXPECT_EQ(m.is_empty, 0);
  EXPECT_EQ(m.bytes, (std::vector<std::uint8_t>{0x3E, 0x3D, 0x3C, ' ', '\n'}));
}

TEST(ModelerData, EmptyBitAndOversizedBlock) {
  Bits empty;
  empty.bit(true);
  BitReader r(empty.data());
  const auto m = read_modeler_data(r);
  EXPECT_EQ(m.is_empty, 1);
  EXPECT_EQ(m.unknown_bit, 1);
  EXPECT_EQ(r.position(), 1U);

  Bits big;
  big.bit(false).bit(false).bits(1, 2).rc(1);
  big.bits(1, 2).rc(1).rc('x');
  big.bits(0, 2).rl(0x1000001);
  BitReader rb(big.data());
  EXPECT_TRUE(read_modeler_data(rb).bytes.empty());
}

TEST(ModelerData, SabStreamEndsAtItsMarker) {
  Bits b;
  b.bit(false).bit(false).bits(1, 2).rc(2);
  b.bytes({'A', 'B', 0x0D, 0x04, 'd', 'a', 't', 'a', 'Z', 'Z'});
  BitReader r(b.data());
  const auto m = read_modeler_data(r);
  EXPECT_EQ(m.bytes.size(), 8U);
  EXPECT_EQ(*r.read_rc(), 'Z');  // the next read starts right after the marker
}

std::vector<std::uint8_t> circle_command() {
  Bits b;
  b.rl(56).rl(2);
  rd(b, 1); rd(b, 2); rd(b, 3);  // center
  rd(b, 5);                      // radius
  rd(b, 0); rd(b, 0); rd(b, 1);  // normal
  return b.data();
}

TEST(ProxyGraphics, CommandsAndTheirDamage) {
  auto one = brenk::reader::parse_proxy_graphics(circle_command());
  ASSERT_TRUE(one);
  ASSERT_EQ(one->size(), 1U);
  EXPECT_EQ((*one)[0].kind, Kind::Circle);
  EXPECT_EQ((*one)[0].values[0], 5.0);

  auto trailing = circle_command();
  trailing.push_back(0);
  EXPECT_TRUE(brenk::reader::parse_proxy_graphics(trailing));  // fewer than 64 bits remain

  Bits wrong_size;
  wrong_size.rl(57).rl(2);
  for (int i = 0; i < 7; ++i) rd(wrong_size, 0);
  wrong_size.rc(0);
  EXPECT_FALSE(brenk::reader::parse_proxy_graphics(wrong_size.data()));  // payload shorter than its size

  Bits extents;
  extents.rl(56).rl(1);
  for (int i = 0; i < 7; ++i) rd(extents, 0);
  EXPECT_FALSE(brenk::reader::parse_proxy_graphics(extents.data()));  // extents must be 48 bytes

  Bits unknown;
  unknown.rl(5).rl(99).bytes({1, 2, 3, 4, 5});
  auto u = brenk::reader::parse_proxy_graphics(unknown.data());
  ASSERT_TRUE(u);
  EXPECT_EQ((*u)[0].kind, Kind::Unknown);
  EXPECT_EQ((*u)[0].bytes.size(), 5U);

  Bits too_many;
  too_many.rl(4).rl(6).rl(1'000'001);
  EXPECT_FALSE(brenk::reader::parse_proxy_graphics(too_many.data()));
}

// An R2000 entity record: size, type, bit size, handle 2A, no EED, then the graphics part.
std::vector<std::uint8_t> entity_record(bool present, std::uint32_t size, std::initializer_list<std::uint8_t> graphics) {
  Bits b;
  b.rs(40).bs_rs(500).rl(0).bits(0, 4).bits(1, 4).rc(0x2A).bits(2, 2);
  b.bit(present);
  if (present) b.rl(size).bytes(graphics);
  b.rc(0).rc(0);
  return b.data();
}

TEST(EntityGraphics, TheStreamAtTheHeadOfTheRecord) {
  EXPECT_EQ(brenk::reader::read_entity_graphics(entity_record(true, 4, {1, 2, 3, 4}), brenk::DwgVersion::R2000),
            (std::vector<std::uint8_t>{1, 2, 3, 4}));
  EXPECT_EQ(brenk::reader::read_entity_graphics(entity_record(false, 0, {}), brenk::DwgVersion::R2000), std::nullopt);
  // A size past the record's end is damage: no stream rather than a short one.
  EXPECT_EQ(brenk::reader::read_entity_graphics(entity_record(true, 4000, {1, 2}), brenk::DwgVersion::R2000), std::nullopt);
  EXPECT_EQ(brenk::reader::read_entity_graphics(std::vector<std::uint8_t>{1, 2}, brenk::DwgVersion::R2000), std::nullopt);
}

}  // namespace
