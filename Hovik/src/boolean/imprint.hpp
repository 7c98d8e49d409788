#pragma once
// Imprinting: cutting the intersection of two bodies into the faces of both, so that afterwards
// every face lies wholly on one side of the other body.
//
//  - build_chains joins the end points of the pieces found on one face into open and closed
//    chains; imprint_chain cuts an open chain into a face with straight edges.
//  - face_boundary_points, clip_line_to_polygon and coplanar_boundary_chains give a face's outline
//    and the parts of lines and outlines that run inside another outline.
//  - imprint_body cuts the straight lines where planar faces cross; imprint_curved the curves
//    where at least one of the two surfaces is curved (traced by the marching intersection and
//    sampled at 32 points per curve, shared by both bodies so their new vertices coincide).
//
// Every failure is a KernelError of kind InvalidTopology (the errors of split_edge, split_face and
// add_hole pass through unchanged). Nothing already edited is undone on failure. Stale handles are
// treated as absent.

#include <hovik/boolean/curve_clip.hpp>
#include <hovik/kernel_error.hpp>
#include <hovik/topo/edit.hpp>
#include <hovik/topo/model.hpp>
#include <kit/result.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace hovik::boolean {

// ---- chains ---------------------------------------------------------------------------------

using PieceEnds = std::pair<Point3, Point3>;  // (start, end) of one piece on a face

struct ImprintChains {
  std::vector<std::vector<Point3>> open;    // from a degree-1 node to another, both ends listed
  std::vector<std::vector<Point3>> closed;  // every node of a cycle once, first not repeated
};

// Joins piece ends within `tol` into nodes (the first node made wins; no averaging). Errors:
// "chain: sıfır-uzunluk segment", "chain: derece≥3 düğüm (kendiyle-kesişen kesişim)",
// "chain: kapalı loop'da kullanılmamış segment bulunamadı (bozuk topoloji)".
[[nodiscard]] kit::Result<ImprintChains, KernelError> build_chains(std::span<const PieceEnds> ends, double tol);

// Splits `face` along the open chain `points` (straight edges), whose ends must lie on the face's
// outer loop (an end on an edge splits that edge). Returns split_face's result.
[[nodiscard]] kit::Result<topo::SplitFaceResult, KernelError> imprint_chain(topo::Model& model, topo::FaceHandle face,
                                                                           std::span<const Point3> points);

// The loop's vertex at `point` (within max(tolerance, 1e-12)), or a new vertex made by splitting
// the first edge of the loop that holds the point.
[[nodiscard]] kit::Result<topo::VertexHandle, KernelError> vertex_on_loop(topo::Model& model, topo::LoopHandle loop,
                                                                         Point3 point);

// The first coedge of the loop's walk that starts at `vertex`.
std::optional<topo::CoedgeHandle> coedge_from_vertex(const topo::Model& model, topo::LoopHandle loop,
                                                     topo::VertexHandle vertex);

// Projection of a point onto a curve: (within tolerance of the curve, parameter). Angles of
// circles and ellipses in [-pi, pi]; a B-spline always answers "not on the curve".
std::pair<bool, double> locate_point(const geom::Curve& curve, Point3 point, double tolerance);

// ---- outlines and line clipping -------------------------------------------------------------

enum class BoundarySampling : std::uint8_t { VerticesOnly, WithCurves };

// The outer loop's points in walk order (first not repeated): each coedge's start vertex and, with
// WithCurves, the inner samples of its curved edge. Empty for a stale face or one without loops.
std::vector<Point3> face_boundary_points(const topo::Model& model, topo::FaceHandle face, BoundarySampling sampling);

using LineInterval = std::pair<double, double>;

// Parameter intervals (ascending) of the line origin + t direction (unit) inside the polygon, which
// lies in `plane`. Polygon edges with an end within `tol` of the line never count as crossings.
std::vector<LineInterval> clip_line_to_polygon(Point3 origin, Point3 direction, const geom::Plane& plane,
                                               std::span<const Point3> polygon, double tol);

// The parts of the `boundary` polygon that run inside the `region` polygon (both in `plane`), as
// chains ready for imprint_chain.
std::vector<std::vector<Point3>> coplanar_boundary_chains(std::span<const Point3> region,
                                                          std::span<const Point3> boundary, const geom::Plane& plane,
                                                          double tol);

// ---- imprint steps --------------------------------------------------------------------------

// Straight intersections of every planar face of `a` with every planar face of `b`, cut into both.
// Returns the number of holes added plus chains inserted; the first failure stops the step.
[[nodiscard]] kit::Result<std::uint32_t, KernelError> imprint_body(topo::Model& model, topo::BodyHandle a,
                                                                  topo::BodyHandle b);

// Intersections of every surface pair of the two bodies of which at least one is curved. Chain
// building and hole failures stop the step; an open chain that cannot be placed is skipped (a line
// on standard error with HOVIK_IMPRINT_DEBUG set). Returns holes added plus chains inserted.
[[nodiscard]] kit::Result<std::uint32_t, KernelError> imprint_curved(topo::Model& model, topo::BodyHandle a,
                                                                    topo::BodyHandle b);

// Faces on one surface (quantised at 10 * max(tol, 1e-9)) share a key; cones and B-splines are
// keyed by their surface record alone.
std::vector<std::int64_t> surface_group_key(const geom::Surface& surface, std::uint32_t surface_index, double tol);
// Nine quantised coordinates of three sample points; every line has the all-zero key.
std::array<std::int64_t, 9> curve_key(const geom::Curve& curve, double tol);
// n points of a closed curve or a B-spline's domain, the end not repeated; none for a line.
std::vector<Point3> sample_curve(const geom::Curve& curve, std::size_t n);
// Appends the piece unless it has no length or the list already holds one with the same ends.
void push_unique_segment(std::vector<CurveSegment>& list, const CurveSegment& piece, double tol);
// The point lies on the loop's vertices or edges within `tol`.
bool loop_holds_point(const topo::Model& model, topo::LoopHandle loop, Point3 point, double tol);
// The nearest vertex or edge point of the face's outer loop within `radius`, else the point.
Point3 snap_to_loop(const topo::Model& model, topo::FaceHandle face, Point3 point, double radius);

}  // namespace hovik::boolean
