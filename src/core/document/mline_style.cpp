#include <orvo/core/document/mline_style.hpp>

namespace orvo::core::document {

MLineStyle MLineStyle::from_dxf(const tarsk::DxfObject::MLineStyle& record, std::uint64_t handle) {
  MLineStyle style;
  style.name = record.name;
  style.description = record.description;
  for (const tarsk::MLineStyleElement& e : record.elements) style.elements.push_back({e.linetype, e.offset, e.color});
  style.flags = record.flags;
  style.start_angle = record.start_angle;
  style.end_angle = record.end_angle;
  style.value_46 = record.value_46;
  style.fill_color = record.fill_color;
  style.value_74 = record.value_74;
  style.show_miters = record.show_miters;
  style.value_72 = record.value_72;
  style.value_73 = record.value_73;
  style.handle = handle;
  return style;
}

tarsk::DxfObject::MLineStyle MLineStyle::to_dxf() const {
  tarsk::DxfObject::MLineStyle record;
  record.name = name;
  record.description = description;
  for (const MLineStyleElement& e : elements) record.elements.push_back({e.linetype, e.offset, e.color});
  record.flags = flags;
  record.start_angle = start_angle;
  record.end_angle = end_angle;
  record.value_46 = value_46;
  record.fill_color = fill_color;
  record.value_74 = value_74;
  record.show_miters = show_miters;
  record.value_72 = value_72;
  record.value_73 = value_73;
  return record;
}

}  // namespace orvo::core::document
