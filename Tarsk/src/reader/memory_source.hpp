#pragma once
// The pair source of the in-memory reader: a whole ASCII DXF text that a caller wrote and loaded
// itself (the drawing exports read their own DXF output back). It decodes lines as the ASCII
// source does; it is a type of its own because its instance compiles the generic readers with
// the strict policy of that road (MemoryPolicy: the first error ends the read).
#include <tarsk/reader/ascii_source.hpp>

namespace tarsk {

class MemoryPairDecoder : public AsciiPairDecoder {
 public:
  using AsciiPairDecoder::AsciiPairDecoder;
};

using MemoryReader = DxfReader<MemoryPairDecoder>;

// A reader over `text` (borrowed: the caller keeps it alive).
[[nodiscard]] inline MemoryReader make_memory_reader(std::string_view text) {
  return MemoryReader(MemoryPairDecoder(text));
}

}  // namespace tarsk
