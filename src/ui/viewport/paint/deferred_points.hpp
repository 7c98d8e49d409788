#pragma once
// A first point picked with a deferred perpendicular or tangent snap is only known once the
// second point is; until then every frame works it out from the pointer, so the previews start
// where the finished shape will.

#include <orvo/ui/viewport/input/draw_state.hpp>

#include <kit/vec.hpp>

#include <optional>
#include <variant>
#include <vector>

namespace orvo::core::document {
class Document;
}

namespace orvo::ui::viewport::paint {

namespace snap_target {
struct Line {
  kit::Vec2 a, b;  // taken as infinite
};
struct Circle {
  double radius = 0.0;
  kit::Vec2 centre;  // an arc counts as its whole circle
};
}  // namespace snap_target
using SnapTarget = std::variant<snap_target::Line, snap_target::Circle>;

// The foot of the perpendicular from `p` on the target; on a circle the side nearer the pick
// point `m` (the near side on a tie).
kit::Vec2 perpendicular_foot(const SnapTarget& target, kit::Vec2 p, kit::Vec2 m);
// The tangent point from outside point `p` nearer the pick point `m`; none from inside or on it.
std::optional<kit::Vec2> tangent_point(kit::Vec2 centre, double radius, kit::Vec2 p, kit::Vec2 m);

// The point lists the previews see this frame.
struct PreviewPoints {
  std::vector<kit::Vec2> points;
  std::vector<kit::Vec2> line_points;
  std::vector<cad::entities::PolylineVertex> polyline_vertices;
};
// The state's lists, with the deferred first point worked out from `pointer` when exactly one
// point is pending; the state itself is not changed.
PreviewPoints substitute_deferred_first_point(const input::DrawState& state, kit::Vec2 pointer,
                                              const core::document::Document* doc);

}  // namespace orvo::ui::viewport::paint
