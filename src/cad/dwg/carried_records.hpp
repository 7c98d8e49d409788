#pragma once
// Entities of a DWG drawing that the library's DXF bridge cannot give a typed DXF record, carried
// into the bridged drawing so the DXF import's own conversions take them like any DXF file's.
//
//   retype_kept_records: leaders, multilines, OLE frames and tables come out of the bridge as
//     kept-whole records (type name and group codes). Their codes are read back through
//     the DXF library's entity parser; a record it parses into its own kind replaces the kept one.
//   carry_acis_bodies: 3D solids, regions and bodies whose modeler data is binary (R2004 and
//     later) have no DXF text form, so the bridge drops them. They are added with the binary data
//     as group-310 chunks, which the solid conversion decodes; a body with no data arrives empty.

#include <brenk/document.hpp>

#include <tarsk/sections/document.hpp>

#include <kit/hash.hpp>

#include <cstdint>
#include <string>

namespace orvo::cad::dwg {

// Replaces every kept-whole record of those kinds, in the entity list and in every block, that
// the parser reads into its own record; returns how many were replaced.
std::uint64_t retype_kept_records(tarsk::DxfDocument& dxf);

struct CarriedAcis {
  std::uint64_t with_data = 0;     // binary modeler data carried
  std::uint64_t without_data = 0;  // the drawing holds no data for the body: it arrives empty
};

// Adds the solids, regions and bodies the bridge dropped: into the block that owns them
// (`block_names`: block record handle -> DXF block name, as the bridge named them) or the
// drawing's entity list.
CarriedAcis carry_acis_bodies(const brenk::DwgDocument& dwg, const kit::HashMap<std::uint64_t, std::string>& block_names,
                              tarsk::DxfDocument& dxf);

}  // namespace orvo::cad::dwg
