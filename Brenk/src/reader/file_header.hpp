#pragma once
// The file header of a DWG: the version from the six-byte tag, the few fixed fields every version
// keeps at the same place, and the version-specific part (the R13-R2000 section locators, or the
// masked R2004 header block at 0x80). Nothing beyond the header is looked at.

#include <brenk/error.hpp>
#include <brenk/version.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace brenk::reader {

struct SectionLocator {
  std::uint8_t number = 0;    // 0 header variables, 1 classes, 2 object map, ...
  std::uint32_t address = 0;  // file offset
  std::uint32_t size = 0;
  bool operator==(const SectionLocator&) const = default;
};

// The decoded 0x6C-byte R2004 header block (the fields kept, in their declared order).
struct R2004FileHeader {
  std::uint32_t root_tree_node_gap = 0;
  std::uint32_t lowermost_left_gap = 0;
  std::uint32_t lowermost_right_gap = 0;
  std::uint32_t unknown_24 = 0;
  std::uint32_t last_section_page_id = 0;
  std::uint64_t last_section_page_end = 0;
  std::uint64_t second_header_address = 0;
  std::uint32_t gap_amount = 0;
  std::uint32_t section_page_amount = 0;
  std::uint32_t section_page_map_id = 0;
  std::uint64_t section_page_map_address = 0;
  std::uint32_t section_map_id = 0;
  std::uint32_t section_page_array_size = 0;
  std::uint32_t gap_array_size = 0;
  bool operator==(const R2004FileHeader&) const = default;

  // Multi-line structural form, as the container dump writes it.
  [[nodiscard]] std::string debug_string() const;
};

struct FileHeader {
  DwgVersion version = DwgVersion::R13;
  std::uint8_t maintenance_version = 0;
  std::uint32_t preview_address = 0;  // 0 = none
  std::uint16_t code_page = 0;
  std::vector<SectionLocator> locators;         // R13 to R2000 only
  std::optional<R2004FileHeader> r2004_header;  // R2004 and later, only when the block passed every check
};

inline constexpr std::size_t kR2004HeaderOffset = 0x80;
inline constexpr std::size_t kR2004HeaderSize = 0x6C;

// Reads the header of a whole file held in memory. Errors: InvalidHeader (too short, tag not
// text, truncated locators, more than 32 locators), InvalidVersion (an unknown tag). An R2004+
// block that is short, has a wrong file id or a wrong CRC is not an error: r2004_header is absent.
[[nodiscard]] DwgResult<FileHeader> read_file_header(std::span<const std::uint8_t> data);

// The published R2004 header mask applied to n bytes (XOR is its own inverse).
void apply_r2004_header_mask(std::span<std::uint8_t> block) noexcept;

// Decodes the fourteen fields from an unmasked 0x6C-byte block (no checks).
[[nodiscard]] R2004FileHeader decode_r2004_header_fields(std::span<const std::uint8_t, kR2004HeaderSize> block) noexcept;

}  // namespace brenk::reader
