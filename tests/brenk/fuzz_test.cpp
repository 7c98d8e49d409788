// Bounded fuzzing: truncated and byte-flipped copies of real drawings of every container family
// must give a document or an error, never a crash. Fixed seed, so every run is the same.

#include <brenk/dxf_import/dwg_to_dxf.hpp>
#include <brenk/reader/entity.hpp>
#include <brenk/reader/file_header.hpp>
#include <brenk/sections/acds.hpp>
#include <brenk/sections/document.hpp>
#include <brenk/sections/objects.hpp>

#include <kit/fs.hpp>

#include <support/testdata.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <fmt/format.h>

#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kRounds = 60;

// Reads a mutated file the way a caller does, and converts what it read to DXF; returns whether
// a document came back.
bool read_any(const std::vector<std::uint8_t>& bytes) {
  auto header = brenk::reader::read_file_header(bytes);
  if (!header) return false;
  auto doc = brenk::sections::read_dwg_document(*header, bytes);
  if (!doc) {
    EXPECT_FALSE(doc.error().to_string().empty());
    return false;
  }
  (void)brenk::dxf_import::dwg_to_dxf(*doc);
  return true;
}

TEST(DwgFuzz, TruncatedAndFlippedFilesNeverCrash) {
  const std::vector<std::string> files{"dwg/r14_v.dwg",        "dwg/sample_2000.dwg",  "dwg/2004_Spline.dwg",
                                       "dwg/2007_Ellipse.dwg", "dwg/2010_Spline.dwg",  "dwg/sample_2018.dwg",
                                       "dwg/example_2000.dwg", "dwg/2013_Leader.dwg",  "dwg/2004_HatchG.dwg"};
  std::mt19937_64 rng(0x5EED'D00DULL);
  int documents = 0;
  int errors = 0;
  for (const auto& rel : files) {
    SCOPED_TRACE(rel);
    auto path = talvern::test::testdata_path(rel);
    if (!path) GTEST_SKIP() << "test data not available: " << rel;
    auto original = kit::read_file(*path);
    ASSERT_TRUE(original);
    const std::size_t n = original->size();
    for (int round = 0; round < kRounds; ++round) {
      std::vector<std::uint8_t> bytes = *original;
      switch (round % 3) {
        case 0:  // truncate anywhere
          bytes.resize(std::uniform_int_distribution<std::size_t>(0, n - 1)(rng));
          break;
        case 1:  // flip a few bytes anywhere
          for (int k = 0; k < 8; ++k) bytes[std::uniform_int_distribution<std::size_t>(0, n - 1)(rng)] ^= 0xFF;
          break;
        default: {  // flip bytes in the first 4 KiB, where headers and maps live
          const std::size_t span = std::min<std::size_t>(n, 4096);
          for (int k = 0; k < 3; ++k) {
            bytes[std::uniform_int_distribution<std::size_t>(0, span - 1)(rng)] ^=
                static_cast<std::uint8_t>(1U << std::uniform_int_distribution<int>(0, 7)(rng));
          }
          break;
        }
      }
      (read_any(bytes) ? documents : errors) += 1;
    }
  }
  EXPECT_EQ(documents + errors, static_cast<int>(files.size()) * kRounds);
  std::fputs(fmt::format("fuzz: {} documents, {} errors\n", documents, errors).c_str(), stdout);
}

// The record decoders on their own: every entity and object record of drawings that hold the
// larger kinds (tables, multileaders, hatches, multilines, lights, meshes, sections, images),
// with bytes flipped inside the record, decode or fail without reading outside their bytes.
TEST(DwgFuzz, FlippedRecordsOfEveryKindNeverCrash) {
  std::mt19937_64 rng(0xD0C5'F1A9ULL);
  int records = 0;
  for (const char* rel : {"dwg/example_2000.dwg", "dwg/sample_AC1024.dwg", "dwg/sample_AC1014.dwg",
                          "dwg/2018_LiveSection1.dwg", "dwg/2013_Leader.dwg"}) {
    SCOPED_TRACE(rel);
    auto path = talvern::test::testdata_path(rel);
    if (!path) GTEST_SKIP() << "test data not available: " << rel;
    auto bytes = kit::read_file(*path);
    ASSERT_TRUE(bytes);
    auto header = brenk::reader::read_file_header(*bytes);
    ASSERT_TRUE(header);
    auto doc = brenk::sections::read_dwg_document(*header, *bytes);
    ASSERT_TRUE(doc);
    const auto objects = doc->objects_bytes();
    for (const auto& entry : doc->object_index) {
      const auto raw = brenk::sections::raw_record(objects, entry);
      if (raw.size() < 4) continue;
      std::optional<std::string_view> class_name;
      bool class_is_entity = false;
      if (const auto* cls = doc->classes.find(entry.type_code); cls && entry.type_code >= 500) {
        class_name = cls->dxf_name;
        class_is_entity = cls->item_class_id == brenk::reader::kEntityClassId;
      }
      for (int round = 0; round < 4; ++round) {
        std::vector<std::uint8_t> copy(raw.begin(), raw.end());
        for (int k = 0; k < 3; ++k) {
          copy[std::uniform_int_distribution<std::size_t>(2, copy.size() - 1)(rng)] ^=
              static_cast<std::uint8_t>(1U << std::uniform_int_distribution<int>(0, 7)(rng));
        }
        if (round == 3) copy.resize(std::uniform_int_distribution<std::size_t>(2, copy.size() - 1)(rng));
        if (entry.entity) {
          (void)brenk::reader::decode_entity(copy, 0, doc->version, class_name, class_is_entity);
        } else {
          (void)brenk::sections::decode_tablestyle(copy, 0, doc->version);
          (void)brenk::sections::decode_sortentstable(copy, 0, doc->version);
          (void)brenk::sections::decode_dictionary_with_default(copy, 0, doc->version);
          (void)brenk::sections::decode_sun(copy, 0, doc->version);
          (void)brenk::sections::decode_imagedef(copy, 0, doc->version);
        }
        ++records;
      }
    }
    if (doc->acds_data) {
      for (int round = 0; round < 50; ++round) {
        auto copy = *doc->acds_data;
        for (int k = 0; k < 4; ++k) {
          copy[std::uniform_int_distribution<std::size_t>(0, copy.size() - 1)(rng)] ^= 0xFF;
        }
        (void)brenk::sections::parse_acds(copy);
      }
    }
  }
  EXPECT_GT(records, 1000);
}

}  // namespace
