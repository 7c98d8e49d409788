// The fast text entries: the sequential and the threaded parse give the same document for every
// real file whatever the thread count, and the same entities, handles and header as the ASCII
// reader; the threaded driver's own rules (section spans, fallbacks, worker counts).
#include <tarsk/reader/import.hpp>
#include <tarsk/reader/section_scan.hpp>

#include "../dxf_text.hpp"
#include "document_compare.hpp"
#include "support/testdata.hpp"

#include <kit/fs.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

using tarsk_test::dxf;
using tarsk_test::section;

std::string read_text(const std::filesystem::path& path) {
  auto bytes = kit::read_file(path);
  if (!bytes) return {};
  return tarsk::dxf_bytes_to_utf8(*bytes);
}

std::vector<std::filesystem::path> ascii_files(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    if (e.path().extension() == ".dxf") files.push_back(e.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// Splits every body, however small, over several workers.
const tarsk::ParallelOptions kManyWorkers{.entity_workers = 7, .min_parallel_bytes = 0, .block_workers = 5};
const tarsk::ParallelOptions kOneWorker{.entity_workers = 1, .min_parallel_bytes = 0, .block_workers = 1};

TEST(ParseDxfText, ThreadedEqualsSequentialOnEveryRealFile) {
  TALVERN_REQUIRE_TESTDATA(dir, "dxf");
  std::size_t compared = 0;
  for (const auto& path : ascii_files(dir)) {
    SCOPED_TRACE(path.filename().string());
    const std::string text = read_text(path);
    auto sequential = tarsk::parse_dxf_text(text);
    auto one = tarsk::parse_dxf_text_threaded(text, kOneWorker);
    auto many = tarsk::parse_dxf_text_threaded(text, kManyWorkers);
    if (!sequential) {
      // A refused file is refused the same way (the threaded read may see it in another section).
      EXPECT_FALSE(many.has_value());
      EXPECT_FALSE(one.has_value());
      continue;
    }
    ASSERT_TRUE(one.has_value()) << one.error().to_string();
    ASSERT_TRUE(many.has_value()) << many.error().to_string();
    EXPECT_EQ(tarsk_test::document_difference(one->document, many->document), "");
    EXPECT_EQ(one->warnings, many->warnings);
    EXPECT_EQ(tarsk_test::document_difference(sequential->document, many->document), "");
    EXPECT_EQ(sequential->warnings, many->warnings);
    ++compared;
  }
  EXPECT_GT(compared, 50u);
}

TEST(ParseDxfText, SameDocumentAsTheAsciiReader) {
  TALVERN_REQUIRE_TESTDATA(dir, "dxf");
  for (const auto& path : ascii_files(dir)) {
    SCOPED_TRACE(path.filename().string());
    const std::string text = read_text(path);
    auto ascii = tarsk::read_dxf_text(text);
    auto fast = tarsk::parse_dxf_text_threaded(text);
    if (!ascii || !fast || ascii->section_errors != 0) continue;
    EXPECT_EQ(tarsk_test::entity_counts(ascii->document), tarsk_test::entity_counts(fast->document));
    EXPECT_EQ(tarsk_test::entity_difference(ascii->document.entities, fast->document.entities, "ENTITIES"), "");
    EXPECT_TRUE(ascii->document.header == fast->document.header);
    EXPECT_EQ(ascii->document.next_handle, fast->document.next_handle);
  }
}

TEST(ParseDxfText, LargestFilesWholeDocumentsAcrossWorkerCounts) {
  for (const char* name : {"dxf/sample_AC1032.dxf", "dxf/example_2000.dxf"}) {
    TALVERN_REQUIRE_TESTDATA(path, name);
    const std::string text = read_text(path);
    auto sequential = tarsk::parse_dxf_text(text);
    ASSERT_TRUE(sequential.has_value()) << sequential.error().to_string();
    for (std::size_t workers : {2u, 3u, 16u}) {
      auto threaded = tarsk::parse_dxf_text_threaded(
          text, {.entity_workers = workers, .min_parallel_bytes = 0, .block_workers = workers});
      ASSERT_TRUE(threaded.has_value());
      EXPECT_EQ(tarsk_test::document_difference(sequential->document, threaded->document), "") << name << workers;
    }
  }
}

TEST(ParallelOptions, WorkerCountsHonourTheSwitch) {
  EXPECT_EQ(tarsk::entity_worker_count({.entity_workers = 3}), 3u);
  EXPECT_EQ(tarsk::block_worker_count({.block_workers = 30}), 8u);
  ::setenv("TARSK_ENTITIES_PAR", "0", 1);
  EXPECT_EQ(tarsk::entity_worker_count({}), 1u);
  ::setenv("TARSK_ENTITIES_PAR", "1", 1);
  EXPECT_GE(tarsk::entity_worker_count({}), 1u);
  EXPECT_LE(tarsk::entity_worker_count({}), 16u);
  ::unsetenv("TARSK_ENTITIES_PAR");
}

std::string lines_entities(int count) {
  std::string body;
  for (int i = 0; i < count; ++i) {
    body += dxf({{0, "LINE"}, {5, fmt::format("{:X}", 0x100 + i)}, {8, "0"}, {10, std::to_string(i)}, {20, "0"},
                 {11, "1"}, {21, "1"}});
  }
  return body;
}

TEST(ParseDxfTextThreaded, ChunksAreCutOnlyBetweenWholeEntities) {
  // POLYLINE with vertices and INSERT with attributes must never be split from their parts.
  std::string body;
  for (int i = 0; i < 40; ++i) {
    body += dxf({{0, "POLYLINE"}, {5, fmt::format("{:X}", 0x200 + 4 * i)}, {66, "1"}, {0, "VERTEX"}, {10, "1"},
                 {20, "2"}, {0, "VERTEX"}, {10, "3"}, {20, "4"}, {0, "SEQEND"}});
    body += dxf({{0, "INSERT"}, {5, fmt::format("{:X}", 0x201 + 4 * i)}, {2, "B"}, {66, "1"}, {0, "ATTRIB"},
                 {2, "TAG"}, {1, "v"}, {0, "SEQEND"}});
  }
  body += lines_entities(50);
  const std::string text = section("ENTITIES", body) + dxf({{0, "EOF"}});
  auto sequential = tarsk::parse_dxf_text(text);
  ASSERT_TRUE(sequential.has_value());
  ASSERT_EQ(sequential->document.entities.size(), 130u);
  for (std::size_t workers = 2; workers <= 9; ++workers) {
    auto threaded = tarsk::parse_dxf_text_threaded(text, {.entity_workers = workers, .min_parallel_bytes = 0});
    ASSERT_TRUE(threaded.has_value());
    EXPECT_EQ(tarsk_test::document_difference(sequential->document, threaded->document), "") << workers;
  }
}

TEST(ParseDxfTextThreaded, DamagedEntityWarningsNameFileLines) {
  std::string body = lines_entities(30) + dxf({{0, "LINE"}, {5, "999"}, {10, "abc"}}) + lines_entities(30);
  const std::string text = section("ENTITIES", body);
  auto sequential = tarsk::parse_dxf_text(text);
  auto threaded = tarsk::parse_dxf_text_threaded(text, kManyWorkers);
  ASSERT_TRUE(sequential.has_value());
  ASSERT_TRUE(threaded.has_value());
  EXPECT_EQ(sequential->document.entities.size(), 60u);
  ASSERT_EQ(threaded->warnings.size(), 1u);
  EXPECT_EQ(threaded->warnings, sequential->warnings);
  EXPECT_EQ(threaded->skipped_entities, 1u);
  // Section marker and name take lines 1-4; 30 lines of 14 lines each; the damaged LINE follows.
  EXPECT_TRUE(threaded->warnings[0].starts_with("Line 425: LINE entity skipped")) << threaded->warnings[0];
}

TEST(ParseDxfTextThreaded, BrokenCodeLinesGiveTheSingleThreadOutcome) {
  // A line that is no group code shifts the pairs; chunks cut around it are not trusted.
  for (const char* broken : {"xx\n", "xx\n0\n", "0\n0\n"}) {
    std::string body = lines_entities(40) + "0\nLINE\n" + broken + "10\n1\n" + lines_entities(40);
    const std::string text = section("ENTITIES", body);
    auto sequential = tarsk::parse_dxf_text(text);
    auto threaded = tarsk::parse_dxf_text_threaded(text, kManyWorkers);
    ASSERT_EQ(sequential.has_value(), threaded.has_value()) << broken;
    if (!sequential) {
      EXPECT_EQ(sequential.error(), threaded.error());
      continue;
    }
    EXPECT_EQ(tarsk_test::document_difference(sequential->document, threaded->document), "") << broken;
    EXPECT_EQ(sequential->warnings, threaded->warnings);
  }
}

TEST(ParseDxfTextThreaded, EveryLargeSectionIsRead) {
  const std::string text = section("ENTITIES", lines_entities(2)) + dxf({{0, "EOF"}}) +
                           section("ENTITIES", lines_entities(3));
  auto threaded = tarsk::parse_dxf_text_threaded(text);
  ASSERT_TRUE(threaded.has_value());
  EXPECT_EQ(threaded->document.entities.size(), 5u);
}

TEST(ParseDxfTextThreaded, MarkersTheScanCannotSeeFallBackToTheSequentialRead) {
  const std::string text = dxf({{0, "section"}, {2, "entities"}}) + lines_entities(2) + dxf({{0, "endsec"}});
  EXPECT_TRUE(tarsk::scan_sections(text).empty());
  auto threaded = tarsk::parse_dxf_text_threaded(text);
  ASSERT_TRUE(threaded.has_value());
  EXPECT_EQ(threaded->document.entities.size(), 2u);
}

TEST(ParseDxfTextThreaded, ErrorsInFileOrderAndNoPartialDocument) {
  const std::string bad_header = section("HEADER", dxf({{9, "$INSUNITS"}, {70, "x"}}));
  auto header_error = tarsk::parse_dxf_text_threaded(bad_header + section("ENTITIES", lines_entities(1)));
  ASSERT_FALSE(header_error.has_value());
  EXPECT_EQ(header_error.error().code(), tarsk::DxfErrc::InvalidValue);
  auto sequential_error = tarsk::parse_dxf_text(bad_header);
  ASSERT_FALSE(sequential_error.has_value());
  EXPECT_EQ(sequential_error.error(), header_error.error());
  // A SECTION pair at the end of the text.
  auto eof = tarsk::parse_dxf_text(dxf({{0, "SECTION"}}));
  ASSERT_FALSE(eof.has_value());
  EXPECT_EQ(eof.error().to_string(), "Parse error at line 2: Unexpected EOF, expected group code 2");
}

TEST(ParseDxfText, BlockWithoutEndblkEndsAtTheNextBlock) {
  const std::string blocks = dxf({{0, "BLOCK"}, {2, "A"}, {0, "LINE"}, {10, "1"}, {0, "BLOCK"}, {2, "B"},
                                  {0, "CIRCLE"}, {40, "2"}, {0, "ENDBLK"}});
  const std::string text = section("BLOCKS", blocks) + section("ENTITIES", lines_entities(1));
  for (int threaded = 0; threaded < 2; ++threaded) {
    auto result = threaded ? tarsk::parse_dxf_text_threaded(text, kManyWorkers) : tarsk::parse_dxf_text(text);
    ASSERT_TRUE(result.has_value());
    ASSERT_TRUE(result->document.has_block("A"));
    ASSERT_TRUE(result->document.has_block("B"));
    EXPECT_EQ(result->document.blocks.at("A").entities.size(), 1u);
    EXPECT_EQ(result->document.blocks.at("B").entities.size(), 1u);
    EXPECT_EQ(result->document.entities.size(), 1u);
    ASSERT_EQ(result->warnings.size(), 1u);
    EXPECT_NE(result->warnings[0].find("no ENDBLK"), std::string::npos);
  }
}

TEST(ParseDxfText, TailKeepsRawSectionsAndSyncsTheDimensionStyle) {
  const std::string header = section("HEADER", dxf({{9, "$DIMSTYLE"}, {2, "STANDARD"}, {9, "$DIMTXT"}, {40, "3.5"}}));
  const std::string objects = section("OBJECTS", dxf({{0, "DICTIONARY"}, {5, "C"}, {330, "0"}}));
  const std::string text = header + objects + dxf({{0, "EOF"}}) + section("ACDSDATA", dxf({{70, "2"}}));
  for (int threaded = 0; threaded < 2; ++threaded) {
    auto result = threaded ? tarsk::parse_dxf_text_threaded(text) : tarsk::parse_dxf_text(text);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->document.objects.raw_text, dxf({{0, "DICTIONARY"}, {5, "C"}, {330, "0"}, {0, "ENDSEC"}}));
    EXPECT_EQ(result->document.acdsdata_raw, dxf({{70, "2"}, {0, "ENDSEC"}}));
    const tarsk::DxfDimStyle* standard = result->document.dim_styles.count("STANDARD")
                                             ? &result->document.dim_styles.at("STANDARD")
                                             : nullptr;
    ASSERT_NE(standard, nullptr);
    EXPECT_DOUBLE_EQ(standard->dimtxt, 3.5);
  }
}

TEST(ParseDxfText, ByteOrderMarkAndCrLfLines) {
  std::string text = "\xEF\xBB\xBF" + section("ENTITIES", lines_entities(2));
  std::string crlf;
  for (char c : text) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  for (const std::string& t : {text, crlf}) {
    auto seq = tarsk::parse_dxf_text(t);
    auto thr = tarsk::parse_dxf_text_threaded(t, kManyWorkers);
    ASSERT_TRUE(seq.has_value());
    ASSERT_TRUE(thr.has_value());
    EXPECT_EQ(seq->document.entities.size(), 2u);
    EXPECT_EQ(tarsk_test::document_difference(seq->document, thr->document), "");
  }
}

}  // namespace
