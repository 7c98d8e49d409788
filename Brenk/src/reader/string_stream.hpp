#pragma once
// The string stream of R2007 and later: the texts of an object gathered at the end of its data,
// with their bit size and a presence flag as the very last bit. Finding no stream is not an error.

#include <brenk/error.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace brenk::reader {

struct StringStream {
  std::vector<std::string> texts;
  std::optional<std::uint64_t> start_bit;  // absolute bit where the texts begin; none when absent
};

// Locates and parses the stream of the data that starts at byte `start_byte` and is `bit_size`
// bits long. Only a failed text count inside a found stream is an error.
[[nodiscard]] DwgResult<StringStream> find_string_stream(std::span<const std::uint8_t> data, std::uint64_t start_byte,
                                                         std::uint64_t bit_size);
[[nodiscard]] DwgResult<std::vector<std::string>> read_string_stream(std::span<const std::uint8_t> data,
                                                                     std::uint64_t start_byte, std::uint64_t bit_size);
// The texts between two absolute bit positions.
[[nodiscard]] DwgResult<std::vector<std::string>> parse_string_stream(std::span<const std::uint8_t> data,
                                                                      std::uint64_t first_bit, std::uint64_t end_bit);

}  // namespace brenk::reader
