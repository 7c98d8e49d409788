#include <orvo/ui/viewport/paint/colour_scheme.hpp>

namespace orvo::ui::viewport::paint {

ColourScheme ColourScheme::dark() {
  ColourScheme s;
  s.background = {33, 40, 48, 255};
  s.strong_text = {210, 212, 216, 255};
  s.weak_text = {148, 153, 160, 255};
  s.grid_minor = {24, 24, 30, 255};
  s.grid_major = {27, 27, 34, 255};
  s.crosshair = {255, 255, 255, 255};
  s.tooltip_text = {200, 200, 200, 255};
  s.secondary_text = {180, 180, 180, 255};
  s.tooltip_border = {55, 61, 69, 255};
  s.snap_endpoint = {0, 255, 0, 255};
  s.snap_midpoint = {255, 200, 0, 255};
  s.snap_center = {255, 0, 255, 255};
  s.snap_intersection = {255, 128, 0, 255};
  s.snap_quadrant = {0, 255, 255, 255};
  s.snap_node = {100, 150, 255, 255};
  s.snap_perpendicular = {255, 255, 255, 255};
  s.snap_tangent = {255, 100, 100, 255};
  s.snap_nearest = {255, 255, 100, 255};
  s.snap_insertion = {100, 255, 100, 255};
  s.tracking = {0, 200, 0, 100};
  s.polar_ray = {0, 200, 0, 80};
  s.tracking_text = {0, 200, 0, 255};
  s.rubber_band = {255, 255, 0, 255};
  s.input_box_fill = {40, 40, 50, 220};
  s.accent = {80, 140, 200, 255};
  s.input_box_text = {180, 220, 255, 255};
  s.grip_drag_line = {255, 200, 0, 255};
  s.grip_drag_target_fill = {204, 51, 51, 255};
  s.grip_drag_target_outline = {255, 255, 255, 255};
  s.grip_drag_origin_outline = {255, 200, 0, 128};
  s.window_fill = {0, 0, 100, 30};
  s.window_stroke = {100, 150, 255, 255};
  s.crossing_fill = {0, 100, 0, 30};
  s.crossing_stroke = {0, 200, 0, 255};
  s.preview = {255, 255, 0, 255};
  s.guide = {0, 255, 255, 255};
  s.ghost = {255, 235, 59, 190};
  s.popup_fill = {50, 50, 55, 255};
  s.popup_border = {100, 100, 105, 255};
  s.menu_selected_fill = {70, 100, 140, 255};
  s.menu_hover_fill = {70, 70, 75, 255};
  s.menu_text = {200, 200, 200, 255};
  s.menu_selected_text = {255, 255, 255, 255};
  s.point_band = s.preview;
  s.grip_cold = {0, 80, 255, 255};
  s.grip_hover = {0, 200, 120, 255};
  s.grip_hot = {204, 51, 51, 255};
  s.grip_outline = {255, 255, 255, 255};
  return s;
}

ColourScheme ColourScheme::light() {
  ColourScheme s;
  s.background = {255, 255, 255, 255};
  s.strong_text = {55, 58, 64, 255};
  s.weak_text = {104, 110, 118, 255};
  s.grid_minor = {220, 220, 220, 255};
  s.grid_major = {200, 200, 200, 255};
  s.crosshair = {0, 0, 0, 255};
  s.tooltip_text = {30, 30, 30, 255};
  s.secondary_text = {60, 60, 60, 255};
  s.tooltip_border = {206, 210, 216, 255};
  s.snap_endpoint = {0, 200, 0, 255};
  s.snap_midpoint = {200, 160, 0, 255};
  s.snap_center = {200, 0, 200, 255};
  s.snap_intersection = {220, 100, 0, 255};
  s.snap_quadrant = {0, 180, 180, 255};
  s.snap_node = {60, 100, 220, 255};
  s.snap_perpendicular = {0, 0, 0, 255};
  s.snap_tangent = {200, 60, 60, 255};
  s.snap_nearest = {180, 160, 0, 255};
  s.snap_insertion = {0, 180, 0, 255};
  s.tracking = {0, 160, 0, 120};
  s.polar_ray = {0, 160, 0, 100};
  s.tracking_text = {0, 140, 0, 255};
  s.rubber_band = {0, 100, 200, 255};
  s.input_box_fill = {245, 245, 250, 240};
  s.accent = {60, 120, 200, 255};
  s.input_box_text = {30, 50, 80, 255};
  s.grip_drag_line = {200, 150, 0, 255};
  s.grip_drag_target_fill = {204, 51, 51, 255};
  s.grip_drag_target_outline = {0, 0, 0, 255};
  s.grip_drag_origin_outline = {200, 160, 0, 128};
  s.window_fill = {0, 60, 180, 30};
  s.window_stroke = {0, 80, 200, 255};
  s.crossing_fill = {0, 140, 0, 30};
  s.crossing_stroke = {0, 160, 0, 255};
  s.preview = {0, 100, 200, 255};
  s.guide = {0, 160, 160, 255};
  s.ghost = {0, 100, 200, 190};
  s.popup_fill = {243, 242, 241, 255};
  s.popup_border = {180, 180, 185, 255};
  s.menu_selected_fill = {180, 210, 250, 255};
  s.menu_hover_fill = {230, 235, 245, 255};
  s.menu_text = {40, 40, 40, 255};
  s.menu_selected_text = {0, 0, 0, 255};
  s.point_band = s.preview;
  s.grip_cold = {0, 80, 255, 255};
  s.grip_hover = {0, 160, 90, 255};
  s.grip_hot = {204, 51, 51, 255};
  s.grip_outline = {0, 0, 0, 255};
  return s;
}

Rgba8 ColourScheme::snap_colour(cad::entities::SnapPointKind kind) const {
  using K = cad::entities::SnapPointKind;
  switch (kind) {
    case K::Endpoint: return snap_endpoint;
    case K::Midpoint: return snap_midpoint;
    case K::Center:
    case K::GeometricCenter: return snap_center;
    case K::Quadrant: return snap_quadrant;
    case K::Intersection: return snap_intersection;
    case K::Perpendicular: return snap_perpendicular;
    case K::Tangent: return snap_tangent;
    case K::Nearest:
    case K::Extension: return snap_nearest;
    case K::Node: return snap_node;
    case K::Insertion: return snap_insertion;
  }
  return snap_nearest;
}

}  // namespace orvo::ui::viewport::paint
