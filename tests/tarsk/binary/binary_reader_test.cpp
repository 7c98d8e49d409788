// The binary pair source and the binary instance of the document reader: records to text pairs,
// the sentinel, truncation, every binary file of the test data, and the same drawing as the text
// readers give for a text file converted to binary here.
#include <tarsk/reader/binary_source.hpp>
#include <tarsk/reader/import.hpp>

#include "../dxf_text.hpp"
#include "binary_text.hpp"
#include "../import/document_compare.hpp"
#include "support/testdata.hpp"

#include <kit/fs.hpp>

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <filesystem>

namespace {

using tarsk_test::Bytes;
using tarsk_test::sentinel;
using tarsk_test::to_binary;
using tarsk_test::put_record;
using tarsk_test::put_le;

std::vector<std::pair<std::int32_t, std::string>> all_pairs(const Bytes& bytes) {
  auto reader = tarsk::make_binary_reader(bytes);
  std::vector<std::pair<std::int32_t, std::string>> out;
  for (;;) {
    auto pair = reader.next_pair();
    EXPECT_TRUE(pair.has_value());
    if (!pair || !*pair) return out;
    out.emplace_back((*pair)->code, (*pair)->value);
  }
}

TEST(BinaryPairDecoder, RecordsBecomeTextPairs) {
  for (bool two_byte : {true, false}) {
    Bytes b = sentinel();
    put_record(b, 0, "SECTION", two_byte);
    put_record(b, 10, "0.1", two_byte);
    put_record(b, 40, "1e21", two_byte);
    put_record(b, 70, "-1", two_byte);
    put_record(b, 90, "123456", two_byte);
    put_record(b, 290, "7", two_byte);
    put_record(b, 310, "01ABFF", two_byte);
    put_record(b, 1071, "-5", two_byte);
    put_record(b, 1000, "caf\xE9", two_byte);
    const auto pairs = all_pairs(b);
    const std::vector<std::pair<std::int32_t, std::string>> expected = {
        {0, "SECTION"}, {10, "0.1"}, {40, "1000000000000000000000"}, {70, "-1"}, {90, "123456"}, {290, "1"},
        {310, "01ABFF"}, {1071, "-5"}, {1000, "caf\xC3\xA9"}};
    EXPECT_EQ(pairs, expected) << two_byte;
  }
}

TEST(BinaryPairDecoder, LinesCountBytesFromTheFileStart) {
  Bytes b = sentinel();
  put_record(b, 0, "SECTION", true);
  auto reader = tarsk::make_binary_reader(b);
  auto first = reader.next_pair();
  ASSERT_TRUE(first && *first);
  EXPECT_EQ((*first)->line, 32u);
  EXPECT_EQ(tarsk::binary_double_text(-0.0), "-0");
  EXPECT_EQ(tarsk::binary_double_text(1e-7), "0.0000001");
}

TEST(BinaryPairDecoder, TruncationInsideAValueIsAnErrorAtACodeTheEnd) {
  Bytes b = sentinel();
  put_record(b, 0, "SECTION", true);
  put_record(b, 10, "1.5", true);
  Bytes cut(b.begin(), b.end() - 3);   // inside the double
  auto reader = tarsk::make_binary_reader(cut);
  ASSERT_TRUE(reader.next_pair().has_value());
  auto broken = reader.next_pair();
  ASSERT_FALSE(broken.has_value());
  EXPECT_EQ(broken.error().code(), tarsk::DxfErrc::Io);
  Bytes code_cut(b.begin(), b.end() - 9);   // one byte of the next code only
  auto reader2 = tarsk::make_binary_reader(code_cut);
  ASSERT_TRUE(reader2.next_pair().has_value());
  auto end = reader2.next_pair();
  ASSERT_TRUE(end.has_value());
  EXPECT_FALSE(end->has_value());
}

TEST(BinaryPairDecoder, UnterminatedHugeStringIsRefused) {
  Bytes b(24 + tarsk::kMaxBinaryStringBytes + 10, 'x');
  std::copy(tarsk::kBinaryDxfSentinel.begin(), tarsk::kBinaryDxfSentinel.end(), b.begin());
  b[22] = 0;   // group code 0, two-byte form
  b[23] = 0;
  auto reader = tarsk::make_binary_reader(b);
  auto pair = reader.next_pair();
  ASSERT_FALSE(pair.has_value());
  EXPECT_EQ(pair.error().to_string(), "Invalid DXF format: unterminated binary DXF string longer than 1 MiB");
}

TEST(ReadBinaryDxf, SentinelOnlyAndTruncatedFiles) {
  auto empty = tarsk::read_binary_dxf(sentinel());
  ASSERT_TRUE(empty.has_value());
  EXPECT_TRUE(empty->document.entities.empty());
  const std::string text = tarsk_test::section("ENTITIES", tarsk_test::dxf({{0, "LINE"}, {10, "1"}, {20, "2"}}));
  const Bytes whole = to_binary(text);
  for (std::size_t cut = 22; cut < whole.size(); ++cut) {
    auto result = tarsk::read_binary_dxf(std::span(whole).first(cut));
    // Cut inside a value: Io; cut after SECTION: the missing name pair.
    if (!result) {
      EXPECT_TRUE(result.error().code() == tarsk::DxfErrc::Io || result.error().code() == tarsk::DxfErrc::ParseError)
          << cut << result.error().to_string();
    }
  }
}

std::vector<tarsk::Handle> handles_of(const tarsk::DxfDocument& doc) {
  std::vector<tarsk::Handle> out;
  for (const auto& e : doc.entities) out.push_back(e->handle());
  return out;
}

TEST(ReadBinaryDxf, ConvertedTextFilesGiveTheSameDrawing) {
  TALVERN_REQUIRE_TESTDATA(dir, "dxf");
  std::size_t compared = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    if (e.path().extension() != ".dxf") continue;
    SCOPED_TRACE(e.path().filename().string());
    auto bytes = kit::read_file(e.path());
    ASSERT_TRUE(bytes.has_value());
    const std::string text = tarsk::dxf_bytes_to_utf8(*bytes);
    auto fast = tarsk::parse_dxf_text(text);
    if (!fast) continue;
    auto binary = tarsk::read_binary_dxf(to_binary(text));
    ASSERT_TRUE(binary.has_value()) << binary.error().to_string();
    EXPECT_EQ(tarsk_test::entity_counts(fast->document), tarsk_test::entity_counts(binary->document));
    EXPECT_EQ(handles_of(fast->document), handles_of(binary->document));
    EXPECT_EQ(fast->document.header.version, binary->document.header.version);
    EXPECT_EQ(fast->document.header.handseed, binary->document.header.handseed);
    EXPECT_EQ(fast->document.header.dwgcodepage, binary->document.header.dwgcodepage);
    EXPECT_EQ(fast->document.header.clayer, binary->document.header.clayer);
    EXPECT_EQ(fast->document.layers.size(), binary->document.layers.size());
    EXPECT_EQ(fast->document.blocks.size(), binary->document.blocks.size());
    EXPECT_EQ(fast->document.next_handle, binary->document.next_handle);
    ++compared;
  }
  EXPECT_GT(compared, 50u);
}

TEST(ReadBinaryDxf, EveryBinaryTestFileReads) {
  TALVERN_REQUIRE_TESTDATA(dir, "dxf-binary");
  std::size_t files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    SCOPED_TRACE(e.path().filename().string());
    auto bytes = kit::read_file(e.path());
    ASSERT_TRUE(bytes.has_value());
    ASSERT_TRUE(tarsk::is_binary_dxf(*bytes));
    auto result = tarsk::read_dxf_bytes(*bytes);
    ASSERT_TRUE(result.has_value()) << result.error().to_string();
    EXPECT_FALSE(result->document.entities.empty() && result->document.blocks.size() <= 2);
    EXPECT_NE(result->document.header.handseed, 0u);
    // Cut copies never crash: an error or a shorter drawing.
    for (std::size_t cut : {bytes->size() / 3, bytes->size() / 2 + 1, bytes->size() - 1}) {
      auto partial = tarsk::read_binary_dxf(std::span(*bytes).first(cut));
      if (!partial) {
        EXPECT_TRUE(partial.error().code() == tarsk::DxfErrc::Io || partial.error().code() == tarsk::DxfErrc::ParseError ||
                    partial.error().code() == tarsk::DxfErrc::UnexpectedGroupCode);
      }
    }
    ++files;
  }
  EXPECT_GE(files, 10u);
}

TEST(ReadBinaryDxf, FlippedBytesNeverCrash) {
  TALVERN_REQUIRE_TESTDATA(dir, "dxf-binary");
  std::uint64_t state = 0x9E3779B97F4A7C15u;   // fixed seed: the same copies every run
  auto next = [&] {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  };
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    auto bytes = kit::read_file(e.path());
    ASSERT_TRUE(bytes.has_value());
    for (int copy = 0; copy < 20; ++copy) {
      Bytes damaged = *bytes;
      for (int flip = 0; flip < 8; ++flip) {
        const std::size_t at = 22 + next() % (damaged.size() - 22);
        damaged[at] = static_cast<std::uint8_t>(next());
      }
      auto result = tarsk::read_binary_dxf(damaged);
      if (!result) {
        EXPECT_FALSE(result.error().to_string().empty());
      }
    }
  }
}

}  // namespace
