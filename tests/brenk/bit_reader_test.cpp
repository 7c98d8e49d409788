#include <brenk/reader/bit_reader.hpp>

#include "bits.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <vector>

namespace {

using brenk::DwgError;
using brenk::DwgVersion;
using brenk::reader::BitReader;
using brenk::reader::resolve_handle_ref;
using brenk_test::Bits;

std::uint64_t eof_position(const brenk::DwgError& e) {
  const auto* p = e.get_if<DwgError::UnexpectedEof>();
  return p ? p->bit_position : ~0ULL;
}

TEST(BitReader, EveryBitIsCheckedAgainstTheLimitAndTheData) {
  const std::vector<std::uint8_t> data(16, 0xFF);
  BitReader at_limit(data, 10, 5, 85);
  auto r = at_limit.read_b();
  ASSERT_FALSE(r);
  EXPECT_EQ(eof_position(r.error()), 85U);
  EXPECT_EQ(r.error().to_string(), "unexpected end of data at bit 85");

  BitReader below(data, 10, 5, 86);
  ASSERT_TRUE(below.read_b());
  EXPECT_EQ(below.position(), 86U);

  // A limit beyond the data is harmless: the byte check stops the read.
  BitReader short_data(std::span<const std::uint8_t>(data).first(2), 1, 6, 1000);
  auto rs = short_data.read_rs();
  ASSERT_FALSE(rs);
  EXPECT_EQ(eof_position(rs.error()), 16U);
  EXPECT_EQ(short_data.position(), 16U);  // the reader stands at the failing bit
}

TEST(BitReader, PrefixedNumbers) {
  Bits b;
  b.bits(3, 2);                     // BS 11 -> 256
  b.bits(1, 2).rc(0xFF);            // BS 01 FF -> 255
  b.bits(3, 2);                     // BL 11 -> 0
  b.bits(3, 2);                     // BD 11 -> 0.0
  b.bits(1, 2);                     // BD 01 -> 1.0
  b.bits(0, 2).rl(0x12345678);      // BL 00 RL
  BitReader r(b.data());
  EXPECT_EQ(*r.read_bs(), 256);
  EXPECT_EQ(*r.read_bs(), 255);
  EXPECT_EQ(*r.read_bl(), 0U);
  EXPECT_EQ(*r.read_bd(), 0.0);
  EXPECT_EQ(*r.read_bd(), 1.0);
  EXPECT_EQ(*r.read_bl(), 0x12345678U);
}

TEST(BitReader, DefaultDoubleKeepsTheDefaultsHighBytes) {
  Bits b;
  b.bits(1, 2).bytes({0x01, 0x02, 0x03, 0x04});
  b.bits(2, 2).bytes({0xAA, 0xBB, 0x01, 0x02, 0x03, 0x04});
  b.bits(0, 2);
  BitReader r(b.data());
  EXPECT_EQ(std::bit_cast<std::uint64_t>(*r.read_dd(1.0)), 0x3FF0000004030201ULL);
  EXPECT_EQ(std::bit_cast<std::uint64_t>(*r.read_dd(1.0)), 0x3FF0BBAA04030201ULL);
  EXPECT_EQ(*r.read_dd(2.5), 2.5);
}

TEST(BitReader, ModularNumbers) {
  Bits ms;
  ms.rs(0x8001).rs(0x8002).rs(0x8003).rs(0x0004).rc(0x77);
  BitReader r(ms.data());
  EXPECT_EQ(*r.read_ms(), static_cast<std::uint32_t>(1 + (2ULL << 15) + (3ULL << 30)));
  EXPECT_EQ(*r.read_rc(), 0x77);  // exactly four shorts were read

  Bits umc;
  for (int i = 0; i < 8; ++i) umc.rc(0xFF);
  umc.rc(0x55);
  BitReader u(umc.data());
  EXPECT_EQ(*u.read_umc(), (1ULL << 56) - 1);
  EXPECT_EQ(*u.read_rc(), 0x55);

  Bits mc;
  mc.bytes({0x81, 0x41, 0x45, 0x05});
  BitReader m(mc.data());
  EXPECT_EQ(*m.read_mc(), -129);
  EXPECT_EQ(*m.read_mc(), -5);
  EXPECT_EQ(*m.read_mc(), 5);
}

TEST(BitReader, HandleReferencesAndTheirResolution) {
  Bits b;
  b.bits(4, 4).bits(0, 4);                 // code 4, counter 0
  b.bits(5, 4).bits(2, 4).bytes({0x12, 0x34});
  BitReader r(b.data());
  const auto h0 = *r.read_handle();
  EXPECT_EQ(h0.code, 4);
  EXPECT_EQ(h0.value, 0U);
  const auto h1 = *r.read_handle();
  EXPECT_EQ(h1.value, 0x1234U);

  EXPECT_EQ(resolve_handle_ref(0, 4, 0x10), 0x10U);
  EXPECT_EQ(resolve_handle_ref(0, 6, 0x10), 0x11U);
  EXPECT_EQ(resolve_handle_ref(0, 8, 0x10), 0x0FU);
  EXPECT_EQ(resolve_handle_ref(3, 10, 0x10), 0x13U);
  EXPECT_EQ(resolve_handle_ref(3, 12, 0x10), 0x0DU);
  EXPECT_EQ(resolve_handle_ref(5, 7, 0x10), 5U);
}

TEST(BitReader, EightBitTextIsCutAtTheLimitAndDropsOneTrailingNul) {
  struct Case {
    std::vector<std::uint8_t> bytes;
    std::string expected;
  };
  const std::vector<Case> cases{
      {{0x41, 0x42, 0x00}, "AB"},
      {{0x41, 0x00, 0x42}, std::string("A\0B", 3)},
      {{0xE9}, "\xC3\xA9"},
  };
  for (const auto& c : cases) {
    Bits b;
    b.bits(1, 2).rc(static_cast<std::uint8_t>(c.bytes.size()));
    for (auto x : c.bytes) b.rc(x);
    BitReader r(b.data());
    EXPECT_EQ(*r.read_tv(), c.expected);
  }
  // Length 5 with only 3 bytes left: those 3, without an error.
  Bits cut;
  cut.bits(1, 2).rc(5).bytes({0x41, 0x42, 0x43});
  BitReader r(cut.data(), 0, 0, cut.size_bits());
  EXPECT_EQ(*r.read_tv(), "ABC");
}

TEST(BitReader, UnicodeTextComesFromTheStringStreamFirst) {
  Bits b;
  b.bits(1, 2).rc(3).rs(0x0041).rs(0xD800).rs(0x0000);
  BitReader r(b.data());
  r.set_string_stream({"one", "two"});
  EXPECT_EQ(*r.read_tu(), "one");
  EXPECT_EQ(*r.read_tu(), "two");
  EXPECT_EQ(*r.read_tu(), "A\xEF\xBF\xBD");  // unpaired surrogate, final NUL dropped
}

TEST(BitReader, ObjectTypesAndColoursByVersion) {
  Bits ot;
  ot.bits(1, 2).rc(0x02);
  BitReader r(ot.data());
  EXPECT_EQ(*r.read_object_type(DwgVersion::R2010), 0x1F2);

  struct Case {
    std::uint32_t value;
    std::uint16_t expected;
  };
  for (const Case c : {Case{0xC3000105, 0x105}, Case{0xC2123456, 256}, Case{0xC1000000, 0}}) {
    Bits b;
    b.bits(1, 2).rc(7).bits(0, 2).rl(c.value).rc(0);
    BitReader cr(b.data());
    EXPECT_EQ(*cr.read_cmc(DwgVersion::R2004), c.expected);
  }
  Bits old;
  old.bits(1, 2).rc(7);
  BitReader o(old.data());
  EXPECT_EQ(*o.read_cmc(DwgVersion::R2000), 7);

  Bits one;
  one.rc(0xAB);
  BitReader n1(one.data());
  EXPECT_EQ(*n1.read_bits(1), 0xAB);  // a count outside 2..7 reads 8 bits
}

}  // namespace
