#pragma once
// Straight segments, circles, arcs and polylines as world-mesh line pairs, solid or through a
// dash pattern. Positions are reduced by the thread's mesh origin before the f32 conversion; dots
// of dashed linetypes go to the thread's dot list. All vertices get z 0 and depth 0.5.

#include <orvo/ui/viewport/mesh/vertex_formats.hpp>
#include <orvo/ui/viewport/mesh/world_mesh.hpp>

#include <kit/vec.hpp>

#include <span>
#include <utility>
#include <vector>

namespace orvo::ui::viewport::mesh {

using DashSegments = std::span<const std::pair<double, bool>>;  // (length, pen down)

// One polyline vertex as the emitters take it.
struct BandVertex {
  double x = 0.0, y = 0.0, bulge = 0.0, start_width = 0.0, end_width = 0.0;
};

void emit_line_segment(double x1, double y1, double x2, double y2, PackedColor color,
                       std::vector<WorldLineVertex>& lines);
void emit_dashed_segment(double x1, double y1, double x2, double y2, PackedColor color, DashSegments segments,
                         double scale, std::vector<WorldLineVertex>& lines);
void emit_circle(double cx, double cy, double r, PackedColor color, std::vector<WorldLineVertex>& lines);
// Angles in radians, counter-clockwise; equal angles give a full circle.
void emit_arc(double cx, double cy, double r, double a0, double a1, PackedColor color,
              std::vector<WorldLineVertex>& lines);
void emit_dashed_arc(double cx, double cy, double r, double a0, double a1, PackedColor color,
                     DashSegments segments, double scale, std::vector<WorldLineVertex>& lines);

// Solid outline of a polyline; bulged segments as arcs under the chord tolerance.
void emit_polyline_outline(std::span<const BandVertex> vertices, bool closed, PackedColor color,
                           std::vector<WorldLineVertex>& lines);
void emit_bulge_arc(kit::Vec2 p0, kit::Vec2 p1, double bulge, PackedColor color, std::vector<WorldLineVertex>& lines);
// The pattern runs on over the whole polyline instead of restarting per segment.
void emit_dashed_polyline(std::span<const BandVertex> vertices, bool closed, PackedColor color,
                          DashSegments segments, double scale, std::vector<WorldLineVertex>& lines);
// The filled width bands of a wide polyline, one fill piece per segment.
void emit_polyline_band(std::span<const BandVertex> vertices, bool closed, PackedColor color,
                        std::vector<FillPiece>& pieces);

}  // namespace orvo::ui::viewport::mesh
