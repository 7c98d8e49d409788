#pragma once
// Reading the large sections of an in-memory ASCII DXF text on worker threads. Each reader takes
// an optional byte range of one section body (none gives an empty result) and the whole text,
// which stays read-only; bodies are cut only between whole entities (or blocks) at pair
// boundaries found by a line walk, each piece is read with the fast instance, and the pieces
// are joined in file order, so the result never depends on how many threads ran.
#include <tarsk/reader/diagnostics.hpp>
#include <tarsk/reader/error.hpp>
#include <tarsk/sections/document.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarsk {

using ByteRange = std::pair<std::size_t, std::size_t>;

struct ParallelOptions {
  // Threads for one ENTITIES body: 0 = min(processor count, 16), or 4 when the count is
  // unknown, and 1 when the environment variable TARSK_ENTITIES_PAR is "0".
  std::size_t entity_workers = 0;
  // ENTITIES bodies shorter than this are read on one thread.
  std::size_t min_parallel_bytes = 0x400000;
  // Threads for one BLOCKS body (at most 8): 0 = min(processor count, 8). Four blocks or more
  // are needed before it splits.
  std::size_t block_workers = 0;
};

struct EntitiesOutput {
  std::vector<DxfEntityBox> entities;
  ReadDiagnostics diag;
};
struct BlocksOutput {
  std::vector<DxfBlock> blocks;
  ReadDiagnostics diag;
};
struct ObjectsOutput {
  ObjectTable objects;
  std::optional<std::string> raw_text;
};

// A chunk thread that ends abnormally gives ParseError "Entity parse thread panicked" (line 0).
// `lines_before`: the text's lines before the range when the caller knows them (else counted).
[[nodiscard]] DxfResult<EntitiesOutput> read_entities_range(std::optional<ByteRange> range, std::string_view text,
                                                            const ParallelOptions& options = {},
                                                            std::optional<std::uint64_t> lines_before = {});
[[nodiscard]] DxfResult<BlocksOutput> read_blocks_range(std::optional<ByteRange> range, std::string_view text,
                                                        const ParallelOptions& options = {},
                                                        std::optional<std::uint64_t> lines_before = {});
// Also the section's raw text (start of body through its ENDSEC line).
[[nodiscard]] DxfResult<ObjectsOutput> read_objects_range(std::optional<ByteRange> range, std::string_view text,
                                                          std::optional<std::uint64_t> lines_before = {});

// One chunk of an ENTITIES body read on its own; `lines_before` counts the text's lines before it.
[[nodiscard]] DxfResult<EntitiesOutput> read_entities_chunk(std::string_view chunk, std::uint64_t lines_before);

// Resolved worker counts of `options`.
[[nodiscard]] std::size_t entity_worker_count(const ParallelOptions& options);
[[nodiscard]] std::size_t block_worker_count(const ParallelOptions& options);

}  // namespace tarsk
