#pragma once
// The object map (AcDb:Handles): for every handle, the byte offset of its object record. A chain
// of CRC-16 protected blocks of (handle delta, offset delta) pairs, ended by an empty block.

#include <brenk/error.hpp>

#include <kit/hash.hpp>

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace brenk::reader {

struct ObjectMap {
  std::vector<std::pair<std::uint64_t, std::int64_t>> entries;  // file order, duplicates kept
  kit::HashMap<std::uint64_t, std::int64_t> offsets;           // the later offset of a handle wins
};

// Reads the map from `start` for `size` bytes of `data`. Errors: UnexpectedEof when the data ends
// (also without the closing block), CrcMismatch { "object map", stored, computed } for a bad block.
[[nodiscard]] DwgResult<ObjectMap> read_object_map(std::span<const std::uint8_t> data, std::uint64_t start,
                                                   std::uint64_t size);

}  // namespace brenk::reader
