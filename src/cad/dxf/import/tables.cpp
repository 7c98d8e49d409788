#include <orvo/cad/dxf/import/tables.hpp>

#include <orvo/cad/dxf/import/blocks.hpp>
#include <orvo/cad/dxf/import/properties.hpp>
#include <orvo/cad/hatch/pattern_lines.hpp>
#include <orvo/core/document/dxf_open.hpp>
#include <orvo/core/document/render_cache.hpp>
#include <orvo/cad/entities/viewport.hpp>
#include <orvo/cad/shx_font_cache.hpp>

#include <tarsk/reader/pair.hpp>

#include <kit/log.hpp>
#include <kit/num_text.hpp>
#include <kit/overloaded.hpp>
#include <kit/text/ascii.hpp>
#include <kit/text/utf8.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <numbers>

namespace orvo::cad::dxf::import {

namespace {

constexpr std::string_view kLogTarget = "orvo::cad::dxf::import::tables";
constexpr std::string_view kDimLogTarget = "orvo::cad::dxf::import::dimension_styles";
constexpr std::string_view kImportLogTarget = "orvo::cad::dxf::import";

kit::Vec2 xy(const tarsk::Point3D& p) { return {p.x, p.y}; }
kit::Vec2 xy(const tarsk::Point2& p) { return {p.x, p.y}; }
kit::Vec3 xyz(const tarsk::Point3D& p) { return {p.x, p.y, p.z}; }

std::array<std::uint8_t, 3> layer_rgb(const tarsk::DxfLayer& layer) {
  if (layer.true_color) {
    const auto v = static_cast<std::uint32_t>(*layer.true_color);
    return {static_cast<std::uint8_t>((v >> 16) & 0xFF), static_cast<std::uint8_t>((v >> 8) & 0xFF),
            static_cast<std::uint8_t>(v & 0xFF)};
  }
  return std::visit(kit::overloaded{
                        [](const tarsk::color::Index& i) { return core::document::aci_palette()[i.index]; },
                        [](const tarsk::color::TrueColor& t) { return std::array<std::uint8_t, 3>{t.r, t.g, t.b}; },
                        [](const auto&) { return std::array<std::uint8_t, 3>{255, 255, 255}; },
                    },
                    layer.color);
}

bool is_dictionary_var(const tarsk::DxfObject& o) {
  return o.object_type.size() == 13 && kit::iequals_ascii(o.object_type, "DICTIONARYVAR");
}

}  // namespace

std::int16_t drawing_measurement() { return hatch::last_import_measurement.load(std::memory_order_relaxed); }

std::optional<std::int16_t> pair_value_i16(std::span<const tarsk::RawPair> pairs, std::int32_t code) {
  for (const tarsk::RawPair& p : pairs) {
    if (p.code == code) return kit::parse_int<std::int16_t>(kit::utf8::trim(p.value));
  }
  return std::nullopt;
}

namespace {

// Element flags of a complex linetype (group 74).
constexpr std::int16_t kMarkAbsoluteRotation = 1, kMarkText = 2, kMarkShape = 4, kMarkUpright = 8;

// The shape and text marks of a linetype's elements; their fonts come from the text style records
// the elements name by handle.
core::document::LinetypeMarks linetype_marks(const tarsk::DxfLinetype& lt,
                                             const std::map<tarsk::Handle, const tarsk::DxfTextStyle*>& styles) {
  core::document::LinetypeMarks marks;
  for (std::size_t i = 0; i < lt.elements.size(); ++i) {
    const tarsk::DxfLinetypeElement& el = lt.elements[i];
    const bool text = (el.element_type & kMarkText) != 0, shape = (el.element_type & kMarkShape) != 0;
    if (!text && !shape) continue;
    core::document::LinetypeMark m;
    if (const auto it = styles.find(el.style_handle); it != styles.end()) {
      m.style = it->second->font;
      m.text_style = it->second->name;
    }
    if (text) {
      m.content = el.text;
    } else {
      m.content = static_cast<std::uint16_t>(el.shape_number);
    }
    m.segment = i;
    // A scale of 0 is what files write for "not given".
    m.scale = std::isfinite(el.scale) && el.scale != 0.0 ? el.scale : 1.0;
    // The files hold the rotation in degrees.
    m.rotation = std::isfinite(el.rotation) ? el.rotation * std::numbers::pi / 180.0 : 0.0;
    m.x_offset = std::isfinite(el.x_offset) ? el.x_offset : 0.0;
    m.y_offset = std::isfinite(el.y_offset) ? el.y_offset : 0.0;
    m.absolute_rotation = (el.element_type & kMarkAbsoluteRotation) != 0;
    m.upright = (el.element_type & kMarkUpright) != 0;
    marks.push_back(std::move(m));
  }
  return marks;
}

}  // namespace

void import_linetypes(const tarsk::DxfDocument& source, core::document::Document& doc) {
  doc.linetype_dashes.clear();
  doc.dash_patterns.clear();
  doc.linetype_descriptions.clear();
  doc.linetype_marks.clear();
  std::map<tarsk::Handle, const tarsk::DxfTextStyle*> styles;
  for (const auto& [name, style] : source.text_styles) {
    if (style.handle != 0) styles.emplace(style.handle, &style);
  }
  for (const auto& [name, lt] : source.linetypes) {
    const std::string key = kit::utf8::to_upper(lt.name);
    std::vector<double> dashes;
    for (const tarsk::DxfLinetypeElement& el : lt.elements) dashes.push_back(el.length);
    doc.set_linetype_shapes(key, linetype_marks(lt, styles));
    if (!lt.description.empty()) doc.linetype_descriptions[key] = lt.description;
    if (auto pattern = core::document::DashPattern::from_dashes(dashes)) {
      doc.dash_patterns[key] = std::make_shared<const core::document::DashPattern>(std::move(*pattern));
    }
    if (!dashes.empty()) doc.linetype_dashes[key] = std::move(dashes);
  }
}

void import_layers(const tarsk::DxfDocument& source, core::document::Document& doc) {
  for (const auto& [name, l] : source.layers) {
    core::document::Layer layer;
    layer.name = l.name;
    layer.linetype = l.linetype;
    layer.color = layer_rgb(l);
    // A negative colour number in the file marks a layer that is switched off.
    layer.on = l.on;
    layer.frozen = l.frozen;
    layer.locked = l.locked;
    layer.plottable = l.plottable;
    layer.lineweight = l.lineweight >= 0 ? static_cast<float>(l.lineweight) / 100.0f : -1.0f;
    if (l.transparency) layer.transparency = static_cast<std::uint8_t>(static_cast<std::uint32_t>(*l.transparency) & 0xFF);
    if (core::document::Layer* existing = doc.layers.get_mut(layer.name)) {
      *existing = std::move(layer);
    } else {
      doc.layers.add(std::move(layer));
    }
  }
  if (doc.layers.get(source.header.clayer) != nullptr) doc.layers.current = source.header.clayer;
  doc.layers.rebuild_index();
}

void import_dimension_styles(const tarsk::DxfDocument& source, core::document::Document& doc) {
  for (const auto& [name, s] : source.dim_styles) {
    core::document::DimensionStyle style(s.name);
    style.text.text_height = s.dimtxt;
    style.arrows.arrow_size = s.dimasz;
    style.lines.ext_beyond_dim = s.dimexe;
    style.lines.ext_origin_offset = s.dimexo;
    style.text.text_style = s.text_style;
    style.fit.overall_scale = s.dimscale;
    doc.dimension_styles.styles[s.name] = std::move(style);
  }
  if (!source.header.dimstyle.empty()) (void)doc.dimension_styles.set_current(source.header.dimstyle);
  KIT_LOG_INFO(kDimLogTarget, "Imported {} dimension styles", source.dim_styles.size());
}

void import_header_variables(const tarsk::DxfDocument& source, core::document::Document& doc) {
  const tarsk::DxfHeader& h = source.header;
  core::document::DrawingSettings& s = doc.settings;
  doc.current_linetype = h.celtype;
  s.ltscale = h.ltscale;
  s.textsize = h.textsize;
  s.angbase = h.angbase;
  s.insbase = xy(h.insbase);
  s.limmin = xy(h.limmin);
  s.limmax = xy(h.limmax);
  s.extmin = xy(h.extmin);
  s.extmax = xy(h.extmax);
  s.dimscale = h.dimscale;
  s.sketchinc = h.sketchinc;
  s.pdsize = h.pdsize;
  s.gridunit = xy(h.gridunit);
  s.snapunit = xy(h.snapunit);
  s.celtscale = h.celtscale;
  s.filletrad = h.filletrad;
  s.chamfera = h.chamfera;
  s.chamferb = h.chamferb;
  s.chamferc = h.chamferc;
  s.chamferd = h.chamferd;
  s.elevation = h.elevation;
  s.thickness = h.thickness;
  s.centerexe = h.measurement != 0 ? 3.5 : 0.12;
  s.centerltscale = 1.0;
  s.cetransparency.reset();
  s.unitmode = h.unitmode;
  s.lunits = h.lunits;
  s.luprec = h.luprec;
  s.aunits = h.aunits;
  s.auprec = h.auprec;
  s.insunits = h.insunits;
  s.angdir = h.angdir;
  s.cecolor = static_cast<std::uint16_t>(h.cecolor);
  s.lwdefault = core::document::header_lwdefault(h);
  s.qtextmode = h.qtextmode;
  s.dragmode = h.dragmode;
  s.osmode = static_cast<std::uint16_t>(h.osmode);
  s.blipmode = h.blipmode;
  s.visretain = h.visretain;
  s.pdmode = h.pdmode;
  s.celweight = h.celweight;
  s.tilemode = h.tilemode ? 1 : 0;
  s.measurement = h.measurement;
  s.fillmode = h.fillmode;
  s.mirrtext = h.mirrtext;
  s.lwdisplay = h.lwdisplay;
  s.orthomode = h.orthomode;
  s.regenmode = h.regenmode;
  s.gridmode = h.gridmode;
  s.snapmode = h.snapmode;
  s.psltscale = h.psltscale;
  s.plinegen = h.plinegen;
  s.centermarkexe = true;

  const tarsk::DxfVPort* active = nullptr;
  for (const tarsk::DxfVPort& v : source.vports) {
    if (v.name.size() == 7 && kit::iequals_ascii(v.name, "*ACTIVE")) {
      active = &v;
      break;
    }
  }
  if (active != nullptr) {
    s.grid_on = active->grid_on != 0;
    s.grid_flags = pair_value_i16(active->extra_codes, 60).value_or(-1);
    const auto major = pair_value_i16(active->extra_codes, 61);
    s.grid_major = major && *major > 0 ? *major : std::int16_t{5};
  } else {
    s.grid_on = h.gridmode;
    s.grid_flags = -1;
    s.grid_major = 5;
  }
  hatch::last_import_measurement.store(h.measurement, std::memory_order_relaxed);

  KIT_LOG_DEBUG(kImportLogTarget,
                "Header variables imported: LTSCALE={}, TEXTSIZE={}, FILLMODE={}, DIMSCALE={}, CECOLOR={}, CELTYPE={}",
                kit::disp(s.ltscale), kit::disp(s.textsize), s.fillmode, kit::disp(s.dimscale), s.cecolor,
                doc.current_linetype);
  if (s.extmin.x <= s.extmax.x && s.extmin.y <= s.extmax.y) {
    KIT_LOG_DEBUG(kImportLogTarget, "Drawing extents: ({}, {}) to ({}, {})", kit::fixed(s.extmin.x, 2),
                  kit::fixed(s.extmin.y, 2), kit::fixed(s.extmax.x, 2), kit::fixed(s.extmax.y, 2));
  }
  KIT_LOG_DEBUG(kImportLogTarget, "Drawing limits: ({}, {}) to ({}, {})", kit::fixed(s.limmin.x, 2),
                kit::fixed(s.limmin.y, 2), kit::fixed(s.limmax.x, 2), kit::fixed(s.limmax.y, 2));
}

void import_dictionary_variables(const tarsk::DxfDocument& source, core::document::Document& doc) {
  std::map<std::string, std::string> values;
  const tarsk::ObjectTable& objects = source.objects;
  for (const tarsk::DxfObject& dict : objects.items) {
    const auto* d = dict.as<tarsk::DxfObject::Dictionary>();
    if (d == nullptr) continue;
    for (const tarsk::DictionaryEntry& entry : d->entries) {
      std::string key = kit::utf8::to_upper(entry.name);
      if (key != "CENTEREXE" && key != "CENTERMARKEXE" && key != "CENTERLTSCALE") continue;
      const auto it = objects.index.find(entry.handle);
      if (it == objects.index.end() || it->second >= objects.items.size()) continue;
      const tarsk::DxfObject& target = objects.items[it->second];
      if (!is_dictionary_var(target)) continue;
      for (const tarsk::RawPair& p : target.raw_pairs) {
        if (p.code != 1) continue;
        values[key] = std::string(kit::utf8::trim(p.value));
        break;
      }
    }
  }
  if (values.empty()) return;
  core::document::DrawingSettings& s = doc.settings;
  if (const auto it = values.find("CENTEREXE"); it != values.end()) {
    if (const auto v = kit::parse_f64(it->second); v && std::isfinite(*v) && *v >= 0.0) s.centerexe = *v;
  }
  if (const auto it = values.find("CENTERLTSCALE"); it != values.end()) {
    if (const auto v = kit::parse_f64(it->second); v && std::isfinite(*v) && *v > 1e-9) s.centerltscale = *v;
  }
  if (const auto it = values.find("CENTERMARKEXE"); it != values.end()) s.centermarkexe = it->second != "0";
  KIT_LOG_DEBUG(kImportLogTarget, "[DXF] dictionary vars: CENTEREXE={} CENTERMARKEXE={} CENTERLTSCALE={}",
                kit::disp(s.centerexe), s.centermarkexe, kit::disp(s.centerltscale));
}

void resolve_viewport_frozen_layers(const tarsk::DxfDocument& source, core::document::Document& doc) {
  std::map<std::string, std::string> by_handle;
  for (const auto& [name, layer] : source.layers) {
    if (layer.handle != 0) by_handle.emplace(handle_text(layer.handle), layer.name);
  }
  std::vector<entities::EntityId> viewports;
  for (const auto& [id, e] : doc.entities()) {
    const auto* vp = entities::entity_cast<entities::ViewportEntity>(*e);
    if (vp != nullptr && !vp->frozen_layers.empty()) viewports.push_back(id);
  }
  for (const entities::EntityId id : viewports) {
    auto* vp = entities::entity_cast<entities::ViewportEntity>(*doc.entity_mut(id));
    std::vector<std::string> names;
    for (const std::string& entry : vp->frozen_layers) {
      if (const auto it = by_handle.find(kit::ascii_upper(entry)); it != by_handle.end()) {
        names.push_back(it->second);
      } else if (doc.layers.get(entry) != nullptr) {
        names.push_back(entry);
      }
    }
    vp->frozen_layers = std::move(names);
  }
}

std::vector<std::string> find_missing_shx_fonts(const core::document::TextStyleTable& styles) {
  std::vector<std::string> missing;
  auto consider = [&](const std::string& font) {
    const std::string lower = kit::ascii_lower(kit::utf8::trim(font));
    if (lower.empty()) return;
    const std::size_t dot = lower.rfind('.');
    const std::string_view ext = dot == std::string::npos ? std::string_view() : std::string_view(lower).substr(dot);
    if (!ext.empty() && ext != ".shx") return;  // TrueType, OpenType and other files
    if (font_file_class(lower) == 0) return;     // the built-in fonts are always there
    if (cad::shx::is_font_loaded(lower)) return;
    for (const std::string& m : missing) {
      if (kit::iequals_ascii(m, font)) return;
    }
    missing.push_back(std::string(kit::utf8::trim(font)));
  };
  for (const auto& [name, style] : styles.styles) {
    consider(style.font);
    consider(style.bigfont);
  }
  return missing;
}

void import_appids(const tarsk::DxfDocument& source, core::document::Document& doc) {
  for (const auto& [name, app] : source.app_ids) doc.register_appid(app.name);
  KIT_LOG_DEBUG(kLogTarget, "Imported {} APPIDs", source.app_ids.size());
}

void import_text_styles(const tarsk::DxfDocument& source, core::document::Document& doc) {
  for (const auto& [name, st] : source.text_styles) {
    core::document::TextStyle style;
    style.name = st.name;
    style.font = st.font;
    style.bigfont = st.big_font;
    style.height = st.fixed_height;
    style.width_factor = st.width_factor;
    style.oblique_angle = st.oblique_angle;
    style.flags = st.flags;
    style.generation_flags = st.generation_flags;
    style.last_height = st.last_height;
    KIT_LOG_DEBUG(kLogTarget, "Imported text style: name='{}', font='{}', width_factor={}", style.name, style.font,
                  kit::disp(style.width_factor));
    doc.add_text_style(std::move(style));
  }
  KIT_LOG_DEBUG(kLogTarget, "Imported {} text styles", source.text_styles.size());
}

void import_ucs_table(const tarsk::DxfDocument& source, core::document::Document& doc) {
  std::size_t count = 0;
  for (const auto& [name, u] : source.ucs_table) {
    core::document::UserCoordinateSystem ucs;
    ucs.name = u.name;
    ucs.origin = xyz(u.origin);
    ucs.x_axis = xyz(u.x_axis);
    ucs.y_axis = xyz(u.y_axis);
    ucs.flags = static_cast<std::uint16_t>(u.flags);
    doc.ucs.systems[u.name] = std::move(ucs);
    doc.mark_dirty();
    ++count;
  }
  const std::string& current = source.header.ucsname;
  if (!current.empty()) {
    if (doc.ucs.systems.count(current) != 0) {
      // Setting the current UCS keeps the one it replaces in the history (at most ten).
      doc.ucs.history.push_back(doc.ucs.current);
      if (doc.ucs.history.size() > 10) doc.ucs.history.erase(doc.ucs.history.begin());
      doc.ucs.current = kit::iequals_ascii(current, "world") ? std::string() : current;
      KIT_LOG_DEBUG(kLogTarget, "Restored current UCS: {}", current);
    } else {
      KIT_LOG_WARN(kLogTarget, "UCS '{}' from header not found in UCS table", current);
    }
  }
  KIT_LOG_DEBUG(kLogTarget, "Imported {} UCS definitions", count);
}

void import_named_views(const tarsk::DxfDocument& source, core::document::Document& doc) {
  std::size_t count = 0;
  for (const auto& [name, v] : source.views) {
    core::document::SavedView view;
    view.name = v.name;
    view.view_height = v.view_height;
    view.view_width = v.view_width;
    view.center = {v.view_center.x, v.view_center.y, 0.0};
    view.direction = xyz(v.view_direction);
    view.target = xyz(v.view_target);
    view.twist = v.twist_angle;
    doc.views[v.name] = std::move(view);
    doc.mark_dirty();
    ++count;
  }
  KIT_LOG_DEBUG(kLogTarget, "Imported {} named views", count);
}

void import_layouts(const tarsk::ObjectTable& objects, core::document::Document& doc) {
  doc.layouts.clear();
  std::vector<const tarsk::DxfObject*> found;
  for (const tarsk::DxfObject& o : objects.items) {
    if (o.as<tarsk::DxfObject::Layout>() != nullptr) found.push_back(&o);
  }
  if (found.empty()) {
    doc.layouts.push_back(core::document::Layout::new_model());
    doc.current_layout = 0;
    KIT_LOG_DEBUG(kLogTarget, "No layouts found in DXF, using default Model layout");
    return;
  }
  std::stable_sort(found.begin(), found.end(), [](const tarsk::DxfObject* a, const tarsk::DxfObject* b) {
    return a->as<tarsk::DxfObject::Layout>()->tab_order < b->as<tarsk::DxfObject::Layout>()->tab_order;
  });
  auto by_tab = [](const core::document::Layout& a, const core::document::Layout& b) { return a.tab_order < b.tab_order; };
  bool any_model = false;
  std::size_t created = 0;
  for (const tarsk::DxfObject* o : found) {
    const tarsk::DxfObject::Layout& d = *o->as<tarsk::DxfObject::Layout>();
    core::document::Layout l = core::document::Layout::new_model();
    l.name = d.name;
    l.is_model = d.name.size() == 5 && kit::iequals_ascii(d.name, "Model");
    l.tab_order = d.tab_order;
    if (l.is_model) {
      l.block_name = "*Model_Space";
    } else if (d.tab_order == 1) {
      l.block_name = "*Paper_Space";
    } else {
      l.block_name = fmt::format("*Paper_Space{}", static_cast<int>(d.tab_order) - 1);
    }
    l.handle_text = d.last_viewport_handle != 0 ? handle_text(d.last_viewport_handle) : std::string(1, '0');
    l.plot_style_table = d.plot_style_sheet;
    l.paper_width = d.paper_width;
    l.paper_height = d.paper_height;
    l.margin_left = d.margin_left;
    l.margin_right = d.margin_right;
    l.margin_top = d.margin_top;
    l.margin_bottom = d.margin_bottom;
    l.limits_min = xy(d.limits_min);
    l.limits_max = xy(d.limits_max);
    l.extents_min = xy(d.extents_min);
    l.extents_max = xy(d.extents_max);
    l.insertion_base = xy(d.insertion_base);
    l.plot_rotation = static_cast<std::uint32_t>(std::max<std::int16_t>(d.rotation, 0));
    l.paper_units = static_cast<std::uint16_t>(std::max<std::int16_t>(d.paper_units, 0));
    any_model = any_model || l.is_model;
    KIT_LOG_INFO(kLogTarget,
                 "Imported layout '{}' tab={} model={} paper={}x{}mm limits=({},{})..({},{}) extents=({},{})..({},{}) "
                 "plot_rot={}",
                 l.name, l.tab_order, l.is_model, kit::disp(l.paper_width), kit::disp(l.paper_height),
                 kit::fixed(l.limits_min.x, 2), kit::fixed(l.limits_min.y, 2), kit::fixed(l.limits_max.x, 2),
                 kit::fixed(l.limits_max.y, 2), kit::fixed(l.extents_min.x, 2), kit::fixed(l.extents_min.y, 2),
                 kit::fixed(l.extents_max.x, 2), kit::fixed(l.extents_max.y, 2), d.rotation);
    doc.layouts.push_back(std::move(l));
    std::stable_sort(doc.layouts.begin(), doc.layouts.end(), by_tab);
    ++created;
  }
  if (!any_model) {
    doc.layouts.insert(doc.layouts.begin(), core::document::Layout::new_model());
    ++created;
    KIT_LOG_WARN(kLogTarget, "DXF file missing Model layout, added default");
  }
  std::size_t index = 0;
  if (doc.settings.tilemode == 0) {
    for (std::size_t i = 0; i < doc.layouts.size(); ++i) {
      if (!doc.layouts[i].is_model) {
        index = i;
        KIT_LOG_INFO(kLogTarget, "DXF saved in paper space (TILEMODE=0), switching to layout '{}'", doc.layouts[i].name);
        break;
      }
    }
  }
  doc.current_layout = 0;
  doc.switch_layout(index);
  KIT_LOG_INFO(kLogTarget, "Imported {} layouts from DXF:", created);
  for (std::size_t i = 0; i < doc.layouts.size(); ++i) {
    KIT_LOG_INFO(kLogTarget, "  [{}] '{}' is_model={} tab_order={}", i, doc.layouts[i].name, doc.layouts[i].is_model,
                 doc.layouts[i].tab_order);
  }
  KIT_LOG_INFO(kLogTarget, "Current layout index: {}, is_model_space: {}", doc.current_layout,
               doc.layouts[doc.current_layout].is_model);
}

}  // namespace orvo::cad::dxf::import
