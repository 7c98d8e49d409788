#include <orvo/cad/entities/las_reader.hpp>

#include <support/temp_dir.hpp>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

namespace orvo::cad::entities {
namespace {

// A LAS file built in memory: a 227-byte header (or `header` bytes) and point records.
struct LasFile {
  std::vector<std::uint8_t> bytes;

  LasFile(std::uint8_t minor, std::uint8_t format, std::uint16_t record_length, std::uint32_t count,
          std::size_t header = 227) : bytes(header, 0) {
    std::memcpy(bytes.data(), "LASF", 4);
    bytes[24] = 1;
    bytes[25] = minor;
    put<std::uint16_t>(94, static_cast<std::uint16_t>(header));
    put<std::uint32_t>(96, static_cast<std::uint32_t>(header));
    bytes[104] = format;
    put<std::uint16_t>(105, record_length);
    put<std::uint32_t>(107, count);
    for (std::size_t off : {131u, 139u, 147u}) put<double>(off, 1.0);
    put<double>(179, 100.0);  // max x
    put<double>(187, -100.0);  // min x
  }
  template <class T>
  void put(std::size_t off, T v) {
    if (bytes.size() < off + sizeof(T)) bytes.resize(off + sizeof(T));
    std::memcpy(bytes.data() + off, &v, sizeof(T));
  }
  // Appends one record of the file's record length.
  void record(std::int32_t x, std::int32_t y, std::int32_t z, std::array<std::uint16_t, 3> rgb = {},
              std::size_t color_at = 0) {
    std::vector<std::uint8_t> rec(static_cast<std::size_t>(bytes[105] | bytes[106] << 8), 0);
    std::memcpy(rec.data(), &x, 4);
    std::memcpy(rec.data() + 4, &y, 4);
    std::memcpy(rec.data() + 8, &z, 4);
    if (color_at != 0) std::memcpy(rec.data() + color_at, rgb.data(), 6);
    bytes.insert(bytes.end(), rec.begin(), rec.end());
  }
};

TEST(LasReader, ReadsAFileTheTestWrites) {
  LasFile f(2, 0, 20, 2);
  for (std::size_t off : {131u, 139u, 147u}) f.put<double>(off, 0.01);
  for (std::size_t off : {155u, 163u, 171u}) f.put<double>(off, 1000.0);
  f.record(150, -250, 7);
  f.record(0, 0, 0);
  talvern::test::TempDir dir;
  const auto path = dir.path() / "cloud.las";
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(f.bytes.data()), std::streamsize(f.bytes.size()));
  const auto data = read_las_file(path);
  ASSERT_TRUE(data.has_value()) << data.error().message;
  const LasPointData& d = **data;
  ASSERT_EQ(d.points.size(), 2u);
  EXPECT_NEAR(d.points[0].x, 1001.5, 1e-9);
  EXPECT_NEAR(d.points[0].y, 997.5, 1e-9);
  EXPECT_NEAR(d.points[0].z, 1000.07, 1e-9);
  EXPECT_EQ(d.point_count, 2u);
  EXPECT_FALSE(d.colors.has_value());
  EXPECT_EQ(d.max.x, 100.0);
  EXPECT_EQ(d.min.x, -100.0);
  EXPECT_EQ(d.version_minor, 2);

  const auto missing = read_las_file(dir.path() / "none.las");
  ASSERT_FALSE(missing.has_value());
  EXPECT_EQ(missing.error().kind, LasError::Kind::Io);
}

TEST(LasReader, ColoursNarrowToEightBits) {
  LasFile wide(2, 3, 34, 1);
  wide.record(1, 2, 3, {65535, 0, 32768}, 28);
  auto d = parse_las(wide.bytes);
  ASSERT_TRUE(d.has_value()) << d.error().message;
  EXPECT_EQ(d->colors->at(0), (std::array<std::uint8_t, 3>{255, 0, 128}));
  LasFile narrow(2, 2, 26, 2);
  narrow.record(1, 2, 3, {200, 10, 255}, 20);
  narrow.record(1, 2, 3, {0, 1, 2}, 20);
  d = parse_las(narrow.bytes);
  ASSERT_TRUE(d.has_value());
  EXPECT_EQ(d->colors->at(0), (std::array<std::uint8_t, 3>{200, 10, 255}));
  EXPECT_EQ(d->colors->at(1), (std::array<std::uint8_t, 3>{0, 1, 2}));
}

TEST(LasReader, SixtyFourBitCountFromVersionFourOn) {
  for (const std::uint8_t minor : {std::uint8_t{4}, std::uint8_t{3}}) {
    LasFile f(minor, 0, 20, 0, 375);
    f.put<std::uint64_t>(247, 3);
    for (int i = 0; i < 3; ++i) f.record(i, i, i);
    const auto d = parse_las(f.bytes);
    ASSERT_TRUE(d.has_value()) << d.error().message;
    EXPECT_EQ(d->points.size(), minor == 4 ? 3u : 0u);
  }
  LasFile empty(2, 0, 20, 0);
  const auto e = parse_las(empty.bytes);
  ASSERT_TRUE(e.has_value());
  EXPECT_TRUE(e->points.empty());
}

TEST(LasReader, ClearErrors) {
  struct Case { const char* name; std::vector<std::uint8_t> bytes; LasError::Kind kind; std::string message; };
  std::vector<Case> cases;
  cases.push_back({"signature", {'L', 'A', 'Z', 'F'}, LasError::Kind::InvalidData, "not a LAS file (missing LASF signature)"});
  {
    LasFile f(2, 0, 20, 0);
    f.bytes.resize(100);
    cases.push_back({"short header", f.bytes, LasError::Kind::UnexpectedEof, "LAS header truncated: 100 of 227 bytes"});
  }
  {
    LasFile f(2, 0, 20, 0);
    f.bytes[24] = 2;
    cases.push_back({"version", f.bytes, LasError::Kind::InvalidData, "unsupported LAS version 2.2"});
  }
  cases.push_back({"laz", LasFile(2, 131, 34, 0).bytes, LasError::Kind::InvalidData,
                   "LAZ-compressed LAS is not supported (save as uncompressed LAS)"});
  cases.push_back({"format 6", LasFile(4, 6, 30, 0).bytes, LasError::Kind::InvalidData,
                   "LAS point format 6 (LAS 1.4 ext.) not yet supported; save as point format 0\u20135"});
  cases.push_back({"format 12", LasFile(4, 12, 30, 0).bytes, LasError::Kind::InvalidData, "unknown LAS point format 12"});
  cases.push_back({"record length", LasFile(2, 5, 61, 0).bytes, LasError::Kind::InvalidData,
                   "LAS record length 61 is below the format-5 minimum 63"});
  {
    LasFile f(2, 0, 20, 0, 375);
    f.put<std::uint32_t>(96, 300);
    cases.push_back({"overlap", f.bytes, LasError::Kind::InvalidData, "LAS point data at 300 overlaps the header (375 bytes)"});
  }
  {
    LasFile f(2, 0, 20, 0);
    f.put<double>(139, 0.0);
    cases.push_back({"zero scale", f.bytes, LasError::Kind::InvalidData, "LAS scale factor of 0 (all coordinates would collapse)"});
  }
  {
    // Cut in the middle of the last of three records.
    LasFile f(2, 0, 20, 3);
    for (int i = 0; i < 3; ++i) f.record(i, i, i);
    f.bytes.resize(f.bytes.size() - 7);
    cases.push_back({"truncated", f.bytes, LasError::Kind::UnexpectedEof, "LAS declares 3 points but the file holds 2 (truncated?)"});
  }
  {
    // A count that would ask for billions of points from a tiny file.
    LasFile f(4, 0, 20, 0);
    f.put<std::uint64_t>(247, ~std::uint64_t{0});
    cases.push_back({"huge count", f.bytes, LasError::Kind::UnexpectedEof,
                     "LAS declares 18446744073709551615 points but the file holds 1 (truncated?)"});
  }
  for (const Case& c : cases) {
    const auto r = parse_las(c.bytes);
    ASSERT_FALSE(r.has_value()) << c.name;
    EXPECT_EQ(r.error().kind, c.kind) << c.name;
    EXPECT_EQ(r.error().message, c.message) << c.name;
  }
}

}  // namespace
}  // namespace orvo::cad::entities
