#pragma once
// The second drawing tier of a pane: the entities the GPU world mesh leaves to the CPU, laid out
// again every frame through the painter: texts and multileaders, block references (contents and
// attributes), tables and dimensions, and the kinds that draw themselves; then the grips of the
// selection. Entries are culled on their cached box and screen height before the entity is read.

#include <orvo/ui/viewport/paint/overlays.hpp>

#include <orvo/ui/app/renderers/selection_grips.hpp>

#include <orvo/cad/entities/entity_id.hpp>
#include <orvo/core/document/view_state.hpp>
#include <orvo/core/paint/screen_map.hpp>

#include <cstddef>
#include <optional>

namespace orvo::core::document {
class Document;
}

namespace orvo::ui::viewport::paint {

// The grip a drag holds, and the pointer's drawing point it follows.
struct GripBeingDragged {
  cad::entities::EntityId entity;
  std::size_t index = 0;
  kit::Vec2 current;
};

struct ScreenPassInput {
  const core::document::ViewState* view = nullptr;
  core::paint::RectF pane{{0, 0}, {800, 600}};
  bool dark_background = true;
  std::optional<cad::entities::EntityId> hovered;  // outlined before the grips (already filtered)
  float grip_size = 8.0f;
  std::optional<kit::Vec2> hovered_grip;  // world position of the grip under the pointer
  std::optional<GripBeingDragged> dragged_grip;
  std::optional<app::renderers::TableCellSelection> table_cell;  // framed with header strips over the grips
  bool line_work_on_gpu = false;  // block references give only their texts; the selection is drawn over the mesh
  bool selection_on_gpu = false;  // the GPU overlay marks every selected entity's line work
  bool entities = true;           // false: only the grips of the selection
};

// What the pass drew, for the frame's figures.
struct ScreenPassCounts {
  std::size_t texts = 0, blocks = 0, specials = 0, culled = 0;
};

// The mapping entity drawing uses: the pane's view (twist and camera axes) as a matrix.
core::paint::ScreenMap screen_map_of(const core::document::ViewState& view, kit::Vec2f pane_centre);

// Entities drawn in black on a dark background, or in white on a light one, swap to stay visible.
Rgba8 contrast_for_background(Rgba8 colour, bool dark_background);

ScreenPassCounts draw_screen_entities(Painter& painter, const core::document::Document& doc,
                                      const ScreenPassInput& input);

}  // namespace orvo::ui::viewport::paint
