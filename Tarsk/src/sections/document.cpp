#include <tarsk/sections/document.hpp>

#include <cmath>

#include <kit/text/ascii.hpp>
#include <kit/text/utf8.hpp>

#include <algorithm>
#include <limits>

namespace tarsk {

namespace {

// The first key equal to `name` ignoring ASCII case, in key order; else `name` itself.
template <class V>
std::string existing_spelling(const NameMap<V>& map, const std::string& name) {
  for (const auto& [key, value] : map) {
    if (kit::iequals_ascii(key, name)) return key;
  }
  return name;
}

// Insert keeping the stored spelling of a name; a record stored under that key is replaced.
template <class V>
void insert_keeping_spelling(NameMap<V>& map, V record) {
  std::string key = existing_spelling(map, record.name);
  record.name = key;
  map.insert_or_assign(std::move(key), std::move(record));
}

template <class V>
V* lookup(NameMap<V>& map, std::string_view name) {
  if (map.empty()) return nullptr;
  if (auto it = map.find(name); it != map.end()) return &it->second;
  for (auto& [key, value] : map) {
    if (key.size() == name.size() && kit::iequals_ascii(key, name)) return &value;
  }
  return nullptr;
}

template <class V>
const V* lookup(const NameMap<V>& map, std::string_view name) {
  return lookup(const_cast<NameMap<V>&>(map), name);
}

}  // namespace

DxfDocument::DxfDocument() {
  DxfLayer layer;
  layer.name = "0";
  add_layer(std::move(layer));
  DxfLinetype continuous;
  continuous.name = "Continuous";
  continuous.description = "Solid line";
  add_linetype(std::move(continuous));
  DxfTextStyle standard;
  standard.name = "STANDARD";
  add_text_style(std::move(standard));
  DxfDimStyle dimstyle;
  dimstyle.name = "STANDARD";
  add_dimstyle(std::move(dimstyle));
  DxfVPort active;
  active.name = "*ACTIVE";
  add_vport(std::move(active));
  DxfAppId acad;
  acad.name = "ACAD";
  add_appid(std::move(acad));
  DxfBlock model;
  model.name = "*Model_Space";
  add_block(std::move(model));
  DxfBlock paper;
  paper.name = "*Paper_Space";
  add_block(std::move(paper));
  if (header.version >= DxfVersion::R13) add_default_dictionaries();
}

Handle DxfDocument::take_handle(Handle current) {
  if (current == 0) return next_handle++;
  note_handle(current);
  return current;
}

void DxfDocument::note_handle(Handle handle) {
  if (handle != 0 && handle >= next_handle && handle != std::numeric_limits<Handle>::max()) {
    next_handle = handle + 1;
  }
}

void DxfDocument::add_layer(DxfLayer layer) {
  layer.handle = take_handle(layer.handle);
  insert_keeping_spelling(layers, std::move(layer));
}
void DxfDocument::add_linetype(DxfLinetype linetype) {
  linetype.handle = take_handle(linetype.handle);
  insert_keeping_spelling(linetypes, std::move(linetype));
}
void DxfDocument::add_text_style(DxfTextStyle style) {
  style.handle = take_handle(style.handle);
  insert_keeping_spelling(text_styles, std::move(style));
}
void DxfDocument::add_appid(DxfAppId app_id) {
  app_id.handle = take_handle(app_id.handle);
  insert_keeping_spelling(app_ids, std::move(app_id));
}
void DxfDocument::add_block(DxfBlock block) {
  block.handle = take_handle(block.handle);
  insert_keeping_spelling(blocks, std::move(block));
}

void DxfDocument::add_dimstyle(DxfDimStyle style) {
  style.handle = take_handle(style.handle);
  for (auto it = dim_styles.begin(); it != dim_styles.end(); ++it) {
    if (kit::iequals_ascii(it->first, style.name)) {
      dim_styles.erase(it);
      break;
    }
  }
  std::string key = style.name;
  dim_styles.insert_or_assign(std::move(key), std::move(style));
}

void DxfDocument::add_vport(DxfVPort vport) {
  vport.handle = take_handle(vport.handle);
  auto same = [&](const DxfVPort& v) { return kit::iequals_ascii(v.name, vport.name); };
  auto first = std::find_if(vports.begin(), vports.end(), same);
  if (first == vports.end()) {
    vports.push_back(std::move(vport));
    return;
  }
  const auto position = static_cast<std::size_t>(first - vports.begin());
  // Matches before `position` are none, so erasing the others keeps the first's place.
  vports.erase(std::remove_if(vports.begin(), vports.end(), same), vports.end());
  vports.insert(vports.begin() + static_cast<std::ptrdiff_t>(position), std::move(vport));
}

void DxfDocument::add_view(DxfView view) {
  view.handle = take_handle(view.handle);
  std::string key = view.name;
  views.insert_or_assign(std::move(key), std::move(view));
}

void DxfDocument::add_ucs(DxfUcs ucs) {
  ucs.handle = take_handle(ucs.handle);
  std::string key = ucs.name;
  ucs_table.insert_or_assign(std::move(key), std::move(ucs));
}

void DxfDocument::replace_vports(std::vector<DxfVPort> new_vports) {
  if (new_vports.empty()) return;
  std::erase_if(vports, [&](const DxfVPort& old) {
    return std::any_of(new_vports.begin(), new_vports.end(),
                       [&](const DxfVPort& v) { return kit::iequals_ascii(v.name, old.name); });
  });
  for (DxfVPort& v : new_vports) {
    v.handle = take_handle(v.handle);
    vports.push_back(std::move(v));
  }
}

void DxfDocument::add_class(std::vector<DxfClass>& classes, DxfClass new_class) {
  for (const DxfClass& c : classes) {
    if (kit::iequals_ascii(c.record_name, new_class.record_name)) return;
  }
  classes.push_back(std::move(new_class));
}

void DxfDocument::add_block_record(DxfBlockRecord record) {
  for (auto it = block_records.begin(); it != block_records.end(); ++it) {
    if (kit::iequals_ascii(it->first, record.name)) {
      block_records.erase(it);
      break;
    }
  }
  note_handle(record.handle);
  std::string key = record.name;
  block_records.insert_or_assign(std::move(key), std::move(record));
}

void DxfDocument::add_default_dictionaries() {
  const Handle a = next_handle;
  objects.add(DxfObject::dictionary(a, 0, {{"ACAD_GROUP", a + 1}, {"ACAD_LAYOUT", a + 2}, {"ACAD_MLINESTYLE", a + 4}}, 0));
  objects.add(DxfObject::dictionary(a + 1, a, {}, 0));
  objects.add(DxfObject::dictionary(a + 2, a, {{"Model", a + 3}}, 0));
  DxfObject::Layout data;   // a letter sheet in millimetres, the record's defaults
  data.name = "Model";
  objects.add(DxfObject::layout(a + 3, a + 2, std::move(data)));
  objects.add(DxfObject::dictionary(a + 4, a, {}, 0));
  objects.root_handle = a;
  next_handle = a + 5;
}

const DxfBlockRecord* DxfDocument::find_block_record(std::string_view name) const {
  return lookup(block_records, name);
}
bool DxfDocument::has_block(std::string_view name) const { return lookup(blocks, name) != nullptr; }
DxfLayer* DxfDocument::layer_mut(std::string_view name) { return lookup(layers, name); }
DxfTextStyle* DxfDocument::text_style_mut(std::string_view name) { return lookup(text_styles, name); }
DxfDimStyle* DxfDocument::dim_style_mut(std::string_view name) { return lookup(dim_styles, name); }

void DxfDocument::sync_dimstyle_defaults() {
  if (header.dimstyle.empty()) return;
  DxfDimStyle* style = dim_style_mut(header.dimstyle);
  if (style == nullptr) return;
  struct Sync { double header_value; double DxfDimStyle::*member; double library_default; };
  const Sync syncs[] = {{header.dimexo, &DxfDimStyle::dimexo, 0.625},
                        {header.dimexe, &DxfDimStyle::dimexe, 1.25},
                        {header.dimgap, &DxfDimStyle::dimgap, 0.625},
                        {header.dimasz, &DxfDimStyle::dimasz, 2.5},
                        {header.dimtxt, &DxfDimStyle::dimtxt, 2.5}};
  for (const Sync& s : syncs) {
    double& value = style->*s.member;
    if (s.header_value > 0.0 && std::fabs(value - s.library_default) <= 1e-9) value = s.header_value;
  }
}

std::vector<const DxfTextStyle*> DxfDocument::text_styles_standard_first() const {
  const auto blank = [](std::string_view name) { return kit::utf8::trim(name).empty(); };
  std::vector<const DxfTextStyle*> first, named, rest;
  for (const auto& [key, style] : text_styles) {
    if (kit::iequals_ascii(style.name, "STANDARD")) first.push_back(&style);
    else if ((style.flags & 1) == 0 && !blank(style.name)) named.push_back(&style);
    else rest.push_back(&style);
  }
  first.insert(first.end(), named.begin(), named.end());
  first.insert(first.end(), rest.begin(), rest.end());
  return first;
}

namespace {
void keep_dimensions(std::vector<DxfEntityBox>& list) {
  std::erase_if(list, [](const DxfEntityBox& e) {
    const DxfEntityKind k = e->kind();
    return k != DxfEntityKind::Dimension && k != DxfEntityKind::LargeRadialDimension && k != DxfEntityKind::ArcDimension;
  });
}
}  // namespace

void DxfDocument::retain_dimensions() { keep_dimensions(entities); }
void DxfDocument::retain_paper_space_dimensions() { keep_dimensions(paper_space_entities); }

}  // namespace tarsk
