#pragma once
// Closed boundary rings of a hatch. Polyline loops are rings already; edge loops are pooled and
// rebuilt into rings, bridging small gaps, dropping rings that only repeat edges already used,
// and splitting a ring along a stray segment when the seed points pick one side. When the rebuilt
// rings cover less area than the plain per-loop outlines, the plain outlines are used instead.

#include <orvo/cad/hatch/loop_geometry.hpp>

#include <cstddef>
#include <span>
#include <vector>

namespace orvo::cad::hatch {

struct HatchRing {
  std::vector<Point2> points;  // closed; the last point does not repeat the first
  std::size_t loop_index = 0;  // into the hatch's loops
  bool operator==(const HatchRing&) const = default;
};

// The hatch's boundary rings, each attributed to one loop. Quadratic in the number of edges of the
// edge loops; polyline loops cost only their sampling.
[[nodiscard]] std::vector<HatchRing> boundary_rings(std::span<const HatchLoop> loops, std::span<const Point2> seed_points);

struct RingProjection {
  std::size_t segment = 0;  // from point i to point i + 1 (the last back to the first)
  double parameter = 0.0;   // in [0, 1] along that segment
  double distance = 0.0;
  Point2 point;
};

// The nearest point of the ring's outline; ties go to the earlier segment. An empty ring gives an
// infinite distance.
[[nodiscard]] RingProjection nearest_point_on_ring(std::span<const Point2> ring, Point2 p);

// Even-odd insideness; a ring without points contains nothing.
[[nodiscard]] bool point_in_ring(Point2 p, std::span<const Point2> ring);

// [on_a, ring[a+1], ..., ring[b], on_b], walking forward with wrap-around (once around when a == b).
[[nodiscard]] std::vector<Point2> ring_path_between(std::span<const Point2> ring, std::size_t a, std::size_t b, Point2 on_a,
                                                    Point2 on_b);

// Shoelace area, positive counter-clockwise.
[[nodiscard]] double signed_area(std::span<const Point2> ring);

}  // namespace orvo::cad::hatch
