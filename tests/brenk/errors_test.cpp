// The errors a damaged or foreign file gives: wrong version, truncation, CRC and checksum
// failures, and their exact message texts.

#include <brenk/reader/file_header.hpp>
#include <brenk/reader/object_map.hpp>
#include <brenk/sections/document.hpp>

#include <kit/fs.hpp>

#include <support/testdata.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using brenk::DwgErrc;
using brenk::DwgError;
using brenk::reader::read_file_header;

std::vector<std::uint8_t> with_tag(const char* tag, std::size_t size) {
  std::vector<std::uint8_t> v(size, 0);
  for (std::size_t i = 0; i < 6 && i < size && tag[i]; ++i) v[i] = static_cast<std::uint8_t>(tag[i]);
  return v;
}

TEST(FileHeader, ShortAndForeignFilesFailWithTheirTexts) {
  struct Case {
    std::vector<std::uint8_t> bytes;
    std::string message;
  };
  auto count = [](std::vector<std::uint8_t> v, std::uint8_t n) {
    v[0x15] = n;
    return v;
  };
  std::vector<std::uint8_t> not_utf8{0xFF, 0xFE, 'A', 'C', '1', '0'};
  const std::vector<Case> cases{
      {with_tag("AC101", 5), "invalid DWG header: file shorter than 6 bytes"},
      {not_utf8, "invalid DWG header: version tag not ASCII"},
      {with_tag("AC1009", 64), "invalid DWG version string: \"AC1009\""},
      {with_tag("AC1015", 6), "invalid DWG header: truncated header (u32)"},
      {with_tag("AC1015", 20), "invalid DWG header: truncated header (u16)"},
      {count(with_tag("AC1015", 25), 1), "invalid DWG header: truncated locator record"},
      {count(with_tag("AC1015", 29), 1), "invalid DWG header: truncated header (u32)"},
      {count(with_tag("AC1015", 400), 33), "invalid DWG header: implausible section locator count"},
  };
  for (const auto& c : cases) {
    auto h = read_file_header(c.bytes);
    ASSERT_FALSE(h) << c.message;
    EXPECT_EQ(h.error().to_string(), c.message);
  }
  EXPECT_EQ(read_file_header(with_tag("AC1009", 64)).error().code(), DwgErrc::InvalidVersion);
}

TEST(FileHeader, AcceptedShortFiles) {
  auto r2004 = read_file_header(with_tag("AC1018", 6));
  ASSERT_TRUE(r2004);
  EXPECT_EQ(r2004->version, brenk::DwgVersion::R2004);
  EXPECT_EQ(r2004->preview_address, 0U);
  EXPECT_FALSE(r2004->r2004_header);
  auto empty = read_file_header(with_tag("AC1015", 25));
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->locators.empty());
  auto full = with_tag("AC1015", 0x19 + 9 * 32);
  full[0x15] = 32;
  EXPECT_TRUE(read_file_header(full));
}

std::vector<std::uint8_t> load(const std::string& relative) {
  auto path = talvern::test::testdata_path(relative);
  if (!path) return {};
  auto bytes = kit::read_file(*path);
  return bytes ? *bytes : std::vector<std::uint8_t>{};
}

TEST(DwgErrors, DamagedR2004HeaderBlockIsReportedNotAnEmptyDrawing) {
  auto bytes = load("dwg/2018_Line.dwg");
  if (bytes.empty()) GTEST_SKIP() << "test data not available";
  bytes[0x80 + 0x30] ^= 0x01;  // inside the masked block: its CRC no longer matches
  auto header = read_file_header(bytes);
  ASSERT_TRUE(header);
  EXPECT_EQ(header->version, brenk::DwgVersion::R2018);
  EXPECT_FALSE(header->r2004_header);
  auto doc = brenk::sections::read_dwg_document(*header, bytes);
  ASSERT_FALSE(doc);
  EXPECT_EQ(doc.error().code(), DwgErrc::InvalidHeader);
}

TEST(DwgErrors, ObjectMapBlockCrcMismatch) {
  auto bytes = load("dwg/example_2000.dwg");
  if (bytes.empty()) GTEST_SKIP() << "test data not available";
  auto header = read_file_header(bytes);
  ASSERT_TRUE(header);
  const brenk::reader::SectionLocator* map = nullptr;
  for (const auto& l : header->locators) {
    if (l.number == 2) map = &l;
  }
  ASSERT_NE(map, nullptr);
  ASSERT_TRUE(brenk::reader::read_object_map(bytes, map->address, map->size));
  bytes[map->address + 5] ^= 0x20;
  auto damaged = brenk::reader::read_object_map(bytes, map->address, map->size);
  ASSERT_FALSE(damaged);
  const auto* crc = damaged.error().get_if<DwgError::CrcMismatch>();
  ASSERT_NE(crc, nullptr);
  EXPECT_EQ(crc->section, "object map");
  EXPECT_NE(crc->expected, crc->actual);
  EXPECT_EQ(damaged.error().to_string().rfind("CRC mismatch in object map: expected 0x", 0), 0U);
}

TEST(DwgErrors, TruncatedFilesGiveAnError) {
  struct Case {
    const char* file;
    std::size_t keep;
  };
  for (const Case c : {Case{"dwg/example_2018.dwg", 4096}, Case{"dwg/example_2007.dwg", 4096},
                       Case{"dwg/example_2004.dwg", 2000}, Case{"dwg/example_2000.dwg", 1000}}) {
    SCOPED_TRACE(c.file);
    auto bytes = load(c.file);
    if (bytes.empty()) GTEST_SKIP() << "test data not available";
    bytes.resize(c.keep);
    auto header = read_file_header(bytes);
    ASSERT_TRUE(header);
    auto doc = brenk::sections::read_dwg_document(*header, bytes);
    ASSERT_FALSE(doc);
    EXPECT_NE(doc.error().code(), DwgErrc::EncryptedFile);
  }
}

TEST(DwgErrors, StructuralForms) {
  EXPECT_EQ(DwgError(DwgError::CrcMismatch{"object map", 4660, 1}).debug_string(),
            "CrcMismatch { section: \"object map\", expected: 4660, actual: 1 }");
  EXPECT_EQ(DwgError(DwgError::CrcMismatch{"object map", 4660, 1}).to_string(),
            "CRC mismatch in object map: expected 0x00001234, got 0x00000001");
  EXPECT_EQ(DwgError(DwgError::HandleNotFound{0x1F}).to_string(), "handle not found: 1F");
  EXPECT_EQ(DwgError(DwgError::HandleNotFound{0x1F}).debug_string(), "HandleNotFound(Handle(31))");
  EXPECT_EQ(DwgError(DwgError::UnknownObjectType{0x1F2}).to_string(), "unknown object type: 0x01f2");
  EXPECT_EQ(DwgError(DwgError::UnsupportedVersion{brenk::DwgVersion::R2007}).to_string(),
            "unsupported DWG version: R2007");
  EXPECT_EQ(DwgError(DwgError::EncryptedFile{}).debug_string(), "EncryptedFile");
  EXPECT_EQ(DwgError(DwgError::SentinelMismatch{"HeaderVars"}).to_string(),
            "sentinel mismatch in section HeaderVars");
}

}  // namespace
