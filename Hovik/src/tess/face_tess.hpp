#pragma once
// Face triangulation. Polygon triangulation in a face's parameter plane: the constrained Delaunay strategy and ear
// clipping (with holes bridged in). Both work on (u, v) points held as kit::Vec2 (x = u, y = v)
// and return index triples over the points they were given; every triple is counter-clockwise.
//
// cdt_triangulate is the first strategy of the face triangulation chain and may fail (no
// result); ear clipping never fails but may give degenerate or no triangles.

#include <kit/hash.hpp>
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
// ignored) is bridged to the outer ring, largest u first, and the joined ring is clipped.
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

}  // namespace hovik::tess
