#pragma once
// Block contents in the world mesh: the entities of a block definition seen through one
// reference, each point mapped by the reference's placement, colours resolved against the
// reference (ByBlock, layer "0") and the layers, blocks of external references faded toward the
// background, lines sorted into lineweight groups. Nested references recurse up to depth 10.

#include <orvo/ui/viewport/mesh/world_mesh.hpp>

#include <orvo/cad/entities/entity_properties.hpp>
#include <orvo/core/document/block_entity.hpp>

#include <kit/vec.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace orvo::core::document {
class Document;
}

namespace orvo::cad::entities {
class Insert;
}

namespace orvo::ui::viewport::mesh {

// A dynamic-block rotation: the entities it turns (by index in the block; none means all) about
// a base point in block coordinates, counter-clockwise by an angle in radians.
struct BlockRotation {
  std::vector<std::uint64_t> entities;
  kit::Vec2 base;
  double angle = 0.0;
};

// A dynamic-block stretch as one dragged linear grip drives it: a point of a listed entity (every
// entity when the list is empty) that lies inside the band across the direction and beyond the
// threshold along it moves by the offset. Records naming vertices or points pick those instead
// when the caller maps a polyline vertex (grip flag set).
struct BlockStretch {
  std::optional<double> band_min, band_max;
  std::vector<std::uint64_t> entities, vertices;
  std::vector<kit::Vec2> points;
  kit::Vec2 direction;
  double threshold = 0.0;
  kit::Vec2 offset;
};

// A dynamic-block move: the listed entities shifted; with an empty list every entity, unless the
// record is exclusive (its action selects entities the block no longer resolves).
struct BlockOffset {
  std::vector<std::uint64_t> entities;
  kit::Vec2 offset;
  bool exclusive = false;
};

// The stretch records of a reference's dragged linear grips. A grip whose parameter drives a
// stretch frame (by the action's parameter handle, else by where the frame lies) stretches what
// the frame selects from the frame's near edge; without one, everything past the middle of the
// parameter moves toward the dragged end.
std::vector<BlockStretch> dynamic_stretches(const cad::entities::Insert& insert);
// The move records of a reference's moved Move actions (offset times the action's multiplier).
std::vector<BlockOffset> dynamic_offsets(const cad::entities::Insert& insert);
// `p` of entity `entity` through the stretch records in order (each tests the point as the
// previous ones left it).
kit::Vec2 apply_dynamic_stretch(const std::vector<BlockStretch>& records, kit::Vec2 p, std::uint64_t entity,
                                bool grip = false, std::uint64_t grip_id = 0);

// The fields of a block reference this tessellation reads.
struct BlockReference {
  std::string block;
  kit::Vec2 insertion;
  double x_scale = 1.0, y_scale = 1.0;
  double rotation_deg = 0.0;
  std::optional<std::string> visibility_state{};  // dynamic blocks: the state to show
  std::vector<BlockRotation> rotations{};        // dynamic blocks: in the order they apply
  std::vector<BlockStretch> stretches{};         // dynamic blocks: applied before the rotations
  std::vector<BlockOffset> offsets{};            // dynamic blocks: applied after the rotations
};

// The reference a drawing's block reference draws through: placement, visibility state and (with
// dynamic-block data) its rotation records.
BlockReference block_reference_of(const cad::entities::Insert& insert);

// Block point to world: the dynamic stretches, rotations and offsets that select the current
// entity, then insertion + R(rotation) S (p - base).
struct BlockTransform {
  kit::Vec2 base;
  double sx = 1.0, sy = 1.0, cos_r = 1.0, sin_r = 0.0;
  kit::Vec2 insertion;
  std::vector<BlockRotation> rotations;
  std::vector<BlockStretch> stretches;
  std::vector<BlockOffset> offsets;
  std::uint64_t entity = 0;  // index in the block of the entity being drawn
  static BlockTransform of(const BlockReference& ref, const core::document::BlockDefinition& def);
  kit::Vec2 apply(kit::Vec2 p) const { return apply_at(p, false, 0); }
  // A polyline vertex or hatch loop point: stretch records naming vertices or points test it.
  kit::Vec2 apply_vertex(kit::Vec2 p, std::uint64_t vertex) const { return apply_at(p, true, vertex); }
  kit::Vec2 apply_at(kit::Vec2 p, bool has_vertex, std::uint64_t vertex) const;
};

// Indices of the block's entities to draw for a visibility state: those shown by the definition
// and, when the state names one of the block's states, listed in it.
std::vector<std::size_t> visible_entity_indices(const core::document::BlockDefinition& def,
                                                const std::optional<std::string>& state);

// Lineweight (hundredths of a millimetre) to the lines of that weight, in key order.
using LineweightGroups = std::map<std::int16_t, std::vector<WorldLineVertex>>;

// The colour moved toward the background by the xref fade percentage (at most 90 %); alpha kept.
PackedColor fade_toward_background(PackedColor color, PackedColor background, std::uint8_t fade_percent);

struct BlockColorContext {
  bool xref = false;
  PackedColor background = 0;
  PackedColor inherited = 0;
  std::uint8_t fade_percent = 50;
  const core::document::Document* doc = nullptr;
};
PackedColor resolve_block_entity_color(const BlockColorContext& ctx, std::uint16_t aci,
                                       std::optional<std::uint32_t> true_color, std::string_view layer);
// The colour of a block entity that carries full entity properties: ByBlock and index 0 take the
// inherited colour, ByLayer follows the layer rule above.
PackedColor resolve_properties_color(const BlockColorContext& ctx, const cad::entities::EntityProperties& props);
// The pattern a block line, circle or arc is drawn with; `polyline_rule` skips the lookup of a
// linetype named like the layer.
cad::entities::LinePattern resolve_block_linetype(const core::document::Document& doc, std::string_view linetype,
                                                  std::string_view layer, bool polyline_rule = false);

void tessellate_block_insert(const BlockReference& ref, const core::document::BlockDefinition& def,
                             PackedColor inherited, std::vector<WorldLineVertex>& lines, LineweightGroups& groups,
                             std::vector<FillPiece>& fills, const core::document::Document& doc, std::uint32_t depth,
                             PackedColor background);
// The same with every lineweight group appended to `lines`.
void tessellate_block_insert_flat(const BlockReference& ref, const core::document::BlockDefinition& def,
                                  PackedColor inherited, std::vector<WorldLineVertex>& lines,
                                  std::vector<FillPiece>& fills, const core::document::Document& doc,
                                  std::uint32_t depth, PackedColor background);

}  // namespace orvo::ui::viewport::mesh
