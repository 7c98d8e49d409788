#pragma once
// The CPU-side world mesh: every drawable model-space entity of one drawing as vertex arrays
// grouped by the way they are drawn, per-entity slices, and the ordered typed draw ranges the
// paint pass replays. A finished mesh is immutable; edits patch the viewport's installed copy of
// the ranges (patch.hpp), never the mesh.

#include <orvo/ui/viewport/mesh/vertex_formats.hpp>

#include <orvo/cad/entities/entity_id.hpp>

#include <kit/hash.hpp>
#include <kit/vec.hpp>

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace orvo::ui::viewport::mesh {

// A filled triangle mesh in the GUI toolkit's vertex form (position, uv, colour). Positions are
// origin-relative; the depth comes from the mesh's fill_depths, one value per piece.
struct FillPieceVertex {
  float x = 0.0f, y = 0.0f;
  float u = 0.0f, v = 0.0f;
  PackedColor color = 0;
  bool operator==(const FillPieceVertex&) const = default;
};

struct FillPiece {
  std::array<std::uint64_t, 2> texture{0, 0};  // the toolkit's default texture
  std::vector<std::uint32_t> indices;          // local to the piece, three per triangle
  std::vector<FillPieceVertex> vertices;
  bool operator==(const FillPiece&) const = default;
};

// The slices of the mesh arrays one entity produced. Unused slices have count 0.
struct EntityRange {
  std::array<double, 4> bounds{0, 0, 0, 0};  // min x, min y, max x, max y (world)
  std::uint32_t line_first = 0, line_count = 0;
  std::uint32_t fill_offset = 0, fill_count = 0;  // byte offset into the joined index list; indices
  std::uint32_t thick_first = 0, thick_count = 0;
  std::uint32_t point_first = 0, point_count = 0;
  bool operator==(const EntityRange&) const = default;
};

struct BlockInstance {
  std::string block;
  float m00 = 1, m01 = 0, m10 = 0, m11 = 1;
  std::array<float, 2> translation{0, 0};
  PackedColor colour = 0;
  float depth = 0.0f;
  bool operator==(const BlockInstance&) const = default;
};

struct WorldMesh {
  std::vector<WorldLineVertex> lines;      // line list: full tier, then the coarse tier
  std::vector<FillPiece> fill_pieces;      // in draw order
  std::vector<float> fill_depths;          // one per fill piece
  std::vector<WorldFaceVertex> faces;      // triangle list
  std::vector<WorldThickVertex> thick;     // per-entity strokes, group strokes, coarse strokes
  std::vector<WorldLineVertex> points;     // point list
  std::vector<DrawRange> draw_ranges;
  std::vector<EntityRange> entity_ranges;  // draw order
  std::vector<EntityRange> coarse_ranges;
  std::vector<BlockInstance> instances;
  std::map<std::string, std::vector<WorldLineVertex>> prototypes;
  std::unordered_map<cad::entities::EntityId, std::uint32_t, kit::Hash> entity_index;
  kit::Vec2 origin;
  double coarse_size = 0.0;
  std::uint64_t max_draw_order = 1;
  std::uint32_t group_thick_start = 0;
  bool empty = false;

  // Every fill piece as upload records: vertices carry their piece's depth, indices are joined in
  // piece order and raised by the vertex count of the earlier pieces.
  std::vector<WorldFillVertex> fill_vertices() const;
  std::vector<std::uint32_t> fill_indices() const;
};

}  // namespace orvo::ui::viewport::mesh
