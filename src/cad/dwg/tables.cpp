#include <orvo/cad/dwg/tables.hpp>

#include <kit/log.hpp>
#include <kit/text/ascii.hpp>

#include <map>
#include <string>

namespace orvo::cad::dwg {

namespace {

constexpr std::string_view kLogTarget = "orvo::cad::dwg::import";
constexpr double kDegreesPerRadian = 57.29577951308232;

kit::Vec3 vec(const brenk::reader::Point3& p) { return {p.x, p.y, p.z}; }

}  // namespace

std::size_t import_ucs_definitions(const brenk::DwgDocument& dwg, core::document::Document& doc) {
  std::size_t count = 0;
  for (const auto& [handle, record] : dwg.ucs_records) {
    if (record.name.empty()) continue;
    core::document::UserCoordinateSystem ucs;
    ucs.name = record.name;
    ucs.origin = vec(record.origin);
    ucs.x_axis = vec(record.x_direction);
    ucs.y_axis = vec(record.y_direction);
    ucs.flags = 0;
    doc.ucs.systems[record.name] = std::move(ucs);
    ++count;
  }
  if (count != 0) {
    doc.mark_dirty();
    KIT_LOG_INFO(kLogTarget, "[DWG] {} UCS definitions imported", count);
  }
  return count;
}

std::size_t import_named_views(const brenk::DwgDocument& dwg, core::document::Document& doc) {
  std::size_t count = 0;
  for (const auto& [handle, record] : dwg.views) {
    // A view without a height shows nothing; restoring it would leave the user looking at a point.
    if (record.name.empty() || !(record.height > 0)) continue;
    core::document::SavedView view;
    view.name = record.name;
    view.view_height = record.height;
    view.view_width = record.width;
    view.center = {record.center.x, record.center.y, 0.0};
    view.direction = vec(record.direction);
    view.target = vec(record.target);
    view.lens_length = record.lens_length;
    view.front_clip = record.front_clip;
    view.back_clip = record.back_clip;
    view.twist = record.twist * kDegreesPerRadian;
    view.view_mode = record.view_mode;
    view.render_mode = 0;
    doc.views[record.name] = std::move(view);
    ++count;
  }
  if (count != 0) {
    doc.mark_dirty();
    KIT_LOG_INFO(kLogTarget, "[DWG] {} named views imported", count);
  }
  return count;
}

std::size_t import_mline_styles(const brenk::DwgDocument& dwg, core::document::Document& doc) {
  std::map<std::string, std::string> styles;
  for (const auto& [handle, record] : dwg.mline_styles) {
    if (record.name.empty()) continue;
    styles[kit::ascii_upper(record.name)] = record.description;
  }
  if (styles.empty()) return 0;
  const std::size_t count = styles.size();
  doc.mline_styles = std::move(styles);
  doc.mark_dirty();
  KIT_LOG_INFO(kLogTarget, "[DWG] {} MLINESTYLE definitions imported", count);
  return count;
}

std::size_t import_table_styles(const brenk::DwgDocument& dwg, core::document::Document& doc) {
  std::map<std::string, std::string> styles = doc.table_styles;
  std::size_t count = 0;
  for (const auto& [handle, record] : dwg.table_styles) {
    if (record.name.empty()) continue;
    styles[record.name] = record.description;
    ++count;
  }
  doc.table_styles = std::move(styles);
  return count;
}

}  // namespace orvo::cad::dwg
