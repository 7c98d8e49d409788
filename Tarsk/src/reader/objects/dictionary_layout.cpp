#include <tarsk/reader/objects/records.hpp>

namespace tarsk::detail {

void take_dictionary_pair(DxfObject& o, DxfObject::Dictionary& d, ObjectReadState& s, const DxfPair& p) {
  switch (p.code) {
    case 3: s.pending_name = text_of(p); break;
    case 350:
    case 360:
      // Pointers inside an extension-dictionary group are not entries.
      if (s.in_group) break;
      if (s.pending_name) {
        if (const auto h = parse_handle_hex(p.value_str())) d.entries.push_back({std::move(*s.pending_name), *h});
      }
      s.pending_name.reset();
      break;
    case 5: handle_into(o.handle, p); break;
    case 330:
      if (owner_pair(s, p)) handle_into(o.owner_handle, p);
      break;
    case 280: d.hard_owner = flag_or(p, false); break;
    case 281: d.cloning = static_cast<std::uint8_t>(i16_or(p, 0)); break;
    default: break;
  }
}

void take_layout_pair(DxfObject& o, DxfObject::Layout& l, ObjectReadState& s, const DxfPair& p) {
  switch (p.code) {
    case 1: l.name = text_of(p); break;
    case 2: l.plot_config_file = text_of(p); break;
    case 7: l.plot_style_sheet = text_of(p); break;
    case 5: handle_into(o.handle, p); break;
    case 330:
      if (!owner_pair(s, p)) break;
      handle_into(s.owner_330s == 0 ? o.owner_handle : l.block_record_handle, p);
      ++s.owner_330s;
      break;
    case 340: handle_into(l.block_record_handle, p); break;
    case 331: handle_into(l.last_viewport_handle, p); break;
    case 40: l.margin_left = f64_or(p, 0.0); break;
    case 41: l.margin_bottom = f64_or(p, 0.0); break;
    case 42: l.margin_right = f64_or(p, 0.0); break;
    case 43: l.margin_top = f64_or(p, 0.0); break;
    case 44: l.paper_width = f64_or(p, 0.0); break;
    case 45: l.paper_height = f64_or(p, 0.0); break;
    case 10: l.limits_min.x = f64_or(p, 0.0); break;
    case 20: l.limits_min.y = f64_or(p, 0.0); break;
    case 11: l.limits_max.x = f64_or(p, 0.0); break;
    case 21: l.limits_max.y = f64_or(p, 0.0); break;
    case 12: l.insertion_base.x = f64_or(p, 0.0); break;
    case 22: l.insertion_base.y = f64_or(p, 0.0); break;
    case 32: l.insertion_base.z = f64_or(p, 0.0); break;
    case 14: l.extents_min.x = f64_or(p, 0.0); break;
    case 24: l.extents_min.y = f64_or(p, 0.0); break;
    case 34: l.extents_min.z = f64_or(p, 0.0); break;
    case 15: l.extents_max.x = f64_or(p, 0.0); break;
    case 25: l.extents_max.y = f64_or(p, 0.0); break;
    case 35: l.extents_max.z = f64_or(p, 0.0); break;
    case 71: l.tab_order = i16_or(p, 0); break;
    case 72: l.paper_units = i16_or(p, 1); break;
    case 73: l.rotation = i16_or(p, 0); break;
    default: break;
  }
}

}  // namespace tarsk::detail
