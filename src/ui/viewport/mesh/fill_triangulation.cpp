#include <orvo/ui/viewport/mesh/fill_triangulation.hpp>

#include <orvo/ui/viewport/mesh/tessellation_context.hpp>

#include <hovik/tess/face_tess.hpp>

namespace orvo::ui::viewport::mesh {

namespace {

FillPiece piece_of(std::span<const kit::Vec2> points, PackedColor color) {
  const kit::Vec2 o = tessellation_context().origin;
  FillPiece piece;
  piece.vertices.reserve(points.size());
  for (const kit::Vec2 p : points) {
    piece.vertices.push_back({static_cast<float>(p.x - o.x), static_cast<float>(p.y - o.y), 0.0f, 0.0f, color});
  }
  return piece;
}

bool add_triangles(FillPiece& piece, const std::vector<hovik::tess::TriangleIndices>& triangles) {
  if (triangles.empty()) return false;
  for (const auto& t : triangles) piece.indices.insert(piece.indices.end(), t.begin(), t.end());
  return true;
}

}  // namespace

void fan_fill_polygon(std::span<const kit::Vec2> points, PackedColor color, std::vector<FillPiece>& pieces) {
  if (points.empty()) return;
  kit::Vec2 mean;
  for (const kit::Vec2 p : points) mean = mean + p;
  mean = mean * (1.0 / static_cast<double>(points.size()));
  std::vector<kit::Vec2> all{mean};
  all.insert(all.end(), points.begin(), points.end());
  FillPiece piece = piece_of(all, color);
  const auto n = static_cast<std::uint32_t>(points.size());
  for (std::uint32_t i = 1; i < n; ++i) piece.indices.insert(piece.indices.end(), {0u, i, i + 1});
  piece.indices.insert(piece.indices.end(), {0u, n, 1u});
  pieces.push_back(std::move(piece));
}

void fill_polygon(std::span<const kit::Vec2> points, PackedColor color, std::vector<FillPiece>& pieces) {
  if (points.size() < 3) return;
  FillPiece piece = piece_of(points, color);
  if (add_triangles(piece, hovik::tess::ear_clip_polygon(points))) {
    pieces.push_back(std::move(piece));
    return;
  }
  fan_fill_polygon(points, color, pieces);
}

void fill_polygon_with_holes(std::span<const kit::Vec2> outer, std::span<const std::vector<kit::Vec2>> holes,
                             PackedColor color, std::vector<FillPiece>& pieces) {
  if (outer.size() < 3) return;
  std::vector<hovik::tess::UvLoop> usable;
  std::vector<kit::Vec2> flat(outer.begin(), outer.end());
  for (const std::vector<kit::Vec2>& h : holes) {
    if (h.size() < 3) continue;
    usable.push_back(h);
    flat.insert(flat.end(), h.begin(), h.end());
  }
  if (usable.empty()) {
    fill_polygon(outer, color, pieces);
    return;
  }
  FillPiece piece = piece_of(flat, color);
  if (add_triangles(piece, hovik::tess::ear_clip_with_holes(outer, usable))) {
    pieces.push_back(std::move(piece));
    return;
  }
  fill_polygon(outer, color, pieces);
}

}  // namespace orvo::ui::viewport::mesh
