#pragma once
// Local topology edits of a Model. Each takes the model exclusively for the call. Failures are
// KernelError values of kind InvalidTopology with the operation's Turkish message; checks run
// before the model is touched unless a comment says otherwise. A broken internal link met after
// the checks (a model not made by this kernel's operations) is reported the same way, with the
// internal message, instead of aborting the program.

#include <hovik/geom/curve.hpp>
#include <hovik/kernel_error.hpp>
#include <hovik/topo/model.hpp>
#include <kit/function_ref.hpp>
#include <kit/result.hpp>

#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace hovik::topo {

// ---- Euler edits ---------------------------------------------------------------------------

// Inserts a vertex at `point` into `edge`: the edge now ends at the new vertex and a new edge
// (sharing the carrier curve) runs from it to the old end; every loop using the edge gains one
// coedge. Errors: "split_edge: tanımsız edge", "split_edge: nokta start'a çakışık",
// "split_edge: nokta end'e çakışık" (within linear_tolerance), "split_edge: dangling coedge"
// (the radial list is checked before anything changes).
struct SplitEdgeResult {
  VertexHandle vertex;
  EdgeHandle edge;
};
[[nodiscard]] kit::Result<SplitEdgeResult, KernelError> split_edge(Model& model, EdgeHandle edge, Point3 point);

// Cuts the one-loop face of coedges ca and cb along a chain from ca's start vertex through the
// interior points to cb's start vertex. The old face keeps ca .. (before cb) plus the chain
// backwards; the new face (same surface and sense) gets cb .. (before ca) plus the chain forwards.
// `curves`, when given, holds one optional curve per segment (absent entries become lines).
// Returns the new face and the chain's edges from ca's start to cb's start.
struct SplitFaceResult {
  FaceHandle face;
  std::vector<EdgeHandle> edges;
};
[[nodiscard]] kit::Result<SplitFaceResult, KernelError> split_face(Model& model, CoedgeHandle ca, CoedgeHandle cb);
[[nodiscard]] kit::Result<SplitFaceResult, KernelError> split_face_chain(Model& model, CoedgeHandle ca,
                                                                         CoedgeHandle cb,
                                                                         std::span<const Point3> interior);
[[nodiscard]] kit::Result<SplitFaceResult, KernelError> split_face_chain_curved(
    Model& model, CoedgeHandle ca, CoedgeHandle cb, std::span<const Point3> interior,
    std::span<const std::optional<geom::Curve>> curves);

// Splices the path q1..qn between `prev` and `after` by rewriting next/prev links only.
// Errors (internal): "wire_path: prev coedge mevcut olmalı", "wire_path: path coedge mevcut
// olmalı", "wire_path: son coedge mevcut olmalı", "wire_path: after coedge mevcut olmalı".
[[nodiscard]] kit::Result<void, KernelError> wire_path(Arena<Coedge>& coedges, CoedgeHandle prev,
                                                       std::span<const CoedgeHandle> path, CoedgeHandle after);

// ---- Inner loops and body removal ----------------------------------------------------------

// Imprints the closed polygon p0..p(n-1) on `face`: the face gains an inner loop running against
// the point order and a new face on the same surface (its outer loop in point order) fills it.
// Give the points counter-clockwise about the face's outward normal. Orientation and position are
// not checked. Returns the new face and its edges E0..E(n-1) (Ei from pi to p(i+1)).
[[nodiscard]] kit::Result<SplitFaceResult, KernelError> add_hole(Model& model, FaceHandle face,
                                                                 std::span<const Point3> points);
[[nodiscard]] kit::Result<SplitFaceResult, KernelError> add_hole_curved(Model& model, FaceHandle face,
                                                                        std::span<const Point3> points,
                                                                        std::span<const std::optional<geom::Curve>> curves);

// Removes a body and every record its loop walks reach (curves, surfaces and vertices included,
// even if something else shares them). Error: "remove_body: tanımsız gövde".
[[nodiscard]] kit::Result<void, KernelError> remove_body(Model& model, BodyHandle body);

// ---- Face remapping ------------------------------------------------------------------------

// Sends the vertices of a planar face through `map` (each once; the map must not touch the model),
// then re-fits every face at a moved vertex to a Newell plane and every edge there to a line.
// Neighbours must be planar with straight edges. Failures of the re-fit steps come after the
// vertices moved and leave the model part-edited (callers replaying history drop the model).
using PointMap = kit::FunctionRef<Point3(Point3)>;
[[nodiscard]] kit::Result<void, KernelError> face_remap(Model& model, FaceHandle face, PointMap map);
// Moves a planar face by `distance` along its outward normal.
[[nodiscard]] kit::Result<void, KernelError> move_planar_face(Model& model, FaceHandle face, double distance);
// Turns a planar face by `angle` (radians, right-hand about `axis_dir`) about the axis through
// `axis_point`.
[[nodiscard]] kit::Result<void, KernelError> face_rotate(Model& model, FaceHandle face, Point3 axis_point,
                                                         Point3 axis_dir, double angle);

// ---- Separation ----------------------------------------------------------------------------

// Moves every lump after the first into a new body of its own (name and colour copied); returns
// the new bodies in lump order. Errors: "separate_body: tanımsız gövde", "the solid is a single
// connected piece — nothing to separate".
[[nodiscard]] kit::Result<std::vector<BodyHandle>, KernelError> separate_body(Model& model, BodyHandle body);

}  // namespace hovik::topo
