#pragma once
// Object snap tracking on screen: points are acquired by resting on a snap (and released by
// resting on them again), shown as small plus markers, and the tracking result of the snap
// search is drawn as dashed construction lines across the pane, with a cross where two paths
// meet or a distance and angle tooltip along one path.

#include <orvo/ui/viewport/paint/colour_scheme.hpp>

#include <orvo/core/document/view_state.hpp>
#include <orvo/core/paint/painter.hpp>

#include <kit/vec.hpp>

#include <optional>
#include <variant>
#include <vector>

namespace orvo::ui::viewport::paint {

inline constexpr std::size_t kMaxTrackingPoints = 7;
inline constexpr std::uint32_t kTrackingDwellFrames = 10;

struct TrackingState {
  std::vector<kit::Vec2> points;  // acquired, in acquisition order
  std::uint32_t dwell_frames = 0;
  std::optional<kit::Vec2> dwell_point;
  std::size_t picked = 0;  // the command's collected points when the list was last used
};

// One frame of acquisition. `enabled`: tracking and running snaps are both on; `armed`: points may
// be acquired now (automatic acquisition, or Shift held); `picked`: the points the command has
// collected, a new one ends the use of the acquired points.
void update_tracking(TrackingState& state, bool enabled, std::optional<kit::Vec2> snap, bool armed,
                     std::size_t picked);

struct TrackingSinglePath {
  double angle = 0.0;  // degrees
  kit::Vec2 base, tracked;
};
struct TrackingTwoPaths {
  double angle1 = 0.0, angle2 = 0.0;  // degrees
  kit::Vec2 base1, base2, intersection;
};
using TrackingResult = std::variant<std::monostate, TrackingSinglePath, TrackingTwoPaths>;

struct TrackingOverlay {
  std::vector<kit::Vec2> points;  // acquired
  std::optional<kit::Vec2> snap;  // the snap under the pointer
  TrackingResult result;
  bool show_fullscreen_vector = true;
  bool show_autotrack_tooltip = true;
};

// The dashed line (4 on, 4 off, from where it enters the pane) through `base` at `angle` degrees.
void draw_tracking_line(core::paint::Painter& painter, const core::document::ViewState& view, core::paint::RectF pane,
                        kit::Vec2 base, double angle, core::paint::Stroke stroke);
void draw_tracking_overlay(core::paint::Painter& painter, const TrackingOverlay& overlay,
                           const core::document::ViewState& view, core::paint::RectF pane,
                           std::optional<kit::Vec2f> pointer, const ColourScheme& scheme);

}  // namespace orvo::ui::viewport::paint
