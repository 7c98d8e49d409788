#pragma once
// The view a drawing opens with and its named tiled-viewport configurations, read from the VPORT
// records of the parsed drawing (in table order). Neither touches the document.

#include <tarsk/sections/tables.hpp>

#include <kit/vec.hpp>

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace orvo::cad::dxf::import {

struct VportView {
  bool non_plan = false;  // the view direction is not the plan direction
  kit::Vec3 view_direction{0, 0, 1};
  kit::Vec2 view_center;
  double view_height = 0.0;
  double view_twist = 0.0;  // degrees
  kit::Vec3 view_target;
  bool center_dropped = false;  // the record's centre was implausibly far and was not used
  bool operator==(const VportView&) const = default;
};

struct ViewportPane {
  kit::Vec2 lower_left, upper_right, view_center;
  double view_height = 0.0;
  bool operator==(const ViewportPane&) const = default;
};
struct ViewportConfiguration {
  std::string name;
  std::vector<ViewportPane> panes;
  bool operator==(const ViewportConfiguration&) const = default;
};

// The *ACTIVE record that shows more than the default view, else any usable *ACTIVE record, else
// any usable record; none without a usable (positive height) record.
std::optional<VportView> select_saved_view(std::span<const tarsk::DxfVPort> vports);
// The records other than *ACTIVE grouped by name (ASCII case ignored), in first-seen order.
std::vector<ViewportConfiguration> collect_viewport_configurations(std::span<const tarsk::DxfVPort> vports);

}  // namespace orvo::cad::dxf::import
