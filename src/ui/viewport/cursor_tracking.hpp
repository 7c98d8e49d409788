#pragma once
// Where the cursor goes when no object snap holds it: onto the continuation of an acquired line
// or arc end (Extension snap), else onto a tracking path through an acquired point, or where two
// such paths cross. Both reach 8 screen pixels.

#include <orvo/ui/viewport/paint/extension_overlay.hpp>
#include <orvo/ui/viewport/paint/tracking_overlay.hpp>

#include <kit/vec.hpp>

#include <optional>
#include <span>
#include <vector>

namespace orvo::ui::viewport {

struct ExtensionSnapHit {
  kit::Vec2 point;
  cad::entities::EntityId entity;
  std::optional<paint::ExtensionLinePath> line;
  std::optional<paint::ExtensionArcPath> arc;
};

// The nearest continuation of the acquired sources within reach of `pointer`; a line wins a tie.
std::optional<ExtensionSnapHit> resolve_extension_snap(const paint::ExtensionState& sources, kit::Vec2 pointer,
                                                       double zoom);

struct TrackingAngles {
  bool polar = false;  // the polar angles; otherwise multiples of 90 degrees
  double increment = 90.0;
  std::vector<double> extra;
};

// Paths from at most seven acquired points toward the pointer (within 10 degrees of a tracking
// angle and 8 pixels of the pointer); two crossing within reach give their intersection.
paint::TrackingResult resolve_tracking(std::span<const kit::Vec2> acquired, kit::Vec2 pointer, double zoom,
                                       const TrackingAngles& angles);

// The point a tracking result puts the cursor on.
std::optional<kit::Vec2> tracked_point(const paint::TrackingResult& result);

}  // namespace orvo::ui::viewport
