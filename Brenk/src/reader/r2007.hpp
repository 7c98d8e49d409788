#pragma once
// The R2007 container: a Reed-Solomon interleaved, compressed file header at 0x80, a pages map
// and a sections map stored as system pages, and data pages decoded into named sections. No
// error correction is done: parity bytes are skipped. Every size from the file is checked
// (with non-wrapping arithmetic) against the file before it is read or reserved.

#include <brenk/error.hpp>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace brenk::reader {

struct R2007FileHeader {
  std::uint64_t header_size = 0;
  std::uint64_t file_size = 0;
  std::uint64_t pages_map_crc_comp = 0;
  std::uint64_t pages_map_correction = 0;
  std::uint64_t pages_map_crc_seed = 0;
  std::uint64_t pages_map2_offset = 0;
  std::uint64_t pages_map2_id = 0;
  std::uint64_t pages_map_offset = 0;
  std::uint64_t pages_map_id = 0;
  std::uint64_t header2_offset = 0;
  std::uint64_t pages_map_size_comp = 0;
  std::uint64_t pages_map_size_uncomp = 0;
  std::uint64_t pages_amount = 0;
  std::uint64_t pages_maxid = 0;
  std::uint64_t unknown_70 = 0;
  std::uint64_t unknown_78 = 0;
  std::uint64_t pages_map_crc_uncomp = 0;
  std::uint64_t unknown_88 = 0;
  std::uint64_t unknown_90 = 0;
  std::uint64_t unknown_98 = 0;
  std::uint64_t sections_amount = 0;
  std::uint64_t sections_map_crc_uncomp = 0;
  std::uint64_t sections_map_size_comp = 0;
  std::uint64_t sections_map2_id = 0;
  std::uint64_t sections_map_id = 0;
  std::uint64_t sections_map_size_uncomp = 0;
  std::uint64_t sections_map_crc_comp = 0;
  std::uint64_t sections_map_correction = 0;
  std::uint64_t sections_map_crc_seed = 0;
  std::uint64_t stream_version = 0;
  std::uint64_t crc_seed = 0;
  std::uint64_t crc_seed_encoded = 0;
  std::uint64_t random_seed = 0;
  std::uint64_t header_crc = 0;
};
static_assert(sizeof(R2007FileHeader) == 0x110);

struct R2007PageEntry {
  std::int64_t id = 0;
  std::uint64_t size = 0;
  std::uint64_t offset = 0;
  bool operator==(const R2007PageEntry&) const = default;
};

struct R2007SectionPage {
  std::uint64_t offset = 0;
  std::uint64_t size = 0;
  std::uint64_t id = 0;
  std::uint64_t uncomp_size = 0;
  std::uint64_t comp_size = 0;
  std::uint64_t checksum = 0;
  std::uint64_t crc = 0;
};

struct R2007Section {
  std::string name;
  std::vector<R2007SectionPage> pages;
  std::uint64_t data_size = 0;
  std::uint64_t max_size = 0;
  std::uint64_t encrypted = 0;
  std::uint64_t hash_code = 0;
  std::uint64_t name_length = 0;
  std::uint64_t unknown = 0;
  std::uint64_t encoded = 0;
  std::uint64_t num_pages = 0;
};

[[nodiscard]] DwgResult<R2007FileHeader> read_r2007_file_header(std::span<const std::uint8_t> file);
[[nodiscard]] DwgResult<std::vector<R2007PageEntry>> read_r2007_pages_map(std::span<const std::uint8_t> file,
                                                                          const R2007FileHeader& header);
[[nodiscard]] DwgResult<std::vector<R2007Section>> read_r2007_sections_map(std::span<const std::uint8_t> file,
                                                                           const R2007FileHeader& header,
                                                                           const std::vector<R2007PageEntry>& pages);
[[nodiscard]] DwgResult<std::vector<std::uint8_t>> read_r2007_section(std::span<const std::uint8_t> file,
                                                                      const std::vector<R2007PageEntry>& pages,
                                                                      const std::vector<R2007Section>& sections,
                                                                      std::string_view name);
// True when one of the four core sections is flagged encrypted.
[[nodiscard]] bool r2007_core_section_encrypted(const std::vector<R2007Section>& sections);

[[nodiscard]] DwgResult<std::vector<std::uint8_t>> read_system_page(std::span<const std::uint8_t> file,
                                                                    std::uint64_t offset, std::uint64_t comp_size,
                                                                    std::uint64_t uncomp_size,
                                                                    std::uint64_t correction);
// De-interleaves n codewords (byte j of codeword r at j × n + r) and returns their n × k data bytes.
[[nodiscard]] DwgResult<std::vector<std::uint8_t>> decode_rs(std::span<const std::uint8_t> bytes, std::uint64_t n,
                                                             std::uint64_t k);
// Decompresses the first `compressed_length` bytes of `source` into `destination` (zero-filled by
// the caller, at least `limit` bytes), writing at most `limit` bytes.
[[nodiscard]] DwgResult<void> decompress_r2007(std::span<std::uint8_t> destination, std::size_t limit,
                                               std::span<const std::uint8_t> source, std::size_t compressed_length);

}  // namespace brenk::reader
