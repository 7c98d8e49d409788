#pragma once
// Point markers, ellipses (solid and dashed), splines, arrowheads and the arc-length sampling
// the dashed curves walk along. Same conventions as line_emitters.hpp.

#include <orvo/ui/viewport/mesh/line_emitters.hpp>

#include <array>
#include <optional>

namespace orvo::cad::entities {
class Spline;
}

namespace orvo::ui::viewport::mesh {

// A sampled curve with cumulative lengths (at least one point).
struct SampledCurve {
  std::vector<kit::Vec2> points;
  std::vector<double> lengths;  // lengths[0] = 0, non-decreasing
  double total = 0.0;
  static SampledCurve from_points(std::vector<kit::Vec2> points);
};

std::vector<kit::Vec2> sample_elliptic_arc(kit::Vec2 centre, kit::Vec2 major, double ratio, double start,
                                           double sweep, std::uint32_t count);
kit::Vec2 point_at_distance(const SampledCurve& curve, double distance);
void emit_polyline_piece(const SampledCurve& curve, PackedColor color, double from, double to,
                         std::vector<WorldLineVertex>& lines);

// Point display mode: low three bits 2 plus, 3 cross, 4 tick; bit 32 circle; bit 64 square.
void emit_point_marker(double x, double y, std::uint32_t mode, double size, PackedColor color,
                       std::vector<WorldLineVertex>& lines);
void emit_ellipse(kit::Vec2 centre, kit::Vec2 major, double ratio, double start, double end, PackedColor color,
                  std::vector<WorldLineVertex>& lines);
void emit_dashed_ellipse(kit::Vec2 centre, kit::Vec2 major, double ratio, double start, double end,
                         PackedColor color, DashSegments segments, double scale, std::vector<WorldLineVertex>& lines);
void emit_spline(const cad::entities::Spline& spline, PackedColor color, std::vector<WorldLineVertex>& lines);
// A spline inside a block: control points already in world coordinates, no weights; the
// segment count follows the chord tolerance (and the overview tolerance when it is coarser).
void emit_block_spline(std::span<const kit::Vec2> control_points, std::uint8_t degree, std::span<const double> knots,
                       bool closed, PackedColor color, std::vector<WorldLineVertex>& lines);
// Tip and the two base corners, or none for a size <= 1e-10 or coincident points.
std::optional<std::array<kit::Vec2, 3>> arrowhead_triangle(kit::Vec2 tip, kit::Vec2 from, double size);

}  // namespace orvo::ui::viewport::mesh
