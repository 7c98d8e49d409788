#include <orvo/cad/dwg/layouts.hpp>

#include <fmt/format.h>

#include <algorithm>

namespace orvo::cad::dwg {

namespace {

tarsk::Point3D p3(const brenk::reader::Point3& p) { return {p.x, p.y, p.z}; }
tarsk::Point3D p2(const brenk::reader::Point2& p) { return {p.x, p.y, 0.0}; }

}  // namespace

std::uint64_t add_layout_objects(const brenk::DwgDocument& dwg, const kit::HashMap<std::uint64_t, std::string>& block_names,
                                 tarsk::DxfDocument& bridged) {
  // The current layout's block is the one paper-space record the bridge left out; when exactly
  // one layout names such a record, the bridged drawing gets it as "*Paper_Space".
  std::uint64_t current_paper = 0;
  int candidates = 0;
  for (const auto& [handle, l] : dwg.layouts) {
    const std::uint64_t block = l.paper_space_block.value;
    if (block == 0 || block_names.contains(block)) continue;
    const auto record = std::find_if(dwg.block_records.begin(), dwg.block_records.end(),
                                     [&](const auto& r) { return r.first == block; });
    if (record == dwg.block_records.end() || record->second.name != "*Paper_Space") continue;
    current_paper = block;
    ++candidates;
  }
  if (candidates == 1 && bridged.find_block_record("*Paper_Space") == nullptr) {
    tarsk::DxfBlockRecord record;
    record.name = "*Paper_Space";
    record.handle = current_paper;
    bridged.add_block_record(std::move(record));
  } else {
    current_paper = 0;
  }

  std::uint64_t added = 0;
  for (const auto& [handle, l] : dwg.layouts) {
    if (l.layout_name.empty()) continue;
    tarsk::LayoutData d;
    d.name = l.layout_name;
    d.paper_width = l.paper_width;
    d.paper_height = l.paper_height;
    d.margin_left = l.left_margin;
    d.margin_bottom = l.bottom_margin;
    d.margin_right = l.right_margin;
    d.margin_top = l.top_margin;
    d.limits_min = p2(l.limits_min);
    d.limits_max = p2(l.limits_max);
    d.paper_units = l.paper_units;
    d.rotation = l.plot_rotation;
    d.tab_order = l.tab_order;
    d.insertion_base = p3(l.insertion_base);
    d.extents_min = p3(l.extents_min);
    d.extents_max = p3(l.extents_max);
    d.plot_style_sheet = l.current_style_sheet;
    const std::uint64_t block = l.paper_space_block.value;
    if (block != 0 && block == current_paper) d.block_record_handle = block;
    if (const auto name = block_names.find(block); name != block_names.end()) {
      if (auto record = bridged.block_records.find(name->second); record != bridged.block_records.end()) {
        if (record->second.handle == 0) record->second.handle = block;
        if (record->second.handle == block) d.block_record_handle = block;
      }
    }
    d.last_viewport_handle = l.last_active_viewport.value;
    bridged.objects.add(tarsk::DxfObject::layout(handle, 0, std::move(d)));
    ++added;
  }
  return added;
}

}  // namespace orvo::cad::dwg
