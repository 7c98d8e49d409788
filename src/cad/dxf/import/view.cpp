#include <orvo/cad/dxf/import/view.hpp>

#include <kit/log.hpp>
#include <kit/num_text.hpp>
#include <kit/text/ascii.hpp>

#include <cmath>

namespace orvo::cad::dxf::import {

namespace {

constexpr std::string_view kLogTarget = "orvo::cad::dxf::import::view";
constexpr double kMaxCenter = 1e7;

bool is_active(const tarsk::DxfVPort& v) { return v.name.size() == 7 && kit::iequals_ascii(v.name, "*ACTIVE"); }
bool usable(const tarsk::DxfVPort& v) { return v.view_height > 0.0; }

bool plan_direction(const tarsk::Point3D& d) {
  const double len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  return len <= 1e-12 || d.z / len >= 0.9999999;
}

bool shows_default_view(const tarsk::DxfVPort& v) {
  return std::fabs(v.view_center.x) <= 0.001 && std::fabs(v.view_center.y) <= 0.001 &&
         std::fabs(v.view_height - 200.0) <= 0.001 && std::fabs(v.twist_angle) <= 0.001 &&
         plan_direction(v.view_direction);
}

const tarsk::DxfVPort* choose(std::span<const tarsk::DxfVPort> vports) {
  for (const tarsk::DxfVPort& v : vports) {
    if (is_active(v) && usable(v) && !shows_default_view(v)) {
      KIT_LOG_INFO(kLogTarget, "Using VPORT '{}' for saved view (twist={}°)", v.name, kit::fixed(v.twist_angle, 2));
      return &v;
    }
  }
  for (const tarsk::DxfVPort& v : vports) {
    if (is_active(v) && usable(v)) {
      KIT_LOG_INFO(kLogTarget, "Using VPORT '{}' for saved view (fallback)", v.name);
      return &v;
    }
  }
  for (const tarsk::DxfVPort& v : vports) {
    if (usable(v)) {
      KIT_LOG_INFO(kLogTarget, "Using fallback viewport '{}' for saved view", v.name);
      return &v;
    }
  }
  return nullptr;
}

}  // namespace

std::optional<VportView> select_saved_view(std::span<const tarsk::DxfVPort> vports) {
  KIT_LOG_INFO(kLogTarget, "Found {} VPORT entries in DXF", vports.size());
  for (const tarsk::DxfVPort& v : vports) {
    KIT_LOG_INFO(kLogTarget, "VPORT '{}': center=({}, {}), height={}", v.name, kit::fixed(v.view_center.x, 2),
                 kit::fixed(v.view_center.y, 2), kit::fixed(v.view_height, 2));
  }
  const tarsk::DxfVPort* chosen = choose(vports);
  if (chosen == nullptr) {
    KIT_LOG_WARN(kLogTarget, "No valid VPORT found for saved view");
    return std::nullopt;
  }
  const tarsk::DxfVPort& v = *chosen;
  VportView out;
  const tarsk::Point3D& d = v.view_direction;
  const double len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  out.non_plan = len > 1e-12 && d.z / len < 0.9999999;
  out.view_direction = {d.x, d.y, d.z};
  out.view_twist = v.twist_angle;
  out.view_target = {v.view_target.x, v.view_target.y, v.view_target.z};
  if (std::fabs(v.view_center.x) > kMaxCenter || std::fabs(v.view_center.y) > kMaxCenter) {
    KIT_LOG_WARN(kLogTarget,
                 "VPORT '{}': contaminated center ({}, {}) — dropping center+height, retaining twist {}° only", v.name,
                 kit::fixed(v.view_center.x, 2), kit::fixed(v.view_center.y, 2), kit::fixed(v.twist_angle, 2));
    out.center_dropped = true;
  } else {
    out.view_center = {v.view_center.x, v.view_center.y};
    out.view_height = v.view_height;
  }
  return out;
}

std::vector<ViewportConfiguration> collect_viewport_configurations(std::span<const tarsk::DxfVPort> vports) {
  std::vector<ViewportConfiguration> out;
  for (const tarsk::DxfVPort& v : vports) {
    if (is_active(v)) continue;
    ViewportConfiguration* config = nullptr;
    for (ViewportConfiguration& c : out) {
      if (kit::iequals_ascii(c.name, v.name)) {
        config = &c;
        break;
      }
    }
    if (config == nullptr) config = &out.emplace_back(ViewportConfiguration{v.name, {}});
    config->panes.push_back(ViewportPane{{v.lower_left.x, v.lower_left.y},
                                         {v.upper_right.x, v.upper_right.y},
                                         {v.view_center.x, v.view_center.y},
                                         v.view_height});
  }
  return out;
}

}  // namespace orvo::cad::dxf::import
