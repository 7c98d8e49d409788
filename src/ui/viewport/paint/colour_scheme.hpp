#pragma once
// The fixed colours the drawing area paints everything with that is not an entity colour:
// background, grid, crosshair, snap markers, tracking, rubber bands, previews, tooltips, popups
// and grips. Two presets; a pane takes the dark one on a dark background. Colours are in the
// painter's straight-alpha form, so the translucent fills are stored as their plain values.

#include <orvo/core/paint/painter.hpp>

#include <orvo/cad/entities/entity.hpp>

namespace orvo::ui::viewport::paint {

using core::paint::Rgba8;

struct ColourScheme {
  Rgba8 background, strong_text, weak_text, grid_minor, grid_major, crosshair, tooltip_text, secondary_text,
      tooltip_border;
  Rgba8 snap_endpoint, snap_midpoint, snap_center, snap_intersection, snap_quadrant, snap_node, snap_perpendicular,
      snap_tangent, snap_nearest, snap_insertion;
  Rgba8 tracking, polar_ray, tracking_text, rubber_band, input_box_fill, accent, input_box_text;
  Rgba8 grip_drag_line, grip_drag_target_fill, grip_drag_target_outline, grip_drag_origin_outline;
  Rgba8 window_fill, window_stroke, crossing_fill, crossing_stroke, preview, guide, ghost;
  Rgba8 popup_fill, popup_border, menu_selected_fill, menu_hover_fill, menu_text, menu_selected_text;
  Rgba8 point_band;
  // Grips of the selected entities: unselected, under the pointer, being dragged; and their outline.
  Rgba8 grip_cold, grip_hover, grip_hot, grip_outline;

  static ColourScheme dark();
  static ColourScheme light();
  static ColourScheme for_background(bool dark_background) { return dark_background ? dark() : light(); }

  // The marker colour of a snap kind (GeometricCenter as Center, Extension as Nearest).
  Rgba8 snap_colour(cad::entities::SnapPointKind kind) const;
};

}  // namespace orvo::ui::viewport::paint
