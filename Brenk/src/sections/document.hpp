#pragma once
// The document read: from the bytes of a whole DWG file to a DwgDocument, by version family.

#include <brenk/document.hpp>
#include <brenk/error.hpp>
#include <brenk/reader/file_header.hpp>

#include <cstdint>
#include <span>

namespace brenk::sections {

// Reads the document of a file whose header `header` was read from the same `data`. Errors:
// EncryptedFile for a password-protected drawing; the container's error (InvalidHeader,
// Decompression, CrcMismatch, UnexpectedEof) when its container, or every core section, cannot be
// read at all. Anything less (one unreadable section or object) leaves that part absent.
[[nodiscard]] DwgResult<DwgDocument> read_dwg_document(const reader::FileHeader& header,
                                                       std::span<const std::uint8_t> data);

// The preview images of the file, or nullopt when there are none (or their table is cut).
[[nodiscard]] std::optional<std::vector<PreviewImage>> read_previews(std::span<const std::uint8_t> data,
                                                                     std::uint32_t preview_address);

// Pass 1 of the object reading: the first fields of every object of the map.
[[nodiscard]] std::vector<ObjectIndexEntry> build_object_index(std::span<const std::uint8_t> objects,
                                                               const reader::ObjectMap& map,
                                                               const reader::ClassTable& classes, DwgVersion version);

// Pass 2: decodes every entity candidate of the index into doc.entities; a record that fails to
// decode is reported on standard error and kept as a placeholder carrying its raw bytes.
void decode_entities(DwgDocument& doc);

// The record of an index entry as read: from its offset through its CRC, cut at the data's end.
[[nodiscard]] std::span<const std::uint8_t> raw_record(std::span<const std::uint8_t> objects,
                                                       const ObjectIndexEntry& entry);

}  // namespace brenk::sections
