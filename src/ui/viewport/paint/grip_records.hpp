#pragma once
// What the grip overlays share with the grip hit test and grip editing: the grip under the
// pointer (or whose popup is open), the grips being dragged, the remembered menu defaults, and the
// one-shot requests a frame's painting hands back to the viewport frame.

#include <orvo/cad/entities/entity.hpp>

#include <kit/vec.hpp>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace orvo::ui::viewport::paint {

namespace grip_hover {
struct Plain {
  bool operator==(const Plain&) const = default;
};
struct PolylineGrip {
  std::uint64_t vertex_count = 0;
  std::uint8_t flags = 0;  // carried unchanged into the drag item
  bool operator==(const PolylineGrip&) const = default;
};
struct VisibilityGrip {
  std::vector<std::string> states;
  std::optional<std::string> current;
  bool operator==(const VisibilityGrip&) const = default;
};
struct LookupGrip {
  std::optional<std::uint64_t> current;
  std::vector<std::string> labels;
  bool operator==(const LookupGrip&) const = default;
};
struct ParameterGrip {
  std::string name;
  bool drives_array = false;
  bool operator==(const ParameterGrip&) const = default;
};
struct LabelledGrip {
  std::string label;
  bool operator==(const LabelledGrip&) const = default;
};
struct FlipGrip {
  bool operator==(const FlipGrip&) const = default;
};
struct RotationGrip {
  bool operator==(const RotationGrip&) const = default;
};
struct MoveGrip {
  bool operator==(const MoveGrip&) const = default;
};
struct SplineGrip {
  bool control_vertices = false;  // the spline shows its control vertices, not its fit points
  bool operator==(const SplineGrip&) const = default;
};
struct DimensionTextGrip {
  bool operator==(const DimensionTextGrip&) const = default;
};
struct DimensionLineGrip {
  std::uint8_t arrow_side = 0;
  bool operator==(const DimensionLineGrip&) const = default;
};
struct PlainSecondary {
  bool operator==(const PlainSecondary&) const = default;
};
}  // namespace grip_hover

using GripHoverKind =
    std::variant<grip_hover::Plain, grip_hover::PolylineGrip, grip_hover::VisibilityGrip, grip_hover::LookupGrip,
                 grip_hover::ParameterGrip, grip_hover::LabelledGrip, grip_hover::FlipGrip, grip_hover::RotationGrip,
                 grip_hover::MoveGrip, grip_hover::SplineGrip, grip_hover::DimensionTextGrip,
                 grip_hover::DimensionLineGrip, grip_hover::PlainSecondary>;

struct GripHover {
  GripHoverKind kind = grip_hover::Plain{};
  std::chrono::steady_clock::time_point since{};
  cad::entities::EntityId entity;
  std::uint64_t grip_index = 0;
  kit::Vec2f screen;
  kit::Vec2 world;
  bool popup_open = false;
  bool arc_segment = false;       // polyline segment grip over an arc
  bool skip_first_click = false;  // the click that opened the popup reaches it too
  bool keep_flag = false;
  std::uint8_t snap_kind = 0;     // numbered as SnapPointKind
  bool operator==(const GripHover&) const = default;
};

struct GripEditMode {
  enum class Kind : std::uint8_t { Plain, ArcMidpoint, PolylineVertex, PolylineSegment, DimensionTextOnly, DimensionTextWithLine };
  Kind kind = Kind::Plain;
  std::uint8_t choice = 0;  // ArcMidpoint: 0 stretch, 1 radius; polyline: 0 stretch, 1 add vertex
  bool operator==(const GripEditMode&) const = default;
};

struct GripDragItem {
  GripEditMode mode;
  GripHoverKind hover_kind = grip_hover::Plain{};
  cad::entities::EntityId entity;
  std::uint64_t grip_index = 0;
  bool flag_a = false, flag_b = false;
  bool operator==(const GripDragItem&) const = default;
};

struct GripDrag {
  std::optional<std::vector<GripDragItem>> items;  // none: no drag
  kit::Vec2 start, current;
  bool started_flag = false, moved_flag = false;
  bool operator==(const GripDrag&) const = default;
};

// The grip records a pane's viewport keeps across frames, with the menus' remembered defaults.
struct GripRecords {
  std::optional<GripHover> hover;
  GripDrag drag;
  std::uint8_t arc_grip_choice = 0;      // 0 stretch, 1 radius
  std::uint8_t vertex_grip_choice = 0;   // 0 stretch, 1 add vertex, 2 remove
  std::uint8_t segment_grip_choice = 0;  // 0 stretch, 1 add vertex, 2 to arc, 3 to line
};

// One-shot requests of a frame's painting, carried out (and cleared) by the viewport frame.
struct ViewportFrameRequests {
  std::optional<std::pair<cad::entities::EntityId, std::uint64_t>> remove_vertex;
  std::optional<cad::entities::EntityId> reset_dimension_text;
  std::optional<std::pair<cad::entities::EntityId, bool>> spline_display;  // control vertices
  std::optional<std::pair<cad::entities::EntityId, std::uint8_t>> flip_arrow;
  std::optional<std::pair<cad::entities::EntityId, std::uint8_t>> dimension_chain;  // 0 continue, 1 baseline
  std::optional<std::pair<cad::entities::EntityId, std::string>> visibility_selection;
  std::optional<std::pair<cad::entities::EntityId, std::uint64_t>> lookup_selection;
  std::optional<GripDrag> grip_drag_snapshot;
  bool click_consumed = false;
};

}  // namespace orvo::ui::viewport::paint
