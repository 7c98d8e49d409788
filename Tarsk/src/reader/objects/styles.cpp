#include <tarsk/reader/objects/records.hpp>

namespace tarsk::detail {

namespace {

// The head and marker rules these records share; false when the pair is done with.
bool keeps_pair(DxfObject& o, ObjectReadState& s, const DxfPair& p) {
  if (p.code == 100 || p.code == 102) return false;
  return !take_head_pair(o, s, p, true);
}

}  // namespace

void take_visualstyle_pair(DxfObject& o, DxfObject::VisualStyle& v, ObjectReadState& s, const DxfPair& p) {
  if (!keeps_pair(o, s, p)) return;
  switch (p.code) {
    case 2: v.description = text_of(p); break;
    case 40: v.face_opacity = f64_or(p, 0.0); break;
    case 41: v.face_specular = f64_or(p, 0.0); break;
    case 42: v.edge_crease_angle = f64_or(p, 0.0); break;
    case 43: v.edge_opacity = f64_or(p, 0.0); break;
    case 44: v.brightness = f64_or(p, 0.0); break;
    case 90: v.face_modifier = i32_or(p, 0); break;
    case 91: v.edge_style = i32_or(p, 0); break;
    case 92: v.edge_modifiers = i32_or(p, 0); break;
    case 70: v.style_type = i16_or(p, 0); break;
    case 71: v.face_lighting_model = i16_or(p, 0); break;
    case 72: v.face_lighting_quality = i16_or(p, 0); break;
    case 73: v.face_color_mode = i16_or(p, 0); break;
    case 74: v.edge_style_model = i16_or(p, 0); break;
    case 76: v.edge_width = i16_or(p, 0); break;
    case 66: v.edge_color = i16_or(p, 0); break;
    case 171: v.edge_isoline_count = i16_or(p, 0); break;
    case 173: v.shadow_type = i16_or(p, 0); break;
    case 291: v.internal_use_only = flag_or(p, false); break;
    default: break;
  }
  v.pairs.push_back(trimmed(p));
}

void take_material_pair(DxfObject& o, DxfObject::Material& m, ObjectReadState& s, const DxfPair& p) {
  if (!keeps_pair(o, s, p)) return;
  switch (p.code) {
    case 1: m.name = text_of(p); break;
    case 2: m.description = text_of(p); break;
    case 40: m.ambient_color_factor = f64_or(p, 1.0); break;
    case 41: m.diffuse_color_factor = f64_or(p, 1.0); break;
    case 44: m.specular_gloss_factor = f64_or(p, 0.5); break;
    case 45: m.specular_color_factor = f64_or(p, 1.0); break;
    case 140: m.opacity = f64_or(p, 1.0); break;
    case 145: m.refraction_index = f64_or(p, 1.0); break;
    case 90:
      if (!s.first_90_taken) m.ambient_color_value = i32_or(p, 0);
      s.first_90_taken = true;
      break;
    case 91: m.diffuse_color_value = i32_or(p, 0); break;
    case 92: m.specular_color_value = i32_or(p, 0); break;
    case 70: m.ambient_color_method = i16_or(p, 0); break;
    case 71: m.diffuse_color_method = i16_or(p, 0); break;
    case 76: m.specular_color_method = i16_or(p, 0); break;
    case 93: m.value_93 = i16_or(p, 0); break;
    case 290: m.value_290 = flag_or(p, false); break;
    default: break;
  }
  m.pairs.push_back(trimmed(p));
}

void take_tablestyle_pair(DxfObject& o, DxfObject::TableStyle& t, ObjectReadState& s, const DxfPair& p) {
  if (!keeps_pair(o, s, p)) return;
  switch (p.code) {
    case 3: t.description = text_of(p); break;
    case 40: t.horizontal_margin = f64_or(p, 0.06); break;
    case 41: t.vertical_margin = f64_or(p, 0.06); break;
    case 70: t.flow_direction = i16_or(p, 0); break;
    case 71: t.flags = i16_or(p, 0); break;
    default: break;
  }
  t.pairs.push_back(trimmed(p));
}

}  // namespace tarsk::detail
