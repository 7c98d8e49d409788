#pragma once
// The hovered entity of a pane: the filters that drop it (highlights suppressed, hovering off,
// hatches, external references or locked layers excluded), the screenshot switches that force or
// clear it, and its outline drawn over the list passes in three layered strokes.

#include <orvo/core/document/view_state.hpp>
#include <orvo/core/paint/painter.hpp>

#include <orvo/cad/entities/entity_id.hpp>

#include <optional>

namespace orvo::core::document {
class Document;
}

namespace orvo::ui::viewport::paint {

struct HoverFilter {
  bool suppress_highlights = false;
  bool hover_highlight = true;
  bool exclude_locked = false;
  bool exclude_xrefs = false;
  bool exclude_hatch = false;
};

// The hover that survives the filters. An id missing from the drawing stays hovered.
std::optional<cad::entities::EntityId> filter_hover(std::optional<cad::entities::EntityId> hovered,
                                                    const core::document::Document& doc, const HoverFilter& filter);

// ORVO_SHOT_HOVER = an unsigned decimal id forces that hover; ORVO_SHOT_NO_HOVER (any value)
// clears it and wins over the other.
std::optional<cad::entities::EntityId> shot_hover_override(std::optional<cad::entities::EntityId> hovered);

// The outline of `id` over what the pane shows: nothing when it is selected or not in the drawing.
// Texts are outlined by their box, points by a small cross, everything else along its own strokes.
void draw_hover_highlight(core::paint::Painter& painter, const core::document::Document& doc,
                          cad::entities::EntityId id, const core::document::ViewState& view, core::paint::RectF pane);

}  // namespace orvo::ui::viewport::paint
