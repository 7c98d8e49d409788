// Every reader instance on every real drawing: the lenient ASCII reader, the fast reader
// (sequential and threaded), the in-memory reader and the binary reader must give the same
// records wherever they can read the same pairs.
//
// Differences the readers are built to have, and how the comparison allows for them:
//  - read_dxf_text and read_dxf_in_memory return dimension styles as read; the fast and binary
//    entries align the current style with the header's $DIM* values: every document is aligned
//    the same way before it is compared.
//  - read_dxf_text keeps no verbatim section texts (ACDSDATA, THUMBNAILIMAGE, OBJECTS): its
//    raw texts are not compared.
//  - binary input has no section text to cut: its OBJECTS text is rebuilt from the records, so
//    binary raw texts are not compared.
//  - a damaged entity is skipped with a warning by the ASCII, fast and binary readers; the
//    in-memory reader (strict) fails the whole read on it instead.
//  - the ASCII reader passes over unreadable pairs and failing sections; the fast, binary and
//    in-memory readers end with the error: where the fast reader fails, only the ASCII reader
//    may still give a drawing.
//  - reals read from binary are exact doubles; the same numbers as text go through the text
//    parser, which may round differently in the last bit: binary records are compared with the
//    text readers over the binary file's own value texts, never with the original text file.
//  - a binary string value may hold line breaks, which no text line can: the binary files are
//    compared through a copy whose values carry them as ^M and ^J; the copy keeps every
//    entity, handle and kind of the original, which is checked too.
#include <tarsk/reader/import.hpp>

#include "../import/document_compare.hpp"
#include "binary_text.hpp"
#include "support/testdata.hpp"

#include <kit/fs.hpp>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using tarsk::DxfResult;
using tarsk::LenientReadResult;

tarsk::DxfDocument& aligned(DxfResult<LenientReadResult>& r) {
  r->document.sync_dimstyle_defaults();
  return r->document;
}

std::vector<std::filesystem::path> files_in(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> out;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    if (e.is_regular_file() && e.path().extension() == ".dxf") out.push_back(e.path());
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<tarsk::Handle> handles_of(const tarsk::DxfDocument& doc) {
  std::vector<tarsk::Handle> out;
  for (const auto& e : doc.entities) out.push_back(e->handle());
  return out;
}

// The text readers over `text` against `reference` (a document of the same pairs).
void expect_text_readers_match(std::string_view text, DxfResult<LenientReadResult>& reference, bool raw_texts) {
  auto fast = tarsk::parse_dxf_text(text);
  auto threaded = tarsk::parse_dxf_text_threaded(text, tarsk::ParallelOptions{4, 4});
  auto ascii = tarsk::read_dxf_text(text);
  auto memory = tarsk::read_dxf_in_memory(text);
  ASSERT_TRUE(fast.has_value()) << fast.error().to_string();
  ASSERT_TRUE(threaded.has_value()) << threaded.error().to_string();
  ASSERT_TRUE(ascii.has_value()) << ascii.error().to_string();
  const tarsk::DxfDocument& ref = aligned(reference);
  EXPECT_EQ(tarsk_test::document_difference(ref, aligned(fast), raw_texts), "") << "fast";
  EXPECT_EQ(tarsk_test::document_difference(ref, aligned(threaded), raw_texts), "") << "threaded";
  EXPECT_EQ(tarsk_test::document_difference(ref, aligned(ascii), false), "") << "ascii";
  if (fast->skipped_entities > 0) {
    EXPECT_FALSE(memory.has_value()) << "the in-memory reader fails on a damaged entity";
  } else {
    ASSERT_TRUE(memory.has_value()) << memory.error().to_string();
    EXPECT_EQ(tarsk_test::document_difference(ref, aligned(memory), raw_texts), "") << "in-memory";
  }
}

TEST(ReaderInstances, EveryTextFileGivesTheSameRecords) {
  TALVERN_REQUIRE_TESTDATA(dir, "dxf");
  std::size_t compared = 0;
  for (const auto& path : files_in(dir)) {
    SCOPED_TRACE(path.filename().string());
    auto bytes = kit::read_file(path);
    ASSERT_TRUE(bytes.has_value());
    const std::string text = tarsk::dxf_bytes_to_utf8(*bytes);
    auto fast = tarsk::parse_dxf_text(text);
    if (!fast) {
      EXPECT_FALSE(tarsk::read_dxf_in_memory(text).has_value()) << "strict where the fast reader fails";
      continue;
    }
    expect_text_readers_match(text, fast, true);
    // The binary reader over the same pairs, against the text readers over its own value texts.
    const tarsk_test::Bytes binary_bytes = tarsk_test::to_binary(text);
    auto binary = tarsk::read_binary_dxf(binary_bytes);
    ASSERT_TRUE(binary.has_value()) << binary.error().to_string();
    EXPECT_EQ(tarsk_test::entity_counts(fast->document), tarsk_test::entity_counts(binary->document));
    expect_text_readers_match(tarsk_test::binary_to_text(binary_bytes), binary, false);
    ++compared;
  }
  EXPECT_GT(compared, 80u);
}

TEST(ReaderInstances, EveryBinaryFileGivesTheSameRecordsAsItsPairsAsText) {
  TALVERN_REQUIRE_TESTDATA(dir, "dxf-binary");
  std::size_t compared = 0;
  for (const auto& path : files_in(dir)) {
    SCOPED_TRACE(path.filename().string());
    auto bytes = kit::read_file(path);
    ASSERT_TRUE(bytes.has_value());
    auto original = tarsk::read_dxf_bytes(*bytes);
    ASSERT_TRUE(original.has_value()) << original.error().to_string();
    auto from_file = tarsk::read_dxf_file(path);
    ASSERT_TRUE(from_file.has_value()) << from_file.error().to_string();
    EXPECT_EQ(tarsk_test::document_difference(original->document, from_file->document), "") << "read_dxf_file";
    const std::string text = tarsk_test::binary_to_text(*bytes);
    auto binary = tarsk::read_binary_dxf(tarsk_test::to_binary(text));
    ASSERT_TRUE(binary.has_value()) << binary.error().to_string();
    EXPECT_EQ(tarsk_test::entity_counts(original->document), tarsk_test::entity_counts(binary->document));
    EXPECT_EQ(handles_of(original->document), handles_of(binary->document));
    expect_text_readers_match(text, binary, false);
    ++compared;
  }
  EXPECT_GE(compared, 10u);
}

}  // namespace
