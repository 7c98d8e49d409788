#pragma once
// Readers of table-style data shared by TABLESTYLE objects and TABLE entities: colours, content
// formats, borders and cell styles. Data fields come from `data`, handles from `handles`.

#include <brenk/error.hpp>
#include <brenk/reader/bit_reader.hpp>
#include <brenk/records.hpp>
#include <brenk/version.hpp>

#include <cstdint>

namespace brenk::sections {

// BS index, BL true colour, RC flags, then the colour name (flag bit 0; TV before R2007, TU from
// R2007) and the book name (flag bit 1).
[[nodiscard]] DwgResult<CellColor> read_cell_color(reader::BitReader& r, DwgVersion v);
// The same with the colour name always UTF-16 (as inside cell styles).
[[nodiscard]] DwgResult<CellColor> read_cell_color_tu(reader::BitReader& r, DwgVersion v);
// One handle resolved against `reference`; unlike resolve_handle_ref an absolute 0 stays 0.
[[nodiscard]] DwgResult<std::uint64_t> read_resolved_handle(reader::BitReader& r, std::uint64_t reference);
[[nodiscard]] DwgResult<ContentFormat> read_content_format(reader::BitReader& data, reader::BitReader& handles,
                                                           DwgVersion v, std::uint64_t reference);
[[nodiscard]] DwgResult<CellBorder> read_cell_border(reader::BitReader& data, reader::BitReader& handles,
                                                     DwgVersion v, std::uint64_t reference);
// Fails with UnexpectedEof for a border count outside 0..6.
[[nodiscard]] DwgResult<CellStyle> read_cell_style(reader::BitReader& data, reader::BitReader& handles, DwgVersion v,
                                                   std::uint64_t reference);

}  // namespace brenk::sections
