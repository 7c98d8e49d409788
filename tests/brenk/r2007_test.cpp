// R2007 data pages: sizes and offsets from the sections map that would wrap around are refused
// with "R2007 page size implausible", never read or written outside the buffers.

#include <brenk/reader/r2007.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace {

using namespace brenk::reader;

TEST(R2007Section, WrappingPageSizesAreRefused) {
  constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
  const std::vector<std::uint8_t> file(4096, 0x41);
  const std::vector<R2007PageEntry> pages{{1, 256, 0x100}};
  struct Case {
    std::uint64_t offset, size;
    bool ok;
  };
  const std::vector<Case> cases{
      {0, 16, true},            // a plain stored page of 16 bytes
      {0, kMax - 7, false},     // a size near 2^64: the checks must not wrap
      {kMax - 3, 16, false},    // an offset that wraps with the size
      {0, 8192, false},         // more than the file holds
  };
  for (const Case& c : cases) {
    R2007Section section;
    section.name = "AcDb:Test";
    section.data_size = 16;
    section.encoded = 1;  // stored as is
    section.pages.push_back(R2007SectionPage{c.offset, c.size, 1, c.size, c.size, 0, 0});
    auto data = read_r2007_section(file, pages, {section}, "AcDb:Test");
    EXPECT_EQ(data.has_value(), c.ok) << c.offset << " " << c.size;
    if (c.ok) {
      EXPECT_EQ(data->size(), 16U);
      EXPECT_EQ((*data)[0], 0x41);
    } else {
      EXPECT_EQ(data.error().code(), brenk::DwgErrc::Decompression);
    }
  }
}

}  // namespace
