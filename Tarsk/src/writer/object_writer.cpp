#include <tarsk/writer/object_writer.hpp>

#include <tarsk/reader/pair.hpp>

#include <kit/overloaded.hpp>
#include <kit/text/ascii.hpp>

#include <algorithm>
#include <optional>
#include <vector>

namespace tarsk::writer::detail {

namespace {

void head(PairOutput& out, std::string_view type, Handle handle, Handle owner, bool handle_always) {
  out.string(0, type);
  if (handle_always) {
    out.handle(5, handle);
  } else {
    out.handle_nonzero(5, handle);
  }
  out.handle_nonzero(330, owner);
}

void raw_pairs(PairOutput& out, const std::vector<RawPair>& pairs) {
  for (const RawPair& p : pairs) out.raw(p.code, p.value);
}

void write_imagedef(PairOutput& out, const DxfObject& o, const DxfObject::ImageDef& d) {
  out.string(0, "IMAGEDEF");
  out.handle(5, o.handle);
  out.handle(330, o.owner_handle);
  out.string(100, "AcDbRasterImageDef");
  out.integer(90, d.class_version);
  out.string(1, d.file_name);
  out.point2(10, d.image_size_u, d.image_size_v);
  out.point2(11, d.pixel_size_u, d.pixel_size_v);
  out.integer(280, d.is_loaded ? 1 : 0);
  out.integer(281, d.resolution_units);
}

void write_group(PairOutput& out, const DxfObject& o, const DxfObject::Group& g) {
  out.string(0, "GROUP");
  out.handle(5, o.handle);
  out.handle(330, o.owner_handle);
  out.string(100, "AcDbGroup");
  out.string(300, g.description);
  out.integer(70, !g.name.empty() && g.name.front() == '*' ? 1 : 0);
  out.integer(71, g.selectable ? 1 : 0);
  for (Handle h : g.entity_handles) out.handle(340, h);
}

void write_mlinestyle(PairOutput& out, const DxfObject& o, const DxfObject::MLineStyle& m) {
  head(out, "MLINESTYLE", o.handle, o.owner_handle, false);
  out.string(100, "AcDbMlineStyle");
  out.string(2, m.name);
  out.integer(70, m.flags);
  out.string(3, m.description);
  out.integer(62, m.fill_color);
  out.real(51, m.start_angle);
  out.real(52, m.end_angle);
  out.integer(71, static_cast<std::int64_t>(m.elements.size()));
  for (const MLineStyleElement& e : m.elements) {
    out.real(49, e.offset);
    out.integer(62, e.color);
    out.string(6, e.linetype);
  }
}

// Each value goes back under the code it is read from, so a style read and written again keeps
// its values where they were.
void write_mleaderstyle(PairOutput& out, const DxfObject& o, const DxfObject::MLeaderStyle& m) {
  head(out, "MLEADERSTYLE", o.handle, o.owner_handle, false);
  out.string(100, "AcDbMLeaderStyle");
  out.integer(179, 2);
  out.integer(170, m.content_type);
  out.integer(171, m.draw_mleader_order);
  out.integer(172, m.draw_leader_order);
  out.integer(90, m.max_leader_points);
  out.real(40, m.first_segment_angle);
  out.real(41, m.second_segment_angle);
  out.integer(173, m.leader_line_type);
  out.integer(91, m.leader_line_color);
  out.integer(92, m.leader_line_weight);
  out.integer(290, m.enable_landing ? 1 : 0);
  out.integer(291, m.enable_dogleg ? 1 : 0);
  out.real(42, m.value_42);
  out.real(43, m.value_43);
  out.string(3, m.name);
  out.real(44, m.value_44);
  out.handle_nonzero(341, m.arrow_head_handle);
  out.integer(174, m.text_left_attachment);
  out.integer(178, m.text_right_attachment);
  out.integer(175, m.text_angle_type);
  out.integer(176, m.text_alignment);
  out.integer(93, m.text_color);
  out.handle_nonzero(342, m.text_style_handle);
  out.real(45, m.value_45);
  out.integer(292, m.enable_frame_text ? 1 : 0);
  out.real(46, m.value_46);
  out.integer(94, m.block_content_color);
  out.real(47, m.value_47);
  out.real(140, m.value_140);
  out.integer(293, m.value_293 ? 1 : 0);
  out.real(141, m.value_141);
  out.real(142, m.scale);
  out.real(143, m.value_143);
  out.integer(95, m.value_95);
  if (!m.default_text.empty()) out.string(304, m.default_text);
  out.handle_nonzero(340, m.leader_linetype_handle);
}

void write_visualstyle(PairOutput& out, const DxfObject& o, const DxfObject::VisualStyle& v) {
  head(out, "VISUALSTYLE", o.handle, o.owner_handle, true);
  out.string(100, "AcDbVisualStyle");
  if (!v.pairs.empty()) return raw_pairs(out, v.pairs);
  out.string(2, v.description);
  out.integer(70, v.style_type);
  out.integer(71, v.face_lighting_model);
  out.integer(72, v.face_lighting_quality);
  out.integer(73, v.face_color_mode);
  out.integer(90, v.face_modifier);
  out.real(40, v.face_opacity);
  out.real(41, v.face_specular);
  out.integer(74, v.edge_style_model);
  out.integer(91, v.edge_style);
  out.real(42, v.edge_crease_angle);
  out.integer(92, v.edge_modifiers);
  out.integer(66, v.edge_color);
  out.real(43, v.edge_opacity);
  out.integer(76, v.edge_width);
  out.integer(171, v.edge_isoline_count);
  out.real(44, v.brightness);
  out.integer(173, v.shadow_type);
  out.integer(291, v.internal_use_only ? 1 : 0);
}

void write_material(PairOutput& out, const DxfObject& o, const DxfObject::Material& m) {
  head(out, "MATERIAL", o.handle, o.owner_handle, true);
  out.string(100, "AcDbMaterial");
  if (!m.pairs.empty()) return raw_pairs(out, m.pairs);
  out.string(1, m.name);
  out.string(2, m.description);
  out.integer(70, m.ambient_color_method);
  out.real(40, m.ambient_color_factor);
  out.integer(90, m.ambient_color_value);
  out.integer(71, m.diffuse_color_method);
  out.real(41, m.diffuse_color_factor);
  out.integer(91, m.diffuse_color_value);
  out.integer(76, m.specular_color_method);
  out.real(45, m.specular_color_factor);
  out.real(44, m.specular_gloss_factor);
  out.integer(92, m.specular_color_value);
  out.real(140, m.opacity);
  out.real(145, m.refraction_index);
  out.integer(93, m.value_93);
  out.integer(290, m.value_290 ? 1 : 0);
}

void write_tablestyle(PairOutput& out, const DxfObject& o, const DxfObject::TableStyle& t) {
  head(out, "TABLESTYLE", o.handle, o.owner_handle, true);
  out.string(100, "AcDbTableStyle");
  if (!t.pairs.empty()) return raw_pairs(out, t.pairs);
  out.string(3, t.description);
  out.integer(70, t.flow_direction);
  out.integer(71, t.flags);
  out.real(40, t.horizontal_margin);
  out.real(41, t.vertical_margin);
}

void write_sunstudy(PairOutput& out, const DxfObject& o, const DxfObject::SunStudy& d) {
  head(out, "SUNSTUDY", o.handle, o.owner_handle, true);
  out.string(100, "AcDbSunStudy");
  if (!d.pairs.empty()) return raw_pairs(out, d.pairs);
  out.integer(90, d.julian_day);
  out.string(1, d.name);
  out.string(2, d.description);
  out.integer(70, d.output_type);
  out.string(3, d.sheet_set_name);
  out.integer(290, d.flag_290 ? 1 : 0);
  out.string(4, d.sheet_subset_name);
  out.integer(291, d.flag_291 ? 1 : 0);
  out.integer(292, d.flag_292 ? 1 : 0);
  out.integer(73, d.value_73);
  out.handle_nonzero(341, d.view_handle);
  out.handle_nonzero(342, d.visual_style_handle);
  out.integer(74, d.shade_plot_type);
  out.integer(75, d.viewports_per_page);
  out.integer(76, d.viewport_rows);
  out.integer(77, d.viewport_columns);
  out.real(40, d.spacing);
  out.integer(293, d.flag_293 ? 1 : 0);
  out.integer(294, d.flag_294 ? 1 : 0);
  out.handle_nonzero(343, d.text_style_handle);
}

void write_dimassoc(PairOutput& out, const DxfObject& o, const DxfObject::DimAssoc& d) {
  head(out, "DIMASSOC", o.handle, o.owner_handle, true);
  out.string(100, "AcDbDimAssoc");
  if (!d.pairs.empty()) return raw_pairs(out, d.pairs);
  out.handle_nonzero(330, d.dimension_handle);
  out.integer(90, d.associativity);
  out.integer(70, d.trans_space ? 1 : 0);
  out.integer(71, d.rotated_dimension_type);
}

void write_field(PairOutput& out, const DxfObject& o, const DxfObject::Field& f) {
  head(out, "FIELD", o.handle, o.owner_handle, true);
  out.string(100, "AcDbField");
  if (!f.pairs.empty()) return raw_pairs(out, f.pairs);
  out.string(1, f.evaluator_id);
  out.string(2, f.field_code);
}

void write_named_pairs(PairOutput& out, const DxfObject& o, std::string_view type, std::string_view subclass,
                       const std::vector<RawPair>& pairs, const std::string& name) {
  head(out, type, o.handle, o.owner_handle, true);
  if (!pairs.empty()) return raw_pairs(out, pairs);
  out.string(100, subclass);
  if (!name.empty()) out.string(1, name);
}

}  // namespace

ObjectPruning plan_object_pruning(const ObjectTable& objects, DxfVersion source, DxfVersion target) {
  ObjectPruning plan;
  plan.strip_values = target <= DxfVersion::R2004;
  std::vector<std::string_view> kinds;
  if (source < DxfVersion::R2004 && target >= DxfVersion::R2004) kinds.push_back("ACDBDATATABLE");
  if (target < DxfVersion::R2004 && source >= DxfVersion::R2004) kinds.push_back("DATATABLE");
  const bool visual_styles = source < DxfVersion::R2013 && target >= DxfVersion::R2013;
  if (visual_styles) kinds.push_back("VISUALSTYLE");
  if (kinds.empty()) return plan;

  // Only objects read with their pairs are pruned: one made here is meant for this write.
  std::unordered_map<Handle, std::vector<Handle>, kit::Hash> owned;
  std::vector<Handle> stack;
  for (const DxfObject& o : objects.items) {
    if (o.raw_pairs.empty()) continue;
    if (o.owner_handle != 0 && o.handle != 0) owned[o.owner_handle].push_back(o.handle);
    if (o.handle != 0 && std::find(kinds.begin(), kinds.end(), o.object_type) != kinds.end()) stack.push_back(o.handle);
  }
  if (visual_styles) {
    // The dictionary of the visual styles goes as well, its entry in the root with it, and so
    // does everything it owns: left behind, those objects would name an owner the file lacks.
    for (const DxfObject& o : objects.items) {
      const std::vector<RawPair>& pairs = o.raw_pairs;
      for (std::size_t i = 0; i + 1 < pairs.size(); ++i) {
        if (pairs[i].code == 3 && trim_ws(pairs[i].value) == "ACAD_VISUALSTYLE" && pairs[i + 1].code == 350) {
          if (const auto h = parse_handle_hex(trim_ws(pairs[i + 1].value))) stack.push_back(*h);
        }
      }
    }
  }
  while (!stack.empty()) {
    const Handle h = stack.back();
    stack.pop_back();
    if (!plan.removed.insert(h).second) continue;
    if (const auto it = owned.find(h); it != owned.end()) stack.insert(stack.end(), it->second.begin(), it->second.end());
  }
  return plan;
}

void write_object_pairs(PairOutput& out, const DxfObject& o, const ObjectPruning& pruning,
                        std::optional<Handle> owner) {
  out.string(0, o.object_type);
  if (pruning.removed.empty() && !pruning.strip_values && !owner) return raw_pairs(out, o.raw_pairs);
  std::vector<const RawPair*> kept;
  kept.reserve(o.raw_pairs.size());
  std::optional<std::size_t> group_start;   // position in `kept` of an open 102 group's marker
  for (const RawPair& p : o.raw_pairs) {
    const std::string_view value = trim_ws(p.value);
    if (p.code == 102) {
      // A group whose every pointer went goes whole (an empty extension dictionary group is
      // malformed).
      if (!value.empty() && value.front() == '{') {
        group_start = kept.size();
      } else if (group_start) {
        const bool empty = kept.size() == *group_start + 1;
        group_start.reset();
        if (empty) {
          kept.pop_back();
          continue;
        }
      }
    }
    const bool group_pointer = p.code == 330 && group_start.has_value();
    if ((p.code == 340 || p.code == 350 || p.code == 360 || group_pointer) && !pruning.removed.empty()) {
      const auto h = parse_handle_hex(value);
      if (h && pruning.removed.contains(*h)) {
        if (!kept.empty() && kept.back()->code == 3) kept.pop_back();   // the entry's name
        continue;
      }
    }
    if (pruning.strip_values) {
      if (p.code == 93 && !kept.empty()) {
        const std::string_view last = trim_ws(kept.back()->value);
        if (last == "VALUE" || last == "CELL_VALUE" || last == "DATAMAP_VALUE") continue;
      }
      const std::size_t n = kept.size();
      if (p.code == 304 && value == "ACVALUE_END" && n >= 3 && kept[n - 1]->code == 302 && kept[n - 2]->code == 300 &&
          kept[n - 3]->code == 94) {
        kept.resize(n - 3);
        continue;
      }
    }
    kept.push_back(&p);
  }
  // A new owner takes the place of the first owner pointer outside the groups.
  bool inside = false;
  for (const RawPair* p : kept) {
    if (p->code == 102) inside = !trim_ws(p->value).empty() && trim_ws(p->value).front() == '{';
    if (owner && p->code == 330 && !inside) {
      out.handle(330, *owner);
      owner.reset();
      continue;
    }
    out.raw(p->code, p->value);
  }
}

void write_dictionary_object(PairOutput& out, const DxfObject& o, const DxfObject::Dictionary& d) {
  head(out, "DICTIONARY", o.handle, o.owner_handle, false);
  out.string(100, "AcDbDictionary");
  out.integer(280, d.hard_owner ? 1 : 0);
  out.integer(281, d.cloning);
  for (const DictionaryEntry& e : d.entries) {
    out.string(3, e.name);
    out.handle(d.hard_owner ? 360 : 350, e.handle);
  }
}

void write_layout_object(PairOutput& out, Handle handle, Handle owner, const DxfObject::Layout& l, Handle record) {
  out.string(0, "LAYOUT");
  out.handle(5, handle);
  out.handle(330, owner);
  out.string(100, "AcDbPlotSettings");
  out.string(1, "");
  out.string(2, l.plot_config_file.empty() ? std::string_view("none_device") : std::string_view(l.plot_config_file));
  out.string(4, "");
  out.string(6, "");
  out.real(40, l.margin_left);
  out.real(41, l.margin_bottom);
  out.real(42, l.margin_right);
  out.real(43, l.margin_top);
  out.real(44, l.paper_width);
  out.real(45, l.paper_height);
  for (std::int32_t code : {46, 47, 48, 49}) out.real(code, 0.0);
  out.real(140, 0.0);
  out.real(141, 0.0);
  out.real(142, 1.0);
  out.real(143, 1.0);
  out.integer(70, 688);
  out.integer(72, l.paper_units);
  out.integer(73, l.rotation);
  out.integer(74, l.name.size() == 5 && kit::iequals_ascii(l.name, "Model") ? 0 : 5);
  out.string(7, l.plot_style_sheet);
  out.integer(75, 16);
  out.real(147, 1.0);
  out.real(148, 0.0);
  out.real(149, 0.0);
  out.string(100, "AcDbLayout");
  out.string(1, l.name);
  out.integer(70, 1);
  out.integer(71, l.tab_order);
  out.point2(10, l.limits_min.x, l.limits_min.y);
  out.point2(11, l.limits_max.x, l.limits_max.y);
  out.point(12, l.insertion_base);
  out.point(14, l.extents_min);
  out.point(15, l.extents_max);
  out.real(146, 0.0);
  out.point(13, {});
  out.point(16, {1.0, 0.0, 0.0});
  out.point(17, {0.0, 1.0, 0.0});
  out.integer(76, 0);
  out.handle_nonzero(330, record);
  out.handle_nonzero(331, l.last_viewport_handle);
}

void write_object_record(PairOutput& out, const DxfObject& o, Handle layout_record) {
  std::visit(kit::overloaded{
                 [&](const DxfObject::Dictionary& d) { write_dictionary_object(out, o, d); },
                 [&](const DxfObject::Layout& l) { write_layout_object(out, o.handle, o.owner_handle, l, layout_record); },
                 [&](const DxfObject::ImageDef& d) { write_imagedef(out, o, d); },
                 [&](const DxfObject::XRecord& x) {
                   head(out, "XRECORD", o.handle, o.owner_handle, false);
                   out.string(100, "AcDbXrecord");
                   out.integer(280, x.cloning);
                   raw_pairs(out, x.data);
                 },
                 [&](const DxfObject::Generic& g) {
                   head(out, o.object_type, o.handle, o.owner_handle, false);
                   raw_pairs(out, g.pairs);
                 },
                 [&](const DxfObject::SectionObject& g) {
                   head(out, o.object_type, o.handle, o.owner_handle, false);
                   raw_pairs(out, g.pairs);
                 },
                 [&](const DxfObject::Group& g) { write_group(out, o, g); },
                 [&](const DxfObject::MLineStyle& m) { write_mlinestyle(out, o, m); },
                 [&](const DxfObject::MLeaderStyle& m) { write_mleaderstyle(out, o, m); },
                 [&](const DxfObject::VisualStyle& v) { write_visualstyle(out, o, v); },
                 [&](const DxfObject::Material& m) { write_material(out, o, m); },
                 [&](const DxfObject::DimAssoc& d) { write_dimassoc(out, o, d); },
                 [&](const DxfObject::SunStudy& d) { write_sunstudy(out, o, d); },
                 [&](const DxfObject::Field& f) { write_field(out, o, f); },
                 [&](const DxfObject::TableStyle& t) { write_tablestyle(out, o, t); },
                 [&](const DxfObject::RenderSettings& r) {
                   write_named_pairs(out, o, o.object_type, "AcDbRenderSettings", r.pairs, r.name);
                 },
                 [&](const DxfObject::NavisworksModelDef& n) {
                   write_named_pairs(out, o, "ACDBNAVISWORKSMODELDEF", "AcDbNavisworksModelDef", n.pairs, n.file_path);
                 },
             },
             o.record);
}

}  // namespace tarsk::writer::detail
