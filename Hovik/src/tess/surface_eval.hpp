#pragma once
// Body tessellation: one body of a model as a display mesh (positions with normals, triangles),
// the polylines of its visible edges, optional per-vertex colours and the diagnostics of what
// could not be meshed.
//
// Each edge is sampled once and both of its faces use those samples, so the shaded mesh closes
// along edges. Every edge sampling and every face runs under failure isolation: an edge that
// cannot be sampled gets no samples, a face that cannot be triangulated is left out, and each
// such case adds one diagnostic (level 1, with the face's handle for a face); the rest of the
// body is meshed as usual. The call never fails and only reads the model, so several bodies may
// be meshed at once on different threads while nobody changes the model.

#include <hovik/tess/mesh.hpp>
#include <hovik/topo/model.hpp>

#include <optional>

namespace hovik::tess {

// The mesh of `body`; empty (no diagnostics) for a stale handle. Output order is fixed: faces
// in the body's face order, then the drawn edges by ascending edge index.
[[nodiscard]] TessMesh tessellate_body(const topo::Model& model, topo::BodyHandle body, const TessOptions& options);

// The loop's samples in loop order (each coedge's edge samples, reversed when the coedge runs
// against its edge), joints not repeated, no closing duplicate; empty for a stale loop.
[[nodiscard]] LoopPolyline loop_polyline(const topo::Model& model, topo::LoopHandle loop, const EdgeSampleMap& samples);

// The face's unit outward normal at the surface point corresponding to p; none for a stale face
// or surface, or where the surface normal vanishes.
[[nodiscard]] std::optional<Point3> face_normal_at(const topo::Model& model, topo::FaceHandle face, Point3 p);

}  // namespace hovik::tess
