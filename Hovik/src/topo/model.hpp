#pragma once
// The kernel's one store of boundary-representation data: ten generational arenas (bodies down to
// vertices, plus the curves and surfaces they carry) and the model's two tolerances. Records refer
// to each other only through typed handles; a Model copies as a whole (handles stay valid in the
// copy). One thread changes a model at a time; reading may happen on many threads at once.
//
// Invariants every edit keeps on the records it touches:
//  1. following `next` from a loop's `coedge` returns to it, `prev` inverts `next`, and every
//     coedge of the cycle has `loop_owner` = that loop;
//  2. a coedge's end vertex is the start vertex of its `next`;
//  3. every coedge is listed in its edge's `coedges` and in its start vertex's `coedges`;
//  4. owner links agree both ways (body/lump, lump/shell, shell/face, face/loop);
//  5. builders share no records between bodies.

#include <hovik/geom/curve.hpp>
#include <hovik/geom/curve2d.hpp>
#include <hovik/geom/surface.hpp>
#include <hovik/kernel_error.hpp>
#include <hovik/tolerance.hpp>
#include <hovik/topo/arena.hpp>
#include <kit/result.hpp>

#include <array>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace hovik::topo {

using geom::Point3;
struct Body;
struct Lump;
struct Shell;
struct Face;
struct Loop;
struct Coedge;
struct Edge;
struct Vertex;

using BodyHandle = Handle<Body>;
using LumpHandle = Handle<Lump>;
using ShellHandle = Handle<Shell>;
using FaceHandle = Handle<Face>;
using LoopHandle = Handle<Loop>;
using CoedgeHandle = Handle<Coedge>;
using EdgeHandle = Handle<Edge>;
using VertexHandle = Handle<Vertex>;
using CurveHandle = Handle<geom::Curve>;
using SurfaceHandle = Handle<geom::Surface>;

struct Body {
  std::vector<LumpHandle> lumps;
  std::optional<std::string> name;                 // "box", "sphere", "boolean", ...
  std::optional<std::array<float, 4>> color;       // RGBA in 0..1; only bodies read from ACIS data
};

struct Lump {
  std::vector<ShellHandle> shells;
  BodyHandle body;
};

struct Shell {
  std::vector<FaceHandle> faces;
  LumpHandle lump;
  bool closed = false;  // bounds a volume: validator runs radial and Euler checks
};

struct Face {
  std::vector<LoopHandle> loops;  // first = outer boundary, further = holes
  ShellHandle shell;
  SurfaceHandle surface;
  bool same_sense = true;  // outward normal = the surface's natural normal
};

struct Loop {
  FaceHandle face;
  CoedgeHandle coedge;  // entry of the cycle reached through `next`
};

struct Coedge {
  std::optional<geom::Curve2d> pcurve;  // in the face surface's (u, v), in the edge's direction
  EdgeHandle edge;
  CoedgeHandle next;
  CoedgeHandle prev;
  std::optional<LoopHandle> loop_owner;
  bool sense = true;  // true: runs from the edge's start to its end
};

struct Edge {
  std::vector<CoedgeHandle> coedges;  // radial list; two of opposite sense in a closed shell
  CurveHandle curve;
  VertexHandle start;
  VertexHandle end;
};

struct Vertex {
  std::vector<CoedgeHandle> coedges;  // coedges that start here, in registration order
  Point3 point;
};

template <> struct HandleName<Body> { static constexpr std::string_view kPath = "hovik::topo::model::Body"; };
template <> struct HandleName<Lump> { static constexpr std::string_view kPath = "hovik::topo::model::Lump"; };
template <> struct HandleName<Shell> { static constexpr std::string_view kPath = "hovik::topo::model::Shell"; };
template <> struct HandleName<Face> { static constexpr std::string_view kPath = "hovik::topo::model::Face"; };
template <> struct HandleName<Loop> { static constexpr std::string_view kPath = "hovik::topo::model::Loop"; };
template <> struct HandleName<Coedge> { static constexpr std::string_view kPath = "hovik::topo::model::Coedge"; };
template <> struct HandleName<Edge> { static constexpr std::string_view kPath = "hovik::topo::model::Edge"; };
template <> struct HandleName<Vertex> { static constexpr std::string_view kPath = "hovik::topo::model::Vertex"; };
template <> struct HandleName<geom::Curve> { static constexpr std::string_view kPath = "hovik::geom::curve::Curve"; };
template <> struct HandleName<geom::Surface> { static constexpr std::string_view kPath = "hovik::geom::surface::Surface"; };

// One entry of a loop to build: an edge and the direction the loop uses it in.
struct LoopEntry {
  EdgeHandle edge;
  bool sense = true;
};

// Each edge's sampled 3-D points in the edge's own direction (start to end); filled for a whole
// body by edge sampling before its faces are triangulated. Iteration order is never used.
using EdgeSampleMap = std::unordered_map<EdgeHandle, std::vector<Point3>>;

struct Model {
  Arena<Body> bodies;
  Arena<Lump> lumps;
  Arena<Shell> shells;
  Arena<Face> faces;
  Arena<Loop> loops;
  Arena<Coedge> coedges;
  Arena<Edge> edges;
  Arena<Vertex> vertices;
  Arena<geom::Curve> curves;
  Arena<geom::Surface> surfaces;
  double linear_tolerance = kDefaultLinearTolerance;
  double angular_tolerance = kDefaultAngularTolerance;

  Model() = default;
  Model(double linear, double angular) : linear_tolerance(linear), angular_tolerance(angular) {}

  // New coedges (one per entry, linked in a cycle, registered with their edges and live start
  // vertices) and a loop on `face` (not checked). The loop is not appended to the face's list.
  // Errors (InvalidTopology): "boş loop" for no entries; "loop tanımsız edge'e başvuruyor" for a
  // stale edge (coedges of earlier entries are then removed again).
  [[nodiscard]] kit::Result<LoopHandle, KernelError> add_loop(FaceHandle face, std::span<const LoopEntry> entries);

  // The faces of every live shell of every live lump of the body, in order, unchecked (may hold
  // stale handles and repeats). Empty for a stale body.
  std::vector<FaceHandle> body_faces(BodyHandle body) const;

  // Start / end vertex of a coedge (its edge's start when `sense`, else end). Empty when stale.
  std::optional<VertexHandle> coedge_start(CoedgeHandle c) const;
  std::optional<VertexHandle> coedge_end(CoedgeHandle c) const;

  // The coedges of a loop's cycle from its entry, following `next`: stops when back at the entry,
  // after a stale coedge (which is included), or after (live coedge count + 1) handles.
  std::vector<CoedgeHandle> loop_coedges(LoopHandle loop) const;
  std::vector<CoedgeHandle> cycle_from(CoedgeHandle entry) const;
};

}  // namespace hovik::topo
