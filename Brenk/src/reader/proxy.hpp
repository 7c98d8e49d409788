#pragma once
// Proxy records (ACAD_PROXY_ENTITY, ACAD_PROXY_OBJECT) and their graphics streams, and the
// modeler (ACIS) data block of solids, regions, bodies and surfaces.

#include <brenk/entities/entity.hpp>
#include <brenk/error.hpp>
#include <brenk/reader/bit_reader.hpp>
#include <brenk/version.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace brenk::reader {

// Reads the proxy part of a record from a reader standing after the common data. With `end_bit`
// (where the handle stream begins) the data bits up to it are kept and their graphics parsed.
[[nodiscard]] DwgResult<entities::ProxyRecord> decode_proxy_record(BitReader& reader, DwgVersion version,
                                                                   std::optional<std::uint64_t> end_bit);
// The commands of a whole graphics stream, or nullopt when any command is damaged.
[[nodiscard]] std::optional<std::vector<entities::ProxyGraphicsCommand>> parse_proxy_graphics(
    std::span<const std::uint8_t> stream);

struct DwgModelerData {
  std::vector<std::uint8_t> bytes;
  std::uint16_t format_version = 0;
  std::uint8_t is_empty = 1;
  std::uint8_t unknown_bit = 1;
};

// Reads the modeler block at the reader's position. Never fails: damage gives less data.
[[nodiscard]] DwgModelerData read_modeler_data(BitReader& reader);
// The length through the SAB end marker (0D 04 "data"), or nullopt when there is none.
[[nodiscard]] std::optional<std::size_t> find_sab_end(std::span<const std::uint8_t> bytes);

}  // namespace brenk::reader
