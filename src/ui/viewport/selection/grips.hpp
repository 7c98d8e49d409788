#pragma once
// Grips of the selected entities near the cursor and what each belongs to, the drag items a grip
// drag carries and the commit record handed over when it ends.

#include <orvo/core/document/document.hpp>

#include <kit/vec.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace orvo::cad::entities {
class Insert;
}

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
// The grips of dynamic block references.
struct VisibilityStates {
  std::vector<std::string> names;
  std::optional<std::string> current;
  bool operator==(const VisibilityStates&) const = default;
};
struct LookupStates {
  std::vector<std::string> names;
  std::uint64_t value = 0, flags = 0;  // passed through to the lookup menu unchanged
  bool operator==(const LookupStates&) const = default;
};
struct LinearParameter {
  std::string name;
  std::vector<double> values;  // the parameter's value set; empty: free
  double direction = 0.0;      // radians
  double cell_spacing = 1.0;
  double min = 100.0, max = 400.0;
  double base_distance = 1.0;
  std::uint64_t index = 0;            // within the reference's linear grips
  std::uint64_t parameter_index = 0;  // within its linear parameters
  bool is_array = false;
  bool operator==(const LinearParameter&) const = default;
};
struct XyParameter {
  std::string name;
  double x = 1e-6, y = 1e-6;
  bool operator==(const XyParameter&) const = default;
};
struct FlipParameter {
  bool operator==(const FlipParameter&) const = default;
};
struct RotationParameter {
  kit::Vec2 point;
  double angle = 0.0;  // radians
  std::uint64_t index = 0;
  std::uint64_t value = 0;
  bool operator==(const RotationParameter&) const = default;
};
struct ValueEntry {
  std::uint64_t value = 0;
  bool operator==(const ValueEntry&) const = default;
};
}  // namespace grip

// What a grip belongs to.
using GripTarget =
    std::variant<grip::Arc, grip::Polyline, grip::DimensionText, grip::DimensionArrow, grip::Spline, grip::Plain,
                 grip::VisibilityStates, grip::LookupStates, grip::LinearParameter, grip::XyParameter,
                 grip::FlipParameter, grip::RotationParameter, grip::ValueEntry>;

// Whether a grip acts on a click instead of being dragged: the flip grip, and visibility and
// lookup grips with states to choose from.
bool grip_acts_on_click(const GripTarget& target);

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

// What grip `grip_index` of kind byte `grip_kind` of a block reference belongs to; Plain when
// the reference lacks the data the kind needs.
GripTarget dynamic_block_grip_target(const cad::entities::Insert& insert, std::uint8_t grip_kind,
                                     std::uint64_t grip_index);

// The selected entities' grip nearest the cursor within 20 px (ties keep the first found).
std::optional<GripRef> find_hover_grip(const core::document::Document& doc, const GripSearch& search);
// Every grip within 2 px of that nearest grip, so grips shared by several entities move together.
std::vector<GripRef> grips_at_cursor(const core::document::Document& doc, const GripSearch& search);
std::vector<GripDragItem> grip_drag_items(const std::vector<GripRef>& refs, const GripChoices& choices);

}  // namespace orvo::ui::viewport::selection
