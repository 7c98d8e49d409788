#pragma once
// The lenient document reader: reads a whole DXF file section by section, never stopping at the
// first bad line. Bad group codes are skipped, a failing section becomes a warning and is
// skipped, a damaged entity is skipped with a warning naming its line; counters say how much.
#include <tarsk/reader/ascii_source.hpp>
#include <tarsk/reader/readers.hpp>
#include <tarsk/sections/document.hpp>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tarsk {

template <PairSource R>
struct LenientReaderT {
  explicit LenientReaderT(R r) : reader(std::move(r)) {}
  std::vector<std::string> warnings;
  std::uint64_t read_errors = 0;
  std::uint64_t entity_count = 0;
  std::uint64_t failed = 0;
  std::uint64_t section_errors = 0;
  std::uint64_t recovered_errors = 0;
  std::uint64_t skipped_entities = 0;   // damaged entities skipped inside sections
  R reader;

  // next_pair, passing over up to 100 consecutive bad pairs (each counted in recovered_errors).
  [[nodiscard]] DxfResult<std::optional<DxfPair>> next_pair_recovering();
};

using LenientReader = LenientReaderT<AsciiReader>;

struct LenientReadResult {
  DxfDocument document;
  std::vector<std::string> warnings;
  std::uint64_t skipped = 0;            // read_errors + recovered_errors
  std::uint64_t entity_count = 0;
  std::uint64_t failed = 0;
  std::uint64_t section_errors = 0;
  std::uint64_t skipped_entities = 0;
};

// Reads the whole input. Fails only when the pair source still fails while resynchronising
// after a broken section. Afterwards `next_handle` lies above every handle in the document and
// at least at the header's handle seed.
template <PairSource R, class Policy = AsciiPolicy>
[[nodiscard]] DxfResult<LenientReadResult> read_dxf_document(LenientReaderT<R>& lenient);

// Convenience: the ASCII text `content` (borrowed for the call).
[[nodiscard]] DxfResult<LenientReadResult> read_dxf_text(std::string_view content);
// Convenience: a file (a binary one, known by its sentinel, through the binary reader); Io when
// it cannot be read.
[[nodiscard]] DxfResult<LenientReadResult> read_dxf_file(const std::filesystem::path& path);

}  // namespace tarsk
