#include <brenk/reader/file_header.hpp>

#include <kit/crc.hpp>
#include <kit/text/utf8.hpp>

#include <fmt/format.h>

#include <array>
#include <cstring>
#include <string_view>

namespace brenk::reader {

namespace {

std::uint16_t le16(std::span<const std::uint8_t> d, std::size_t at) {
  return static_cast<std::uint16_t>(d[at] | (d[at + 1] << 8));
}
std::uint32_t le32(std::span<const std::uint8_t> d, std::size_t at) {
  return static_cast<std::uint32_t>(d[at]) | (static_cast<std::uint32_t>(d[at + 1]) << 8) |
         (static_cast<std::uint32_t>(d[at + 2]) << 16) | (static_cast<std::uint32_t>(d[at + 3]) << 24);
}
std::uint64_t le64(std::span<const std::uint8_t> d, std::size_t at) {
  return static_cast<std::uint64_t>(le32(d, at)) | (static_cast<std::uint64_t>(le32(d, at + 4)) << 32);
}

constexpr std::string_view kR2004FileId = "AcFssFcAJMB";

std::optional<R2004FileHeader> read_r2004_block(std::span<const std::uint8_t> data) {
  if (data.size() < kR2004HeaderOffset + kR2004HeaderSize) return std::nullopt;
  std::array<std::uint8_t, kR2004HeaderSize> block{};
  std::memcpy(block.data(), data.data() + kR2004HeaderOffset, kR2004HeaderSize);
  apply_r2004_header_mask(block);
  if (std::memcmp(block.data(), kR2004FileId.data(), kR2004FileId.size()) != 0) return std::nullopt;
  const std::uint32_t stored = le32(block, 0x68);
  std::memset(block.data() + 0x68, 0, 4);
  if (kit::crc32(block) != stored) return std::nullopt;
  return decode_r2004_header_fields(block);
}

}  // namespace

void apply_r2004_header_mask(std::span<std::uint8_t> block) noexcept {
  std::uint32_t state = 1;
  for (std::uint8_t& b : block) {
    state = state * 0x343FDU + 0x269EC3U;
    b = static_cast<std::uint8_t>(b ^ ((state >> 16) & 0xFFU));
  }
}

R2004FileHeader decode_r2004_header_fields(std::span<const std::uint8_t, kR2004HeaderSize> block) noexcept {
  R2004FileHeader h;
  h.root_tree_node_gap = le32(block, 0x18);
  h.lowermost_left_gap = le32(block, 0x1C);
  h.lowermost_right_gap = le32(block, 0x20);
  h.unknown_24 = le32(block, 0x24);
  h.last_section_page_id = le32(block, 0x28);
  h.last_section_page_end = le64(block, 0x2C);
  h.second_header_address = le64(block, 0x34);
  h.gap_amount = le32(block, 0x3C);
  h.section_page_amount = le32(block, 0x40);
  h.section_page_map_id = le32(block, 0x50);
  h.section_page_map_address = le64(block, 0x54);
  h.section_map_id = le32(block, 0x5C);
  h.section_page_array_size = le32(block, 0x60);
  h.gap_array_size = le32(block, 0x64);
  return h;
}

std::string R2004FileHeader::debug_string() const {
  return fmt::format(
      "R2004FileHeader {{\n    root_tree_node_gap: {},\n    lowermost_left_gap: {},\n    lowermost_right_gap: {},\n"
      "    unknown_24: {},\n    last_section_page_id: {},\n    last_section_page_end: {},\n"
      "    second_header_address: {},\n    gap_amount: {},\n    section_page_amount: {},\n"
      "    section_page_map_id: {},\n    section_page_map_address: {},\n    section_map_id: {},\n"
      "    section_page_array_size: {},\n    gap_array_size: {},\n}}",
      root_tree_node_gap, lowermost_left_gap, lowermost_right_gap, unknown_24, last_section_page_id,
      last_section_page_end, second_header_address, gap_amount, section_page_amount, section_page_map_id,
      section_page_map_address, section_map_id, section_page_array_size, gap_array_size);
}

DwgResult<FileHeader> read_file_header(std::span<const std::uint8_t> data) {
  if (data.size() < 6) return kit::Err(DwgError::invalid_header("file shorter than 6 bytes"));
  const std::string_view tag(reinterpret_cast<const char*>(data.data()), 6);
  if (!kit::utf8::is_valid(tag)) return kit::Err(DwgError::invalid_header("version tag not ASCII"));
  const auto version = version_from_tag(tag);
  if (!version) return kit::Err(DwgError(DwgError::InvalidVersion{std::string(tag)}));

  FileHeader h;
  h.version = *version;
  h.maintenance_version = data.size() >= 12 ? data[0x0B] : 0;

  if (version_index(h.version) <= version_index(DwgVersion::R2000)) {
    if (data.size() < 17) return kit::Err(DwgError::invalid_header("truncated header (u32)"));
    h.preview_address = le32(data, 0x0D);
    if (data.size() < 21) return kit::Err(DwgError::invalid_header("truncated header (u16)"));
    h.code_page = le16(data, 0x13);
    if (data.size() < 25) return kit::Err(DwgError::invalid_header("truncated header (u32)"));
    const std::uint32_t count = le32(data, 0x15);
    if (count > 32) return kit::Err(DwgError::invalid_header("implausible section locator count"));
    h.locators.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::size_t at = 0x19 + 9 * static_cast<std::size_t>(i);
      if (at >= data.size()) return kit::Err(DwgError::invalid_header("truncated locator record"));
      if (at + 5 > data.size() || at + 9 > data.size()) {
        return kit::Err(DwgError::invalid_header("truncated header (u32)"));
      }
      h.locators.push_back(SectionLocator{data[at], le32(data, at + 1), le32(data, at + 5)});
    }
    return h;
  }

  h.preview_address = data.size() >= 17 ? le32(data, 0x0D) : 0;
  h.code_page = data.size() >= 21 ? le16(data, 0x13) : 0;
  h.r2004_header = read_r2004_block(data);
  return h;
}

}  // namespace brenk::reader
