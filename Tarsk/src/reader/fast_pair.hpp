#pragma once
// The fast reader's pair source: the drawing text already in memory as UTF-8 (lines end in LF or
// CR LF), read in place. It decodes lines exactly as the ASCII source does, so both give the same
// pairs; it is a type of its own because the fast instance compiles the generic readers with its
// own policy (FastPolicy) and is what the threaded entry lays over section bodies and chunks.
#include <tarsk/reader/ascii_source.hpp>

namespace tarsk {

class FastPairDecoder : public AsciiPairDecoder {
 public:
  using AsciiPairDecoder::AsciiPairDecoder;
};

using FastReader = DxfReader<FastPairDecoder>;

// A reader over `text` (borrowed); `lines_before` as AsciiPairDecoder.
[[nodiscard]] inline FastReader make_fast_reader(std::string_view text, std::uint64_t lines_before = 0) {
  return FastReader(FastPairDecoder(text, lines_before));
}

}  // namespace tarsk
