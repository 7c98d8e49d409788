#pragma once
// The common leading fields of a non-graphical object, the xref flags of table records, and the
// raw EED of an object. Object decoders take (object data, offset, version) and build their own
// reader.

#include <brenk/error.hpp>
#include <brenk/reader/bit_reader.hpp>
#include <brenk/records.hpp>
#include <brenk/version.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace brenk::reader {

struct ObjectHeader {
  std::uint64_t handle = 0;
  std::uint64_t reactor_count = 0;  // a negative stored count is 0
  bool xdic_missing = false;        // R2004 and later; filled by read_object_header_xdic only
};

struct RawEed {
  std::uint64_t app_handle = 0;
  std::vector<std::uint8_t> data;
};

// Reads the common header with the reader on the object's first byte; leaves it on the first
// object-specific field and, from R2007, installs the object's string stream.
[[nodiscard]] DwgResult<ObjectHeader> read_object_header(BitReader& reader, DwgVersion version);
[[nodiscard]] DwgResult<ObjectHeader> read_object_header_xdic(BitReader& reader, DwgVersion version);
// The short header of R13 and R14 STYLE and LTYPE records; returns the entry name.
[[nodiscard]] DwgResult<std::string> read_short_table_header(BitReader& reader, DwgVersion version);
// The xref flags after a table record's name (read and dropped).
[[nodiscard]] DwgResult<void> skip_xref_flags(BitReader& reader, DwgVersion version);
// The EED of the object whose record starts at bytes[0], kept raw (R2007 and later only).
[[nodiscard]] std::optional<std::vector<RawEed>> read_object_eed(std::span<const std::uint8_t> bytes,
                                                                 DwgVersion version);

// The proxy graphics stream of the entity whose record starts at bytes[0] (the drawing its
// application stored for readers without its class); nullopt when it stores none or the header
// does not read.
[[nodiscard]] std::optional<std::vector<std::uint8_t>> read_entity_graphics(std::span<const std::uint8_t> bytes,
                                                                            DwgVersion version);

// Where the handle stream of the object at `offset` starts (R2007 and later), by the probing rule
// of the object pass; nullopt before R2007 (the handles follow the data).
[[nodiscard]] DwgResult<std::optional<std::uint64_t>> probe_handle_stream(std::span<const std::uint8_t> data,
                                                                          std::uint64_t offset, DwgVersion version);

// One FIELD value: flags, data type and its data (longs, doubles and texts; other types fail with
// UnexpectedEof), unit type, format and text.
[[nodiscard]] DwgResult<FieldValue> read_field_value(BitReader& reader, DwgVersion version);

}  // namespace brenk::reader
