#include <brenk/reader/object_map.hpp>
#include <brenk/reader/r2004.hpp>
#include <brenk/writer/object_map.hpp>

#include <gtest/gtest.h>

namespace {

using brenk::reader::read_object_map;

std::vector<std::uint8_t> block_with(std::vector<std::uint8_t> body) {
  std::vector<std::uint8_t> out;
  brenk::reader::append_object_map_block(out, body);
  brenk::reader::append_object_map_block(out, {});
  return out;
}

TEST(ObjectMap, EntriesAreDeltasPerBlock) {
  const std::vector<std::uint8_t> empty{0x00, 0x02};
  auto e = read_object_map(empty, 0, empty.size());
  ASSERT_TRUE(e);
  EXPECT_TRUE(e->entries.empty());

  const auto one = block_with({0x01, 0x02});
  auto m = read_object_map(one, 0, one.size());
  ASSERT_TRUE(m) << m.error().to_string();
  ASSERT_EQ(m->entries.size(), 1U);
  EXPECT_EQ(m->entries[0], (std::pair<std::uint64_t, std::int64_t>{1, 2}));

  // Handle 5 at offset 200, then handle 5 again at 200 - 129: both kept, the map holds the later.
  const auto dup = block_with({0x05, 0xC8, 0x01, 0x00, 0x81, 0x41});
  auto d = read_object_map(dup, 0, dup.size());
  ASSERT_TRUE(d) << d.error().to_string();
  ASSERT_EQ(d->entries.size(), 2U);
  EXPECT_EQ(d->offsets.at(5), 71);
}

TEST(ObjectMap, BadCrcAndMissingEnd) {
  auto bytes = block_with({0x01, 0x02});
  bytes[5] ^= 0xFF;
  auto bad = read_object_map(bytes, 0, bytes.size());
  ASSERT_FALSE(bad);
  const auto* crc = bad.error().get_if<brenk::DwgError::CrcMismatch>();
  ASSERT_NE(crc, nullptr);
  EXPECT_EQ(crc->section, "object map");

  auto cut = block_with({0x01, 0x02});
  cut.resize(cut.size() - 4);  // no closing block
  auto eof = read_object_map(cut, 0, cut.size());
  ASSERT_FALSE(eof);
  EXPECT_EQ(eof.error().code(), brenk::DwgErrc::UnexpectedEof);
}

TEST(ObjectMap, WrittenMapReadsBackToTheSameEntries) {
  std::vector<std::pair<std::uint64_t, std::int64_t>> entries;
  std::int64_t offset = 0;
  for (std::uint64_t h = 1; h < 3000; h += 3) {
    offset += (h % 7 == 0) ? -50 : 300;
    entries.emplace_back(h, offset < 0 ? 0 : offset);
  }
  const auto bytes = brenk::writer::write_object_map(entries);
  auto back = read_object_map(bytes, 0, bytes.size());
  ASSERT_TRUE(back) << back.error().to_string();
  EXPECT_EQ(back->entries, entries);
}

TEST(ObjectMap, DropHandlesParsing) {
  const auto set = brenk::writer::parse_drop_handles(" 1f,+2A,zz,,-");
  EXPECT_EQ(set.size(), 2U);
  EXPECT_TRUE(set.contains(0x1F));
  EXPECT_TRUE(set.contains(0x2A));
}

}  // namespace
