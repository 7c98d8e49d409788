#pragma once
// The object map writer: (handle, offset) entries as the blocks of an "AcDb:Handles" section,
// and the BRENK_DROP_HANDLES diagnostic filter that both the reader and the writer apply.

#include <kit/hash.hpp>

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace brenk::writer {

// The section bytes for the entries in their order (less the handles BRENK_DROP_HANDLES names).
[[nodiscard]] std::vector<std::uint8_t> write_object_map(
    const std::vector<std::pair<std::uint64_t, std::int64_t>>& entries);

// The handles of a BRENK_DROP_HANDLES value: comma-separated hexadecimal numbers; blanks around
// them, empty parts, a lone sign, non-hexadecimal parts and numbers above 64 bits are ignored.
[[nodiscard]] kit::HashSet<std::uint64_t> parse_drop_handles(std::string_view value);

// The set from the environment, or nullopt when the switch is not set.
[[nodiscard]] std::optional<kit::HashSet<std::uint64_t>> drop_handles_from_env();

}  // namespace brenk::writer
