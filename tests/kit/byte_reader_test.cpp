#include <kit/byte_reader.hpp>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>

namespace {

using Kind = kit::ByteReadError::Kind;

TEST(ByteReader, ReadsLittleAndBigEndian) {
  const std::array<std::uint8_t, 8> bytes{0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x80};
  struct Case { const char* name; std::uint64_t (*read)(kit::ByteReader&); std::uint64_t value; };
  const Case cases[] = {
      {"u8", [](kit::ByteReader& r) -> std::uint64_t { return *r.read_u8(); }, 0x01},
      {"u16", [](kit::ByteReader& r) -> std::uint64_t { return *r.read_u16(); }, 0x0201},
      {"u32", [](kit::ByteReader& r) -> std::uint64_t { return *r.read_u32(); }, 0x04030201},
      {"u64", [](kit::ByteReader& r) -> std::uint64_t { return *r.read_u64(); }, 0x8007060504030201},
      {"u16_be", [](kit::ByteReader& r) -> std::uint64_t { return *r.read_u16_be(); }, 0x0102},
      {"u32_be", [](kit::ByteReader& r) -> std::uint64_t { return *r.read_u32_be(); }, 0x01020304},
      {"u64_be", [](kit::ByteReader& r) -> std::uint64_t { return *r.read_u64_be(); }, 0x0102030405060780},
  };
  for (const Case& c : cases) {
    kit::ByteReader reader(bytes);
    EXPECT_EQ(c.read(reader), c.value) << c.name;
  }
}

TEST(ByteReader, SignedAndFloatValues) {
  const std::array<std::uint8_t, 24> bytes{
      0xFF,                                            // i8 -1
      0xFE, 0xFF,                                      // i16 -2
      0x00, 0x00, 0xC0, 0x3F,                          // f32 1.5
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04, 0xC0,  // f64 -2.5
      0xFF, 0xFF, 0xFF, 0xFD,                          // i32_be -3
      0xBF, 0xF0, 0x00, 0x00, 0x00,                    // first bytes of f64_be -1.0 (too short)
  };
  kit::ByteReader r(bytes);
  EXPECT_EQ(*r.read_i8(), -1);
  EXPECT_EQ(*r.read_i16(), -2);
  EXPECT_EQ(*r.read_f32(), 1.5f);
  EXPECT_EQ(*r.read_f64(), -2.5);
  EXPECT_EQ(*r.read_i32_be(), -3);
  auto too_short = r.read_f64_be();
  ASSERT_FALSE(too_short);
  EXPECT_EQ(too_short.error().to_string(), "unexpected end of data at offset 19: needed 8 bytes for f64, 5 left");
}

TEST(ByteReader, ErrorPastTheEndNamesOffsetCountAndWhat) {
  const std::array<std::uint8_t, 14> bytes{};
  kit::ByteReader r(bytes);
  ASSERT_TRUE(r.skip(12));
  auto value = r.read_u32();
  ASSERT_FALSE(value);
  EXPECT_EQ(value.error(), (kit::ByteReadError{Kind::UnexpectedEnd, 12, 4, 2, "u32"}));
  EXPECT_EQ(value.error().to_string(), "unexpected end of data at offset 12: needed 4 bytes for u32, 2 left");
  EXPECT_EQ(r.position(), 12u);  // a failed read consumes nothing
  EXPECT_EQ(*r.read_u16(), 0);
  EXPECT_TRUE(r.at_end());
  EXPECT_EQ(r.read_u8().error().to_string(), "unexpected end of data at offset 14: needed 1 byte for u8, 0 left");
}

TEST(ByteReader, HugeCountsDoNotOverflow) {
  const std::array<std::uint8_t, 4> bytes{1, 2, 3, 4};
  constexpr auto kMax = std::numeric_limits<std::size_t>::max();
  kit::ByteReader r(bytes);
  ASSERT_TRUE(r.skip(1));
  for (std::size_t count : {kMax, kMax - 1, std::size_t{4}}) {
    auto span = r.read_bytes(count);
    ASSERT_FALSE(span) << count;
    EXPECT_EQ(span.error().wanted, count);
    EXPECT_EQ(span.error().available, 3u);
    EXPECT_FALSE(r.skip(count)) << count;
    EXPECT_EQ(r.position(), 1u);
  }
  auto seek = r.seek(kMax);
  ASSERT_FALSE(seek);
  EXPECT_EQ(seek.error().to_string(), "seek to offset 18446744073709551615 past the end of data (4 bytes)");
  ASSERT_TRUE(r.seek(4));   // the end itself is a valid position
  EXPECT_EQ(r.remaining(), 0u);
  auto empty = r.read_bytes(0);
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->empty());
}

TEST(ByteReader, BytesAndCStrings) {
  const std::array<std::uint8_t, 10> bytes{'a', 'b', 0, 0, 'x', 'y', 'z', 9, 8, 7};
  kit::ByteReader r(bytes);
  EXPECT_EQ(*r.read_cstring(), "ab");
  EXPECT_EQ(*r.read_cstring(), "");
  auto span = r.read_bytes(2);
  ASSERT_TRUE(span);
  EXPECT_EQ(span->data(), bytes.data() + 4);   // borrowed, not copied
  EXPECT_EQ(r.rest().size(), 4u);
  auto unterminated = r.read_cstring();
  ASSERT_FALSE(unterminated);
  EXPECT_EQ(unterminated.error().kind, Kind::Unterminated);
  EXPECT_EQ(unterminated.error().to_string(), "unterminated string at offset 6: no NUL in the 4 bytes left");
  EXPECT_EQ(r.position(), 6u);
}

}  // namespace
