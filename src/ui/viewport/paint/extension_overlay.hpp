#pragma once
// The Extension object snap on screen: ends of lines, arcs and open polylines are acquired by
// resting on their Endpoint snap (and released by resting again), marked with small pluses, and
// the extension path the snap search is using is drawn dashed.

#include <orvo/ui/viewport/paint/colour_scheme.hpp>

#include <orvo/core/document/document.hpp>
#include <orvo/core/document/view_state.hpp>
#include <orvo/core/paint/painter.hpp>

#include <kit/vec.hpp>

#include <optional>
#include <variant>
#include <vector>

namespace orvo::ui::viewport::paint {

inline constexpr std::size_t kMaxExtensionSources = 4;

struct ExtensionLineSource {
  kit::Vec2 point;
  double angle = 0.0;  // degrees: the way the line goes on beyond that end
  cad::entities::EntityId entity;
  bool operator==(const ExtensionLineSource&) const = default;
};

struct ExtensionArcSource {
  kit::Vec2 centre;
  double radius = 0.0;
  double angle = 0.0;  // radians: the acquired end on the circle
  double sweep = 0.0;  // radians, positive
  bool from_end = false;
  cad::entities::EntityId entity;
  kit::Vec2 point() const;
  bool operator==(const ExtensionArcSource&) const = default;
};

struct ExtensionLinePath {
  kit::Vec2 start, end;
};
struct ExtensionArcPath {
  kit::Vec2 centre;
  double radius = 0.0, start = 0.0, end = 0.0;  // radians
  bool counter_clockwise = true;
};

// The viewport's extension records: acquired sources (read by the snap search), the dwell on an
// Endpoint snap, and the path the snap search reports.
struct ExtensionState {
  std::vector<ExtensionLineSource> lines;
  std::vector<ExtensionArcSource> arcs;
  std::uint32_t dwell_frames = 0;
  std::optional<kit::Vec2> dwell_point;
  std::optional<ExtensionLinePath> line;
  std::optional<ExtensionArcPath> arc;
};

using ExtensionSource = std::variant<std::monostate, ExtensionLineSource, ExtensionArcSource>;

// What the snapped entity would extend as, acquired at `point`; none for other kinds, closed or
// too short polylines, degenerate lines and arcs.
ExtensionSource classify_extension_source(const core::document::Document* doc, cad::entities::EntityId id,
                                          kit::Vec2 point);

struct ExtensionSnap {
  cad::entities::SnapPointKind kind = cad::entities::SnapPointKind::Endpoint;
  kit::Vec2 point;
  cad::entities::EntityId entity;
};

// One paint pass: with the mode off everything is dropped; otherwise the dwell is counted
// (the tenth repetition toggles the source under the snap), then markers and paths are drawn.
void draw_extension_overlay(core::paint::Painter& painter, ExtensionState& state, bool enabled,
                            const std::optional<ExtensionSnap>& snap, const core::document::Document* doc,
                            const core::document::ViewState& view, kit::Vec2f centre, const ColourScheme& scheme);

}  // namespace orvo::ui::viewport::paint
