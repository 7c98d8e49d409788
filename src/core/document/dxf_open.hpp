#pragma once
// Opening a DXF file for import: the binary-or-text decision and the code-page decoding, the
// snapshot lookup, and the default lineweight of the header.

#include <tarsk/reader/error.hpp>
#include <tarsk/sections/header.hpp>

#include <kit/result.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace orvo::core::document {

class Document;

// The file as the import receives it: a binary DXF (its bytes, for the binary reader) or the
// whole text decoded to UTF-8 (valid UTF-8 unchanged, else through $DWGCODEPAGE).
struct DxfSource {
  bool binary = false;
  std::vector<std::uint8_t> bytes;  // binary files only
  std::string text;                 // text files only
};

// Io error when the file cannot be opened or read. A file shorter than the binary sentinel is text.
[[nodiscard]] kit::Result<DxfSource, tarsk::DxfError> open_dxf_file(const std::filesystem::path& path);

// The cached document of `path`, when the snapshot cache holds one for the file's current content.
// Always none while ORVO_SNAPCACHE is "0". The cache store is not built yet, so every lookup misses.
std::optional<Document> load_snapshot(const std::filesystem::path& path);

// $LWDEFAULT from the header's unrecognised variables: the first group-370 value, trimmed and read
// as a signed 16-bit integer, when it is at least 1; otherwise 25.
std::int16_t header_lwdefault(const tarsk::DxfHeader& header);

}  // namespace orvo::core::document
