#pragma once
// Release 2013 and later keep the binary ACIS bodies of solids and surfaces outside their
// records, in the ACDSDATA section: a fixed block of schemas, then one record per body naming its
// entity by handle.

#include <tarsk/types/point.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace orvo::cad::dxf::dxf_export {

struct AcdsBody {
  tarsk::Handle handle = 0;
  std::vector<std::uint8_t> data;  // SAB bytes
};

// The section's text (CR LF lines, ending with the ENDSEC pair), the bodies ordered by the text
// of their handles.
[[nodiscard]] std::string acdsdata_section_text(std::vector<AcdsBody> bodies);

// A modeler record's own pairs in the form that points at the section: the body's lines and
// chunks (1, 3, 310) and the version (70) are dropped from the AcDbModelerGeometry subclass,
// which takes 290 0 and the record's GUID instead.
[[nodiscard]] std::vector<tarsk::RawPair> pairs_for_acds(const std::vector<tarsk::RawPair>& pairs, const std::string& guid);

}  // namespace orvo::cad::dxf::dxf_export
