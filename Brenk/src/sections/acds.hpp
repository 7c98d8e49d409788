#pragma once
// The AcDs data-storage section: records (object handle, payload) such as the binary modeller
// data of solids. Malformed sections give an empty list, never an error.

#include <brenk/records.hpp>

#include <cstdint>
#include <span>
#include <vector>

namespace brenk::sections {

[[nodiscard]] std::vector<AcDsEntry> parse_acds(std::span<const std::uint8_t> section);

// The record offsets of the used data-index entries: `count` entries after the count word at
// `count_pos` (entries whose second word is 0, or that lie outside the bytes, are skipped).
[[nodiscard]] std::vector<std::uint32_t> collect_datidx_offsets(std::span<const std::uint8_t> section,
                                                                std::uint64_t count_pos, std::uint32_t count);

}  // namespace brenk::sections
