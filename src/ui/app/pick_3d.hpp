#pragma once
// Picking in 3D views: world points projected to the screen under the current view, and the pick
// of the kinds that exist only in 3D (meshes, 3D faces, ACIS bodies) by the pixel distance from
// the pointer to their projected edges.

#include <orvo/core/document/document.hpp>
#include <orvo/core/document/view_state.hpp>

#include <kit/vec.hpp>

#include <optional>

namespace orvo::ui::app {

// Screen position (pixels, y down) of a world point for a drawing area whose view centre sits at
// `screen_centre`; plan views ignore z.
kit::Vec2f world_to_screen_3d(const core::document::ViewState& view, kit::Vec3 p, kit::Vec2f screen_centre);

// The 3D-only entity with an edge nearest to `pointer`, within `tolerance` pixels; of equal
// distances the later in id order wins. None without a known view centre.
std::optional<cad::entities::EntityId> pick_entity_3d(const core::document::ViewState& view,
                                                      const core::document::Document& doc, kit::Vec2f pointer,
                                                      std::optional<kit::Vec2f> screen_centre, float tolerance);

}  // namespace orvo::ui::app
