#pragma once
// The common data at the start of every entity record (after its framing): own handle, extended
// data, entity mode, reactor count, the flags that say which references the handle stream holds,
// colour, linetype scale, visibility and lineweight.

#include <brenk/entities/entity.hpp>
#include <brenk/error.hpp>
#include <brenk/reader/bit_reader.hpp>
#include <brenk/version.hpp>

#include <cstdint>

namespace brenk::reader {

struct EntityCommonData {
  entities::DwgEntityHeader header;  // handle, xdata, entity mode, colour, transparency, scale, visibility, lineweight
  std::uint64_t handle = 0;
  std::uint32_t data_bits = 0;       // R13 and R14 only
  std::int32_t reactor_count = 0;
  std::uint8_t entity_mode = 2;
  bool no_linetype_handle = false;
  bool no_links = true;
  bool xdic_missing = false;
  bool has_material_handle = false;
  bool has_plotstyle_handle = false;
  bool has_full_visualstyle = false;
  bool has_face_visualstyle = false;
  bool has_edge_visualstyle = false;
  // R2004 and later: the colour is a colour-book (DBCOLOR) object whose handle the stream holds.
  bool has_color_handle = false;
};

// Reads the common data with the reader standing at the entity's own handle. The first read
// error is returned; extended-data and graphics sizes are clamped to the bytes left.
[[nodiscard]] DwgResult<EntityCommonData> read_common_entity_data(BitReader& reader, DwgVersion version);

// Reads the handle run common to every entity (owner, reactors, extension dictionary, links,
// layer, linetype, material, plot style, visual styles) into `header`. Never fails: a reference
// that cannot be read leaves its field as it was.
void read_entity_handles(BitReader& reader, const EntityCommonData& common, DwgVersion version,
                         entities::DwgEntityHeader& header);

// The DWG lineweight code as a lineweight value.
[[nodiscard]] entities::DwgLineweight lineweight_from_code(std::uint8_t code) noexcept;

}  // namespace brenk::reader
