// Truncated and byte-flipped copies of real files: every read ends in a document or an error,
// never a crash (run under TALVERN_SANITIZE=address,undefined to catch silent memory faults).
// Every reader instance reads every copy: the ASCII, fast (sequential and threaded) and
// in-memory readers the text, the binary reader the same pairs as binary records.
#include <tarsk/reader/document_reader.hpp>
#include <tarsk/reader/import.hpp>

#include "binary/binary_text.hpp"

#include "support/testdata.hpp"

#include <kit/fs.hpp>

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

constexpr std::uint64_t kSeed = 0x5441'5253'4b21ULL;
constexpr int kVariantsPerFile = 60;

// Touches everything a consumer would, so a malformed record shows up here too.
void exercise(tarsk::LenientReadResult& result) {
  tarsk::DxfDocument& doc = result.document;
  for (const tarsk::DxfEntityBox& e : doc.entities) {
    (void)e->bounding_box();
    (void)e->type_name();
    (void)e->debug_string();
    (void)e->clone_box();
  }
  for (const auto& [name, block] : doc.blocks) {
    for (const tarsk::DxfEntityBox& e : block.entities) (void)e->bounding_box();
  }
  doc.rebuild_handle_index();
  tarsk::EntityDelta delta;
  if (!doc.entities.empty()) {
    delta.removed.push_back(doc.entities.front()->handle());
    delta.added.push_back(doc.entities.back()->clone_box());
  }
  (void)doc.apply_delta(std::move(delta));
}

TEST(DxfFuzz, TruncatedAndFlippedCopiesNeverCrash) {
  const auto dir = talvern::test::testdata_dir();
  if (!dir) GTEST_SKIP() << "test data not available";
  const char* files[] = {"dxf/ASCII_R12.dxf",          "dxf/2000_entities-2d.dxf",   "dxf/mtext_columns_R2000.dxf",
                         "dxf/dimension_in_block.dxf", "dxf/multi_insert_with_attribs.dxf",
                         "dxf/dxfparser_polylines.dxf", "dxf/dxfparser_header.dxf",  "dxf/damaged/recover02.dxf",
                         "dxf/qcad_hatch017_line_arc_ellipse_spline.dxf", "dxf/acad_table_simple.dxf",
                         "dxf/dxfparser_splines.dxf"};
  std::mt19937_64 rng(kSeed);
  const char interesting[] = {'\n', '\r', '0', '-', '9', ' ', '\xA0', '\xE9', '\0', 'e', '.', 'Z'};
  std::size_t documents = 0, errors = 0;
  for (const char* file : files) {
    SCOPED_TRACE(file);
    auto bytes = kit::read_file(*dir / file);
    ASSERT_TRUE(bytes.has_value());
    const std::string original(bytes->begin(), bytes->end());
    for (int variant = 0; variant < kVariantsPerFile; ++variant) {
      std::string copy = original;
      if (variant % 3 == 0) {
        copy.resize(rng() % (copy.size() + 1));
      } else {
        const int flips = 1 + static_cast<int>(rng() % 16);
        for (int f = 0; f < flips; ++f) {
          const std::size_t at = rng() % copy.size();
          copy[at] = (rng() % 2) ? interesting[rng() % sizeof interesting] : static_cast<char>(rng() % 256);
        }
      }
      auto result = tarsk::read_dxf_text(copy);
      if (result) {
        exercise(*result);
        ++documents;
      } else {
        EXPECT_FALSE(result.error().to_string().empty());
        ++errors;
      }
      std::vector<tarsk::DxfResult<tarsk::LenientReadResult>> others;
      others.push_back(tarsk::parse_dxf_text(copy));
      others.push_back(tarsk::parse_dxf_text_threaded(copy, tarsk::ParallelOptions{4, 4}));
      others.push_back(tarsk::read_dxf_in_memory(copy));
      others.push_back(tarsk::read_binary_dxf(tarsk_test::to_binary(copy)));
      for (auto& other : others) {
        if (other) {
          exercise(*other);
        } else {
          EXPECT_FALSE(other.error().to_string().empty());
        }
      }
    }
  }
  EXPECT_EQ(documents + errors, std::size(files) * kVariantsPerFile);
}

}  // namespace
