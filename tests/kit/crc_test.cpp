#include <kit/crc.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>
#include <vector>

namespace {

std::vector<std::uint8_t> bytes_of(std::string_view s) { return {s.begin(), s.end()}; }

TEST(Crc, CheckValuesOfTheStandardString) {
  const auto b = bytes_of("123456789");
  EXPECT_EQ(kit::crc32(b), 0xCBF43926U);
  EXPECT_EQ(kit::crc16_arc(b), 0xBB3DU);
}

TEST(Crc, EmptyInputGivesTheInitialState) {
  EXPECT_EQ(kit::crc32({}), 0U);
  EXPECT_EQ(kit::crc16_arc({}, 0xC0C1), 0xC0C1);
}

TEST(Crc, Crc16StartsFromTheGivenValue) {
  // A closing object-map block of DWG: size bytes 00 02, CRC from 0xC0C1 is 0x01D0.
  const std::vector<std::uint8_t> block{0x00, 0x02};
  EXPECT_EQ(kit::crc16_arc(block, 0xC0C1), 0x01D0);
}

}  // namespace
