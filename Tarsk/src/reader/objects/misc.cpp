#include <tarsk/reader/objects/records.hpp>

namespace tarsk::detail {

namespace {

// Head and marker rules of the records below; false when the pair is done with.
bool keeps_pair(DxfObject& o, ObjectReadState& s, const DxfPair& p, bool keep_markers) {
  if (!keep_markers && (p.code == 100 || p.code == 102)) return false;
  return !take_head_pair(o, s, p, true);
}

}  // namespace

void take_group_pair(DxfObject& o, DxfObject::Group& g, ObjectReadState& s, const DxfPair& p) {
  switch (p.code) {
    case 5: handle_into(o.handle, p); break;
    case 330:
      if (owner_pair(s, p)) handle_into(o.owner_handle, p);
      break;
    case 300: g.description = text_of(p); break;
    case 340:
      if (const auto h = parse_handle_hex(p.value_str())) g.entity_handles.push_back(*h);
      break;
    case 71: g.selectable = flag_or(p, true); break;
    default: break;
  }
}

void take_dimassoc_pair(DxfObject& o, DxfObject::DimAssoc& d, ObjectReadState& s, const DxfPair& p) {
  if (p.code == 100 || p.code == 102) return;
  if (p.code == 5 && !s.handle_taken) {
    s.handle_taken = true;
    handle_into(o.handle, p);
    return;
  }
  // The reactor group names the owner first; the dimension follows outside it.
  if (p.code == 330 && o.owner_handle == 0) {
    handle_into(o.owner_handle, p);
    return;
  }
  switch (p.code) {
    case 330:
      if (d.dimension_handle == 0) handle_into(d.dimension_handle, p);
      break;
    case 90: d.associativity = i32_or(p, 0); break;
    case 71: d.rotated_dimension_type = i16_or(p, 0); break;
    case 70: d.trans_space = flag_or(p, false); break;
    default: break;
  }
  d.pairs.push_back(trimmed(p));
}

void take_sunstudy_pair(DxfObject& o, DxfObject::SunStudy& d, ObjectReadState& s, const DxfPair& p) {
  if (!keeps_pair(o, s, p, false)) return;
  switch (p.code) {
    case 1: d.name = text_of(p); break;
    case 2: d.description = text_of(p); break;
    case 3: d.sheet_set_name = text_of(p); break;
    case 4: d.sheet_subset_name = text_of(p); break;
    case 40: d.spacing = f64_or(p, 0.0); break;
    case 341: handle_into(d.view_handle, p); break;
    case 342: handle_into(d.visual_style_handle, p); break;
    case 343: handle_into(d.text_style_handle, p); break;
    case 90:
      if (!s.first_90_taken) d.julian_day = i32_or(p, 0);
      s.first_90_taken = true;
      break;
    case 70: d.output_type = i16_or(p, 0); break;
    case 73: d.value_73 = i16_or(p, 0); break;
    case 74: d.shade_plot_type = i16_or(p, 0); break;
    case 75: d.viewports_per_page = i16_or(p, 0); break;
    case 76: d.viewport_rows = i16_or(p, 0); break;
    case 77: d.viewport_columns = i16_or(p, 0); break;
    case 290: d.flag_290 = flag_or(p, false); break;
    case 291: d.flag_291 = flag_or(p, false); break;
    case 292: d.flag_292 = flag_or(p, false); break;
    case 293: d.flag_293 = flag_or(p, false); break;
    case 294: d.flag_294 = flag_or(p, false); break;
    default: break;
  }
  d.pairs.push_back(trimmed(p));
}

void take_field_pair(DxfObject& o, DxfObject::Field& f, ObjectReadState& s, const DxfPair& p) {
  if (!keeps_pair(o, s, p, false)) return;
  if (p.code == 1) f.evaluator_id = text_of(p);
  if (p.code == 2) f.field_code = text_of(p);
  f.pairs.push_back(trimmed(p));
}

void take_render_settings_pair(DxfObject& o, DxfObject::RenderSettings& r, ObjectReadState& s, const DxfPair& p) {
  if (!keeps_pair(o, s, p, true)) return;
  if (p.code == 1 && r.name.empty()) r.name = text_of(p);
  r.pairs.push_back(trimmed(p));
}

void take_navisworks_pair(DxfObject& o, DxfObject::NavisworksModelDef& n, ObjectReadState& s, const DxfPair& p) {
  if (!keeps_pair(o, s, p, true)) return;
  if (p.code == 1 && n.file_path.empty()) n.file_path = text_of(p);
  n.pairs.push_back(trimmed(p));
}

}  // namespace tarsk::detail
