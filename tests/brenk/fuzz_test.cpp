// Bounded fuzzing: truncated and byte-flipped copies of real drawings of every container family
// must give a document or an error, never a crash. Fixed seed, so every run is the same.

#include <brenk/reader/file_header.hpp>
#include <brenk/sections/document.hpp>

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

// Reads a mutated file the way a caller does; returns whether a document came back.
bool read_any(const std::vector<std::uint8_t>& bytes) {
  auto header = brenk::reader::read_file_header(bytes);
  if (!header) return false;
  auto doc = brenk::sections::read_dwg_document(*header, bytes);
  if (!doc) {
    EXPECT_FALSE(doc.error().to_string().empty());
    return false;
  }
  return true;
}

TEST(DwgFuzz, TruncatedAndFlippedFilesNeverCrash) {
  const std::vector<std::string> files{"dwg/r14_v.dwg",        "dwg/sample_2000.dwg", "dwg/2004_Spline.dwg",
                                       "dwg/2007_Ellipse.dwg", "dwg/2010_Spline.dwg", "dwg/sample_2018.dwg"};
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

}  // namespace
