#include <orvo/cad/dwg/views.hpp>

#include <kit/log.hpp>
#include <kit/text/ascii.hpp>

namespace orvo::cad::dwg {

namespace {

constexpr double kDegrees = 57.29577951308232;
constexpr std::string_view kLogTarget = "orvo::cad::dwg::import";

}  // namespace

std::vector<tarsk::DxfVPort> vport_records(const brenk::DwgDocument& dwg) {
  std::vector<tarsk::DxfVPort> out;
  out.reserve(dwg.vports.size());
  for (const auto& [handle, v] : dwg.vports) {
    tarsk::DxfVPort r;
    r.name = v.name;
    r.handle = handle;
    r.lower_left = {v.lower_left.x, v.lower_left.y};
    r.upper_right = {v.upper_right.x, v.upper_right.y};
    r.view_center = {v.view_center.x, v.view_center.y};
    r.grid_spacing = {v.grid_spacing.x, v.grid_spacing.y};
    r.snap_spacing = {v.snap_spacing.x, v.snap_spacing.y};
    r.view_direction = {v.view_direction.x, v.view_direction.y, v.view_direction.z};
    r.view_target = {v.view_target.x, v.view_target.y, v.view_target.z};
    r.view_height = v.view_height;
    // The record holds the view's width in that slot; the DXF form holds width over height.
    r.aspect_ratio = v.view_height > 0 && v.aspect_ratio > 0 ? v.aspect_ratio / v.view_height : 1.0;
    r.lens_length = v.lens_length;
    r.twist_angle = v.view_twist * kDegrees;
    r.grid_on = v.grid_on ? 1 : 0;
    out.push_back(std::move(r));
  }
  return out;
}

void apply_vport_grid(const brenk::DwgDocument& dwg, core::document::Document& doc) {
  if (dwg.vports.empty()) return;
  const brenk::VportRecord* chosen = &dwg.vports.front().second;
  for (const auto& [handle, v] : dwg.vports) {
    if (v.name.size() == 7 && kit::iequals_ascii(v.name, "*ACTIVE")) {
      chosen = &v;
      break;
    }
  }
  core::document::DrawingSettings& s = doc.settings;
  if (chosen->grid_spacing.x > 0) s.gridunit.x = chosen->grid_spacing.x;
  if (chosen->grid_spacing.y > 0) s.gridunit.y = chosen->grid_spacing.y;
  s.gridmode = chosen->grid_on;
  s.grid_on = chosen->grid_on;
  // Stored unsigned; the "unset" value 0xFFFF reads as -1.
  const auto display = static_cast<std::int16_t>(chosen->grid_flags);
  const auto major = static_cast<std::int16_t>(chosen->grid_major);
  if (display >= 0) s.grid_flags = display;
  if (major >= 1) s.grid_major = major;
  KIT_LOG_INFO(kLogTarget, "[DWG] model ızgarası VPORT '{}': GRIDUNIT=({:.4f},{:.4f}) GRIDMODE={} GRIDDISPLAY={} GRIDMAJOR={}",
               chosen->name, s.gridunit.x, s.gridunit.y, s.gridmode, s.grid_flags, s.grid_major);
}

}  // namespace orvo::cad::dwg
