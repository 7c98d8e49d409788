#pragma once
// Face triangulation. Polygon triangulation in a face's parameter plane: the constrained Delaunay strategy and ear
// clipping (with holes bridged in). Both work on (u, v) points held as kit::Vec2 (x = u, y = v)
// and return index triples over the points they were given; every triple is counter-clockwise.
//
// cdt_triangulate is the first strategy of the face triangulation chain and may fail (no
// result); ear clipping never fails but may give degenerate or no triangles.

#include <hovik/geom/surface.hpp>
#include <hovik/tess/mesh.hpp>
#include <hovik/topo/model.hpp>

#include <kit/hash.hpp>
#include <kit/result.hpp>
#include <kit/vec.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace hovik::tess {

using UvLoop = std::vector<kit::Vec2>;            // closed implicitly; the first point is not repeated
using TriangleIndices = std::array<std::uint32_t, 3>;

// All points of `loops` in loop order, repeated points kept.
[[nodiscard]] std::vector<kit::Vec2> flatten_loops(std::span<const UvLoop> loops);

// The constraint edges of one triangulation: every polygon side in creation order (duplicates
// kept) and, per unordered pair, the side and loop orientation flag that first produced it.
struct ConstraintEdges {
  struct Side {
    std::uint32_t a = 0, b = 0;  // directed as the loop runs
    bool loop_oriented = false;  // the loop runs the way its role expects
  };
  std::vector<std::pair<std::uint32_t, std::uint32_t>> list;
  kit::HashMap<std::uint64_t, Side> map;  // key: min index << 32 | max index
};

// Records the polygon side (a, b) of a loop whose orientation flag is `loop_oriented`; a side
// from a point to itself is ignored.
void add_constraint_edge(ConstraintEdges& edges, std::uint32_t a, std::uint32_t b, bool loop_oriented);

struct CdtTriangulation {
  std::vector<TriangleIndices> triangles;  // index i < N: point i of flatten_loops; N + k: added point k
  std::vector<kit::Vec2> added_points;
};

// Constrained Delaunay triangulation of a face's parameter loops (loop 0 the outer boundary,
// the others holes; either orientation), refined to triangles of area at most
// min(0.433·L², 100·chord_tolerance²) (L the mean loop side) with at most max_points² added
// points, then cut down to the face region. Coincident points (closer than 1e-9 in u and v)
// are merged. No result when fewer than 3 distinct points remain, a coordinate is unusable,
// the triangulation fails internally, or no triangle lies inside the region. With
// HOVIK_TESS_DEBUG set it reports its counts and any crossing loop sides on standard error.
[[nodiscard]] std::optional<CdtTriangulation> cdt_triangulate(std::span<const UvLoop> loops, double chord_tolerance,
                                                              std::uint32_t max_points);

// Ear clipping of one simple polygon (closed implicitly; points may repeat, as where a hole is
// bridged in). Triangles index `points`, are counter-clockwise whatever the input orientation,
// and number at most n − 2; collinear or coincident points end in a fan that may hold
// zero-area triangles. Fewer than 3 points give none.
[[nodiscard]] std::vector<TriangleIndices> ear_clip_polygon(std::span<const kit::Vec2> points);

// Largest u of the points a hole indexes in `points`; minus infinity for an empty hole.
[[nodiscard]] double max_u_of_hole(std::span<const kit::Vec2> points, std::span<const std::uint32_t> hole);

// Ear clipping of an outer polygon with holes: each hole (of 3 or more points; smaller ones are
// ignored) is bridged, largest u first, from its point of largest u to the nearest ring point
// at or right of it that the bridge can reach without crossing the ring, and the joined ring is
// clipped.
// Indices run over the outer points followed by every hole's points in order.
[[nodiscard]] std::vector<TriangleIndices> ear_clip_with_holes(std::span<const kit::Vec2> outer,
                                                               std::span<const UvLoop> holes);

// A rectangle of surface parameters. For a periodic parameter the high end may pass 2π (the box
// starts anywhere in [0, 2π) and spans at most 2π).
struct ParamBox {
  double u_lo = 0.0, u_hi = 0.0, v_lo = 0.0, v_hi = 0.0;
  bool operator==(const ParamBox&) const = default;
};

// The range a list of parameter values covers: (0, 0) for none; min and max (NaN ignored) when
// not periodic; for a periodic parameter the shortest arc that holds every value (reduced into
// [0, 2π)), or the whole turn (0, 2π) when no gap between values exceeds π/2.
[[nodiscard]] std::pair<double, double> param_range(std::span<const double> values, bool periodic);

// True when every point lies within t_u of the box's u sides or within t_v of its v sides
// (strictly); true for no points.
[[nodiscard]] bool all_on_box_border(std::span<const kit::Vec2> points, const ParamBox& box, double t_u, double t_v);

// ---- Parameter boxes and the adaptive grid -------------------------------------------------

// All points of the given sample lists, in order.
[[nodiscard]] std::vector<Point3> flatten_samples(std::span<const std::vector<Point3>> samples);

// The (u, v) rectangle that 3-D boundary points cover on `surface`. A point where a parameter
// direction degenerates (a pole) does not count for that parameter; periodic parameters take
// the shortest arc (param_range).
[[nodiscard]] ParamBox surface_param_box(const geom::Surface& surface, std::span<const Point3> points);

// Per (u, v) point: whether the u and the v direction of the surface degenerate there
// (|S_u| <= 0.001·max(|S_v|, 1e-12), and the other way round).
struct PoleFlags {
  bool u_degenerate = false;
  bool v_degenerate = false;
  bool operator==(const PoleFlags&) const = default;
};
[[nodiscard]] std::vector<PoleFlags> pole_flags(const geom::Surface& surface, std::span<const kit::Vec2> points);

// Shared grid corners: lattice key (i << 32 | j, i and j in 0..32 of the whole box) to vertex.
using LatticeMap = kit::HashMap<std::uint64_t, std::uint32_t>;

// Meshes `cell` by quadtree subdivision (at most depth 5) until the centre of each leaf lies
// within `tolerance` of the mean of its corners; each leaf adds two counter-clockwise (u, v)
// triangles. Only appends positions, normals and triangle indices to `mesh`. Neighbouring
// leaves of different depth share only lattice corners (T-junctions are possible).
// Precondition: `whole` is at least 1e-12 wide in u and v.
void subdivide_grid_cell(const geom::Surface& surface, const ParamBox& cell, int depth, double tolerance,
                         bool same_sense, TessMesh& mesh, LatticeMap& lattice, const ParamBox& whole);

// The vertex at (u, v), made once per lattice key: position S(u, v) and the unit natural normal
// (negated for a reversed face; (0, 0, ±1) where the normal vanishes).
std::uint32_t grid_vertex(const geom::Surface& surface, double u, double v, bool same_sense, TessMesh& mesh,
                          LatticeMap& lattice, const ParamBox& whole);

// Appends the triangle unless its 3-D cross product is 1e-18 long or shorter.
void push_grid_triangle(TessMesh& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c);

// ---- Face triangulation ---------------------------------------------------------------------

// One face's share of a body mesh: positions, unit normals, counter-clockwise triangles (in the
// strategy's 2-D domain; the body driver turns those of reversed faces) and the diagnostic of a
// skipped face (stale surface; no loops on a plane, cylinder or cone). Planar faces are
// ear-clipped in their plane; curved faces with trims go through the chain constrained
// triangulation → ear clipping with holes → parameter grid; faces whose boundary follows their
// parameter rectangle, faces without loops on closed surfaces, and cone or sphere faces running
// from one circle of constant v to loops that hold only the apex or pole, are meshed as a grid.
// `loop_polylines` holds one polyline per loop of the face, in the face's loop order.
// Errors are internal failures (an index out of range, max_points below min_segments).
[[nodiscard]] kit::Result<TessMesh, TessFailure> triangulate_face(const topo::Model& model, topo::FaceHandle face_handle,
                                                                  const topo::Face& face,
                                                                  std::span<const LoopPolyline> loop_polylines,
                                                                  const EdgeSampleMap& samples,
                                                                  const TessOptions& options);

// The first two links of the chain on a face's (u, v) loops: the constrained triangulation, and
// ear clipping with holes when it fails. `Grid` means both gave nothing and the caller meshes
// the face's parameter box instead. Triangles index flatten_loops(loops) followed by `added`.
// With HOVIK_TESS_DEBUG set, the path taken goes to standard error.
enum class ChainPath : std::uint8_t { Cdt, EarClip, Grid };
struct ChainResult {
  ChainPath path = ChainPath::Grid;
  std::vector<TriangleIndices> triangles;
  std::vector<kit::Vec2> added;
};
[[nodiscard]] ChainResult triangulate_uv_loops(std::span<const UvLoop> loops, const TessOptions& options);

// The chain for a face in parameter space. Boundary vertices reuse the shared edge samples
// where the loops' index lists match the polylines; the grid does not. With HOVIK_TESS_DEBUG
// set, the path taken goes to standard error.
[[nodiscard]] kit::Result<TessMesh, TessFailure> triangulate_trimmed_face(
    const topo::Model& model, topo::FaceHandle face_handle, const geom::Surface& surface,
    std::span<const LoopPolyline> loop_polylines, const EdgeSampleMap& samples, bool same_sense,
    const TessOptions& options);

// A grid over `box`: empty when narrower than 1e-12 in u or v; uniform when a closed surface's
// u range is a full turn (within 1e-6), with counts from refining iso-lines; adaptive otherwise.
[[nodiscard]] kit::Result<TessMesh, TessFailure> tessellate_param_box(const geom::Surface& surface, const ParamBox& box,
                                                                      bool same_sense, const TessOptions& options);

}  // namespace hovik::tess
