#pragma once
// Table records decoded by the object pass: layers, views, coordinate systems, viewport
// settings, and the names of application ids and viewport entity headers.

#include <brenk/error.hpp>
#include <brenk/records.hpp>
#include <brenk/version.hpp>

#include <cstdint>
#include <span>
#include <string>

namespace brenk::tables {

[[nodiscard]] DwgResult<LayerRecord> decode_layer(std::span<const std::uint8_t> data, std::uint64_t offset,
                                                  DwgVersion version);
[[nodiscard]] DwgResult<ViewRecord> decode_view(std::span<const std::uint8_t> data, std::uint64_t offset,
                                                DwgVersion version);
[[nodiscard]] DwgResult<UcsRecord> decode_ucs(std::span<const std::uint8_t> data, std::uint64_t offset,
                                              DwgVersion version);
[[nodiscard]] DwgResult<VportRecord> decode_vport(std::span<const std::uint8_t> data, std::uint64_t offset,
                                                  DwgVersion version);
// APPID and VP_ENT_HDR: only the name is kept.
[[nodiscard]] DwgResult<std::string> decode_record_name(std::span<const std::uint8_t> data, std::uint64_t offset,
                                                        DwgVersion version);

[[nodiscard]] DwgResult<TextStyleRecord> decode_style(std::span<const std::uint8_t> data, std::uint64_t offset,
                                                     DwgVersion version);
[[nodiscard]] DwgResult<LinetypeRecord> decode_ltype(std::span<const std::uint8_t> data, std::uint64_t offset,
                                                     DwgVersion version);
[[nodiscard]] DwgResult<BlockHeaderRecord> decode_block_header(std::span<const std::uint8_t> data,
                                                               std::uint64_t offset, DwgVersion version);

[[nodiscard]] DwgResult<DimStyleRecord> decode_dimstyle(std::span<const std::uint8_t> data, std::uint64_t offset,
                                                       DwgVersion version);

// A layer's lineweight from its flags' lineweight index (bits 5 to 9).
[[nodiscard]] Lineweight layer_lineweight(std::uint16_t index) noexcept;

}  // namespace brenk::tables
