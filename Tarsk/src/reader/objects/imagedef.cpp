#include <tarsk/reader/objects/records.hpp>

namespace tarsk::detail {

void take_imagedef_pair(DxfObject& o, DxfObject::ImageDef& d, ObjectReadState& s, const DxfPair& p) {
  switch (p.code) {
    case 1: d.file_name = text_of(p); break;
    case 5: handle_into(o.handle, p); break;
    case 330:
      if (owner_pair(s, p)) handle_into(o.owner_handle, p);
      break;
    case 10: d.image_size_u = f64_or(p, 1.0); break;
    case 20: d.image_size_v = f64_or(p, 1.0); break;
    case 11: d.pixel_size_u = f64_or(p, 1.0); break;
    case 21: d.pixel_size_v = f64_or(p, 1.0); break;
    case 90: d.class_version = i32_or(p, 0); break;
    case 280: d.is_loaded = flag_or(p, true); break;
    case 281: d.resolution_units = i16_or(p, 0); break;
    default: break;
  }
}

}  // namespace tarsk::detail
