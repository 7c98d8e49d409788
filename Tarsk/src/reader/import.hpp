#pragma once
// The library's entries for reading a whole drawing held in memory.
//
//   parse_dxf_text           the ASCII text (UTF-8), one pass pair by pair (fast instance)
//   parse_dxf_text_threaded  the same text: sections located by a byte search; HEADER, CLASSES
//                            and TABLES on the calling thread, BLOCKS, ENTITIES and OBJECTS on
//                            three workers (ENTITIES and BLOCKS split further when large)
//   read_binary_dxf          a binary DXF file's bytes (binary instance)
//   read_dxf_in_memory       a whole ASCII text a caller wrote itself (in-memory instance): strict,
//                            the first error of any section or entity ends the read
//   read_dxf_bytes           any DXF file's bytes: binary by its sentinel, else the declared code
//                            page converted to UTF-8 and the threaded entry
//
// Each returns the document with the warnings of what it skipped (damaged entities, blocks
// without ENDBLK), or the first DxfError; on error no partial document is returned. Both text
// entries give the same document for the same text, whatever the number of threads.
#include <tarsk/reader/document_reader.hpp>
#include <tarsk/reader/parallel.hpp>

#include <cstdint>
#include <span>
#include <string_view>

namespace tarsk {

[[nodiscard]] DxfResult<LenientReadResult> parse_dxf_text(std::string_view text);
[[nodiscard]] DxfResult<LenientReadResult> parse_dxf_text_threaded(std::string_view text,
                                                                   const ParallelOptions& options = {});
[[nodiscard]] DxfResult<LenientReadResult> read_binary_dxf(std::span<const std::uint8_t> bytes);
[[nodiscard]] DxfResult<LenientReadResult> read_dxf_in_memory(std::string_view text);
[[nodiscard]] DxfResult<LenientReadResult> read_dxf_bytes(std::span<const std::uint8_t> bytes,
                                                          const ParallelOptions& options = {});

// Raw file bytes to the UTF-8 text the entries take: valid UTF-8 stays as it is; otherwise the
// bytes are decoded by the code page that $DWGCODEPAGE names (ANSI_1252 when none or unknown).
[[nodiscard]] std::string dxf_bytes_to_utf8(std::span<const std::uint8_t> bytes);

}  // namespace tarsk
