#pragma once
// The R2004 page container (R2004, R2010, R2013, R2018): the page map, the section map ("section
// info"), the data pages with their LZ77 bodies, and the assembly of named sections. Every size
// taken from the file is checked against the file before anything is read or reserved, and the
// sections of one container read share a byte budget, so a hostile file cannot make the reader
// allocate far beyond its own size.

#include <brenk/error.hpp>
#include <brenk/reader/file_header.hpp>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace brenk::reader {

struct SectionPageEntry {
  std::int32_t page_number = 0;  // negative = a gap (free) page
  std::uint32_t size = 0;
  std::uint64_t address = 0;     // 0x100 plus the sizes of all earlier entries
  bool operator==(const SectionPageEntry&) const = default;
  [[nodiscard]] std::string debug_string() const;
};

struct SectionInfoPage {
  std::int32_t page_number = 0;
  std::uint32_t data_size = 0;
  std::uint64_t start_offset = 0;
  bool operator==(const SectionInfoPage&) const = default;
};

struct SectionInfoEntry {
  std::string name;
  std::uint64_t size = 0;
  std::uint32_t page_count = 0;
  std::uint32_t max_decomp_size = 0;
  std::uint32_t unknown = 0;
  std::uint32_t compressed = 0;  // 2 = pages are compressed
  std::uint32_t section_type = 0;
  std::uint32_t encrypted = 0;
  std::vector<SectionInfoPage> pages;
  bool operator==(const SectionInfoEntry&) const = default;
  [[nodiscard]] std::string debug_string() const;
};

struct R2004Section {
  std::string name;
  std::vector<std::uint8_t> data;  // empty when the section could not be read
  std::uint64_t size = 0;
  std::uint32_t max_decomp_size = 0;
  std::uint32_t unknown = 0;
  std::uint32_t section_type = 0;
  std::uint32_t compressed = 0;
  std::uint32_t encrypted = 0;
};

struct R2004Sections {
  std::vector<std::uint8_t> header;   // "AcDb:Header"
  std::vector<std::uint8_t> classes;  // "AcDb:Classes"
  std::vector<std::uint8_t> handles;  // "AcDb:Handles"
  std::vector<std::uint8_t> objects;  // "AcDb:AcDbObjects"
  std::vector<R2004Section> sections; // every section of the section info, in its order
  bool encrypted = false;             // one of the four is flagged encrypted
};

// What read_section_data works in: the file, both maps, and the budget the caller owns.
struct R2004Context {
  std::span<const std::uint8_t> file;
  const std::vector<SectionPageEntry>& page_map;
  const std::vector<SectionInfoEntry>& section_info;
  std::uint64_t& budget;
};

// Reads the whole container: both maps, the four main sections (their errors are returned), then
// every listed section (an unreadable one has empty data). Honours BRENK_SECTION_DUMP and
// BRENK_SECTION_INJECT.
[[nodiscard]] DwgResult<R2004Sections> read_r2004_sections(std::span<const std::uint8_t> data,
                                                           const R2004FileHeader& header);
[[nodiscard]] DwgResult<std::vector<SectionPageEntry>> read_section_page_map(std::span<const std::uint8_t> data,
                                                                             std::uint64_t section_page_map_address);
[[nodiscard]] DwgResult<std::vector<SectionInfoEntry>> read_section_info(std::span<const std::uint8_t> data,
                                                                         std::uint32_t section_map_id,
                                                                         const std::vector<SectionPageEntry>& page_map);
// Assembles one named section from its data pages; lowers the budget by its length on success.
[[nodiscard]] DwgResult<std::vector<std::uint8_t>> read_section_data(const R2004Context& context, std::string_view name);

// The R2004 LZ77 decoder. The result is never longer than `expected` except when the input is a
// single literal that ends the input. Damage inside the body ends the decoding quietly with the
// prefix decoded so far; only a broken initial literal is an error.
[[nodiscard]] DwgResult<std::vector<std::uint8_t>> decompress_r2004(std::span<const std::uint8_t> input,
                                                                    std::uint64_t expected);

// Appends one block of an object-map section: size (2 bytes, high first), body, CRC-16.
void append_object_map_block(std::vector<std::uint8_t>& out, std::span<const std::uint8_t> body);

}  // namespace brenk::reader
