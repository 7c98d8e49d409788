#pragma once
// World-mesh emitters for the drawing's own block references, tables, leaders, filled corners and
// the kinds drawn from stored wire geometry (images, shapes, OLE frames, meshes, surfaces and
// ACIS bodies). Block contents go through the block tessellation; everything here is 2D except
// the stored 3D wire segments, which keep their z.

#include <orvo/ui/viewport/mesh/block_tessellation.hpp>
#include <orvo/ui/viewport/mesh/face_emitters.hpp>
#include <orvo/ui/viewport/mesh/world_mesh.hpp>

#include <orvo/cad/entities/entity.hpp>

#include <vector>

namespace orvo::core::document {
class Document;
}

namespace orvo::cad::entities {
class Insert;
class Leader;
class Table;
}  // namespace orvo::cad::entities

namespace orvo::ui::viewport::mesh {

// Where one entity's geometry goes.
struct EmitTarget {
  std::vector<WorldLineVertex>& lines;
  std::vector<FillPiece>& fills;
  LineweightGroups& groups;
  std::vector<WorldFaceVertex>& faces;
  std::uint8_t visual_style = 0;
  PackedColor background = 0;
};

// Most block references an array reference draws; beyond it the array draws its first cell only.
inline constexpr std::size_t kMaxArrayCells = 10000;

// The colour moved toward the background when the entity is a reference to an external
// reference's block and the fade option is not 0; otherwise unchanged.
PackedColor xref_faded_color(const core::document::Document& doc, const cad::entities::Entity& e,
                             PackedColor color);

// The faces' colour and material code of an entity drawn in `color`: its material, when it names
// one the document holds, shades the faces.
FaceShade entity_face_shade(const core::document::Document& doc, const cad::entities::Entity& e, PackedColor color,
                            const EmitTarget& target);

// The reference's block drawn through it (every cell of a column/row array); nothing when the
// block does not exist.
void emit_insert(const core::document::Document& doc, const cad::entities::Insert& insert, PackedColor color,
                 EmitTarget target);
// A table's anonymous block seen through a reference at its insertion point, or its cell grid
// when it names no block.
void emit_table(const core::document::Document& doc, const cad::entities::Table& table, PackedColor color,
                EmitTarget target);
// The leader's path and, with its arrowhead flag, a filled arrowhead at the first vertex.
void emit_leader(const cad::entities::Leader& leader, PackedColor color, EmitTarget target);
// One filled quad of corners 1, 2, 4, 3 (a triangle when 3 and 4 coincide within 1e-6).
void emit_filled_corners(kit::Vec2 c1, kit::Vec2 c2, kit::Vec2 c3, kit::Vec2 c4, PackedColor color,
                         std::vector<FillPiece>& fills);
// The kinds without an outline of their own that are drawn from stored geometry. False when the
// entity is none of them.
bool emit_stored_geometry(const core::document::Document& doc, const cad::entities::Entity& e, PackedColor color,
                          EmitTarget target);

}  // namespace orvo::ui::viewport::mesh
