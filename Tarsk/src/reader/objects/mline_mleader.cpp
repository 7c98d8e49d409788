#include <tarsk/reader/objects/records.hpp>

namespace tarsk::detail {

void take_mlinestyle_pair(DxfObject& o, DxfObject::MLineStyle& m, ObjectReadState& s, const DxfPair& p) {
  switch (p.code) {
    case 2: m.name = text_of(p); break;
    case 3: m.description = text_of(p); break;
    case 5: handle_into(o.handle, p); break;
    case 330:
      if (owner_pair(s, p)) handle_into(o.owner_handle, p);
      break;
    case 51: m.start_angle = f64_or(p, 90.0); break;
    case 52: m.end_angle = f64_or(p, 90.0); break;
    case 46: m.value_46 = f64_or(p, 1.0); break;
    case 70: m.flags = i16_or(p, 0); break;
    case 74: m.value_74 = i16_or(p, 0); break;
    case 72: m.value_72 = flag_or(p, false); break;
    case 73: m.value_73 = flag_or(p, false); break;
    case 71:
      // The first non-zero count stays; it only tells element colours from the fill colour.
      if (s.element_count == 0) s.element_count = i16_or(p, 0);
      break;
    case 49:
      if (s.pending_element) m.elements.push_back(std::move(*s.pending_element));
      s.pending_element = MLineStyleElement{"", f64_or(p, 0.0), 0};
      break;
    case 6:
      if (s.pending_element) s.pending_element->linetype = text_of(p);
      break;
    case 62:
      if (s.pending_element && s.element_count >= 1) {
        s.pending_element->color = i16_or(p, 256);
      } else {
        m.fill_color = i16_or(p, 256);
      }
      break;
    default: break;
  }
}

void finish_mlinestyle(DxfObject::MLineStyle& m, ObjectReadState& s) {
  if (s.pending_element) m.elements.push_back(std::move(*s.pending_element));
  s.pending_element.reset();
  if (m.flags != 0 && (m.flags & 2) != 0) m.show_miters = true;
}

void take_mleaderstyle_pair(DxfObject& o, DxfObject::MLeaderStyle& m, ObjectReadState& s, const DxfPair& p) {
  switch (p.code) {
    case 3: m.name = text_of(p); break;
    case 2:
      if (m.name.empty()) m.name = text_of(p);
      break;
    case 304: m.default_text = text_of(p); break;
    case 5: handle_into(o.handle, p); break;
    case 330:
      if (owner_pair(s, p)) handle_into(o.owner_handle, p);
      break;
    case 340: handle_into(m.leader_linetype_handle, p); break;
    case 341: handle_into(m.arrow_head_handle, p); break;
    case 342: handle_into(m.text_style_handle, p); break;
    case 40:
      if (!s.first_40_taken) {
        s.first_40_taken = true;
        m.first_segment_angle = f64_or(p, 0.0);
      } else {
        m.value_143 = f64_or(p, 0.0);
      }
      break;
    case 41: m.second_segment_angle = f64_or(p, 0.0); break;
    case 42: m.value_42 = f64_or(p, 4.0); break;
    case 43: m.value_43 = f64_or(p, 1.0); break;
    case 44: m.value_44 = f64_or(p, 2.0); break;
    case 45: m.value_45 = f64_or(p, 1.0); break;
    case 46: m.value_46 = f64_or(p, 1.0); break;
    case 47: m.value_47 = f64_or(p, 10.0); break;
    case 140: m.value_140 = f64_or(p, 4.0); break;
    case 15:
    case 141: m.value_141 = f64_or(p, 0.0); break;
    case 142: m.scale = f64_or(p, 1.0); break;
    case 143: m.value_143 = f64_or(p, 8.0); break;
    case 90: m.max_leader_points = i32_or(p, 2); break;
    case 91: m.leader_line_color = i32_or(p, -1056964608); break;
    case 92: m.leader_line_weight = i32_or(p, -2); break;
    case 93: m.text_color = i32_or(p, -1056964608); break;
    case 94: m.block_content_color = i32_or(p, -1056964608); break;
    case 95: m.value_95 = i32_or(p, 0); break;
    case 170: m.content_type = i16_or(p, 2); break;
    case 171: m.draw_mleader_order = i16_or(p, 1); break;
    case 172: m.draw_leader_order = i16_or(p, 0); break;
    case 173: m.leader_line_type = i16_or(p, 1); break;
    case 174: m.text_left_attachment = i16_or(p, 1); break;
    case 175: m.text_angle_type = i16_or(p, 1); break;
    case 176: m.text_alignment = i16_or(p, 0); break;
    case 178: m.text_right_attachment = i16_or(p, 1); break;
    case 290: m.enable_landing = flag_or(p, false); break;
    case 291: m.enable_dogleg = flag_or(p, false); break;
    case 292: m.enable_frame_text = flag_or(p, false); break;
    case 293: m.value_293 = flag_or(p, false); break;
    default: break;
  }
}

}  // namespace tarsk::detail
