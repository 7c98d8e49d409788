#pragma once
// Builds the world mesh of a drawing's current layout from its render cache in one pass: each
// entity is tessellated by the emitter of its kind, stamped with its draw-order depth, turned into
// screen-space strokes when its lineweight is wider than a pixel, and recorded with its ranges;
// the typed draw ranges are assembled at the end. The caller holds the documents read lock for the
// whole build; the pass uses (and restores) the calling thread's tessellation context.

#include <orvo/ui/viewport/mesh/model_emitters.hpp>
#include <orvo/ui/viewport/mesh/world_mesh.hpp>

#include <orvo/core/document/render_cache.hpp>

#include <optional>

namespace orvo::core::document {
class Document;
}

namespace orvo::ui::viewport::mesh {

struct BuildOptions {
  float lineweight_scale = 1.0f;  // multiplies the entries' lineweight pixels
  bool show_lineweights = false;
  std::uint8_t visual_style = 0;  // 0 2D Wireframe .. 9 X-Ray
};

// The mesh origin of a drawing: the centre of its model extents rounded to a multiple of 1024, so
// single-precision offsets stay small for drawings far from the world origin; (0, 0) without
// extents.
kit::Vec2 world_mesh_origin(const core::document::Document& doc);

// The full build: one pass at full detail, plus a coarse tier when ORVO_LOD is "1" and it saves
// at least 15 % of the line vertices.
WorldMesh build_world_mesh(const core::document::Document& doc, const BuildOptions& options);

// One pass; `lod_threshold` 0 means full detail.
WorldMesh build_world_mesh_pass(const core::document::Document& doc, double lod_threshold,
                                const BuildOptions& options);

// The opaque viewport background the build fades external references toward and fills
// wipeouts with: a fixed dark canvas colour, or the interface theme's colour while the viewport
// follows the theme (viewport_background.hpp).
PackedColor viewport_background_color();

// Draw-order depth of an entity: 0.98 - 0.96 x order / max_order.
float draw_order_depth(std::uint64_t order, std::uint64_t max_order);

// Pixel width of a lineweight group (hundredths of a millimetre).
float lineweight_group_pixels(std::uint16_t key);

// Appends `range` to `ranges`, merging it into the last one when both are of a mergeable kind and
// contiguous (lines and strokes by vertex, fills by index byte offset).
void push_merged_range(std::vector<DrawRange>& ranges, DrawRange range);

// One entity's geometry by the emitter of its kind; text kinds add nothing (the screen text pass
// draws them). Dots of dashed linetypes go to the thread's dot list.
void emit_entity_geometry(const core::document::Document& doc, const cad::entities::Entity& e,
                          core::document::RenderKind kind, PackedColor color, EmitTarget target);

// Entities drawn purely as lines for which one entity's line vertices can be rebuilt alone.
std::optional<std::vector<WorldLineVertex>> rebuild_entity_lines(const core::document::Document& doc,
                                                                  const core::document::RenderCacheEntry& entry,
                                                                  std::uint64_t max_draw_order, kit::Vec2 origin);

}  // namespace orvo::ui::viewport::mesh
