#pragma once
// After a DXF or DWG import: entities that stand in for kinds the format lacks (3D solids with
// their history, associative arrays, regions, cameras, point clouds, centre marks) carry the kind's parameters in extended data; these passes rebuild the
// kinds and drop the markers. A record that does not fit leaves its carrier as imported, less
// the marker.

#include <cstdint>

namespace orvo::core::document {

class Document;

// Each returns the number of entities built. The import runs them in this order.
std::uint64_t rebuild_model_solids(Document& doc);
std::uint64_t rebuild_arrays(Document& doc);
std::uint64_t rebuild_regions(Document& doc);
std::uint64_t rebuild_cameras(Document& doc);
std::uint64_t rebuild_point_clouds(Document& doc);
std::uint64_t rebuild_center_marks(Document& doc);

// All six passes in that order, with one log line of what was rebuilt when anything was.
void rebuild_tagged_kinds(Document& doc);

}  // namespace orvo::core::document
