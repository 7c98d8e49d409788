#pragma once
// World points on the plane z = 0 to pane points, as every overlay converts them: inputs in
// single precision, arithmetic in double, the view's twist applied in plan and 3D views alike.
// Also the bulge-arc geometry the previews and overlays share.

#include <orvo/core/document/view_state.hpp>
#include <orvo/core/paint/painter.hpp>

#include <kit/function_ref.hpp>
#include <kit/vec.hpp>

#include <optional>
#include <vector>

namespace orvo::ui::viewport::paint {

// Looking straight down the world Z axis (exact angles, no tolerance).
bool is_plan_view(const core::document::ViewState& view);
// The screen vector (y down, unit zoom) of world axis 0, 1 or 2 through the camera's right and up
// vectors turned by the twist; its length shrinks as the axis turns toward the viewer.
kit::Vec2f projected_axis(const core::document::ViewState& view, int axis);

// Screen y grows downward; `origin` is the pane centre in points.
kit::Vec2f world_to_screen_f32(const core::document::ViewState& view, float x, float y, kit::Vec2f origin);
// The same for a double-precision point, narrowed first.
kit::Vec2f project_narrowed(const core::document::ViewState& view, kit::Vec2 world, kit::Vec2f origin);

// The arc of a polyline segment with bulge b = tan(included angle / 4); none for a straight
// segment (|b| or the chord below 1e-10).
struct BulgeArc {
  kit::Vec2 centre;
  double radius = 0.0;
  double start = 0.0;  // radians, the angle of the segment's start seen from the centre
  double sweep = 0.0;  // radians, signed: 4 atan(b)
};
std::optional<BulgeArc> bulge_arc(kit::Vec2 p1, kit::Vec2 p2, double bulge);

// n + 1 points from `start` to `end` (radians; the span brought into [-2 pi, 2 pi]); empty for a
// zero span.
std::vector<kit::Vec2> arc_points(kit::Vec2 centre, double radius, double start, double end, std::uint32_t n);

// A bulged segment on screen, as chords of at most 256 per turn and at least 8.
void draw_bulge_segment(core::paint::Painter& painter, kit::FunctionRef<kit::Vec2f(kit::Vec2)> project, kit::Vec2 p1,
                        kit::Vec2 p2, double bulge, core::paint::Stroke stroke);

}  // namespace orvo::ui::viewport::paint
