#pragma once
// Tangent and perpendicular steps of the drawing input: the one-shot TAN override, the deferred
// tangent (a TAN pick before the line's first point is known), lines tangent to two curves, and
// the deferred running perpendicular and tangent snaps of a line's first point.

#include <orvo/ui/viewport/input/draw_state.hpp>

#include <orvo/core/document/document.hpp>

#include <optional>
#include <utility>

namespace orvo::ui::viewport::input {

struct CircleShape {
  kit::Vec2 centre;
  double radius = 0.0;
};

// The common tangent of two circles nearest the region angles a1, a2: (point on the first,
// point on the second), or none (concentric, or one inside the other).
std::optional<std::pair<kit::Vec2, kit::Vec2>> common_tangent(CircleShape first, CircleShape second, double a1,
                                                              double a2);
// The line-kind, circle or arc entity whose outline passes nearest q within tol (first on ties).
std::optional<EntityId> nearest_curve(const core::document::Document& doc, kit::Vec2 q, double tol);
// The tangent point on the circle seen from `from`, on the side of `reference` (none from inside).
std::optional<kit::Vec2> tangent_point_from_point(CircleShape c, kit::Vec2 from, kit::Vec2 reference);

enum class StepResult : std::uint8_t { Completed, Continue };

// `click` is C of the pipeline; `snapped` the snap's entity, if any.
StepResult tangent_override_step(DrawState& s, kit::Vec2 click, std::optional<EntityId> snapped, kit::Vec2 cursor_raw,
                                 float zoom, ViewportFrameOutput& out, core::document::Document* doc);
StepResult deferred_tangent_step(DrawState& s, kit::Vec2 click, kit::Vec2 cursor_raw, ViewportFrameOutput& out,
                                 core::document::Document* doc);
void capture_deferred_snap(DrawState& s, kit::Vec2 p, float zoom, ViewportFrameOutput& out,
                           const core::document::Document* doc);
void resolve_deferred_snap(DrawState& s, const DrawState::DeferredSnap& armed, ViewportFrameOutput& out,
                           const core::document::Document* doc);
void cancel_tangent_pick(DrawState& s);

}  // namespace orvo::ui::viewport::input
