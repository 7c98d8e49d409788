#pragma once
// The records every tessellation stage shares: the result mesh with its diagnostics, and the
// loop polyline. The edge-sample map (each edge's samples in its own direction) is
// topo::EdgeSampleMap; the options are TessOptions (options.hpp).

#include <hovik/geom/frame.hpp>
#include <hovik/tess/options.hpp>
#include <hovik/topo/model.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace hovik::tess {

using geom::Point3;
using topo::EdgeSampleMap;

// A loop's samples in loop order: joints not repeated, the first point not repeated at the end.
using LoopPolyline = std::vector<Point3>;

struct TessDiagnostic {
  std::string message;
  std::optional<topo::FaceHandle> face;  // absent for edge diagnostics
  std::uint8_t level = 1;

  bool operator==(const TessDiagnostic&) const = default;
};

struct TessMesh {
  std::vector<Point3> positions;                        // face vertices in face order, then edge polylines
  std::vector<Point3> normals;                          // one per position; (0, 0, 1) on edge polylines
  std::vector<std::uint32_t> triangle_indices;          // counter-clockwise triples seen from the normal side
  std::vector<std::array<std::uint32_t, 2>> segments;   // edge polyline segments
  std::vector<std::array<float, 4>> colors;             // empty, or one RGBA per position
  std::vector<TessDiagnostic> diagnostics;              // in the order things went wrong
};

// An internal failure inside one face's or edge's work (an index out of range, an impossible
// option). The body driver turns it into that face's or edge's diagnostic.
struct TessFailure {
  std::string what;
};

}  // namespace hovik::tess
