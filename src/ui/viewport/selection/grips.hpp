#pragma once
// Grips of the selected entities near the cursor and what each belongs to, the drag items a grip
// drag carries and the commit record handed over when it ends.

#include <orvo/core/document/document.hpp>

#include <kit/vec.hpp>

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

namespace orvo::ui::viewport::selection {

using cad::entities::EntityId;

namespace grip {
struct Arc {
  bool operator==(const Arc&) const = default;
};
struct Polyline {
  std::uint64_t vertex_count = 0;
  bool closed = false;
  bool operator==(const Polyline&) const = default;
};
struct DimensionText {
  std::uint8_t dimension_kind = 0;
  bool operator==(const DimensionText&) const = default;
};
struct DimensionArrow {
  std::uint8_t which = 0;  // 0 first, 1 second
  bool operator==(const DimensionArrow&) const = default;
};
struct Spline {
  bool fit_points = false;  // the spline menu only
  bool operator==(const Spline&) const = default;
};
struct Plain {
  bool operator==(const Plain&) const = default;
};
}  // namespace grip

// What a grip belongs to. Block references (whose dynamic-block grips have their own targets)
// have no entity kind here yet, so their grips are Plain.
using GripTarget =
    std::variant<grip::Arc, grip::Polyline, grip::DimensionText, grip::DimensionArrow, grip::Spline, grip::Plain>;

struct GripRef {
  GripTarget target = grip::Plain{};
  EntityId entity;
  std::uint64_t grip_index = 0;
  kit::Vec2 world;
  std::uint8_t role = 0;  // 1 for a polyline midpoint grip over an arc segment
  std::uint8_t grip_kind = 0;
  bool operator==(const GripRef&) const = default;
};

// What the grip handler edits.
namespace edit {
struct ArcGrip {
  std::uint8_t choice = 0;  // 0 stretch, 1 radius
  bool operator==(const ArcGrip&) const = default;
};
struct PolylineVertex {
  std::uint8_t choice = 0;
  bool operator==(const PolylineVertex&) const = default;
};
struct PolylineSegment {
  std::uint8_t choice = 0;
  bool operator==(const PolylineSegment&) const = default;
};
struct Plain {
  bool operator==(const Plain&) const = default;
};
}  // namespace edit
using GripEdit = std::variant<edit::ArcGrip, edit::PolylineVertex, edit::PolylineSegment, edit::Plain>;

// The grip menus' current entries.
struct GripChoices {
  std::uint8_t arc = 0, vertex = 0, segment = 0;
};

GripEdit grip_edit_from_ref(const GripRef& ref, const GripChoices& choices);

struct GripDragItem {
  GripEdit edit = edit::Plain{};
  GripTarget target = grip::Plain{};
  EntityId entity;
  std::uint64_t grip_index = 0;
  kit::Vec2 position;
  std::uint8_t arc_choice = 0;
  std::uint8_t grip_kind = 0;
};

struct GripCommit {
  GripEdit edit = edit::Plain{};
  GripTarget target = grip::Plain{};
  EntityId entity;
  std::uint64_t grip_index = 0;
  kit::Vec2 to, from;
  std::uint8_t arc_choice = 0;
  std::uint8_t grip_kind = 0;
};

struct GripSearch {
  kit::Vec2 cursor;
  double zoom = 1.0;  // pixels per world unit
  std::uint32_t grip_obj_limit = 100;  // 0: no limit
};

// The selected entities' grip nearest the cursor within 20 px (ties keep the first found).
std::optional<GripRef> find_hover_grip(const core::document::Document& doc, const GripSearch& search);
// Every grip within 2 px of that nearest grip, so grips shared by several entities move together.
std::vector<GripRef> grips_at_cursor(const core::document::Document& doc, const GripSearch& search);
std::vector<GripDragItem> grip_drag_items(const std::vector<GripRef>& refs, const GripChoices& choices);

}  // namespace orvo::ui::viewport::selection
