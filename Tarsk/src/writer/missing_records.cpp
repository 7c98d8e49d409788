#include <tarsk/writer/missing_records.hpp>

#include <kit/text/ascii.hpp>

#include <array>
#include <cmath>
#include <initializer_list>
#include <map>
#include <string>

namespace tarsk::writer::detail {

namespace {

struct Pattern {
  std::string_view name;
  std::string_view description;
  std::initializer_list<double> elements;
};

const std::array<Pattern, 8>& patterns() {
  static const std::array<Pattern, 8> table{{
      {"CONTINUOUS", "Solid line", {}},
      {"DASHED", "Dashed __ __ __ __ __ __ __ __ __ __ __ __ __ _", {0.5, -0.25}},
      {"DOTTED", "Dot . . . . . . . . . . . . . . . . . . . . . . . .", {0.0, -0.25}},
      {"HIDDEN", "Hidden __ __ __ __ __ __ __ __ __ __ __ __ __ __", {0.25, -0.125}},
      {"DASHDOT", "Dash dot __ . __ . __ . __ . __ . __ . __ . __", {0.5, -0.25, 0.0, -0.25}},
      {"PHANTOM", "Phantom ______  __  __  ______  __  __  ______", {1.25, -0.25, 0.25, -0.25, 0.25, -0.25}},
      {"CENTER", "Center ____ _ ____ _ ____ _", {1.25, -0.25, 0.25, -0.25}},
      {"BORDER", "Border __ __ . __ __ .", {0.5, -0.25, 0.5, -0.25, 0.0, -0.25}},
  }};
  return table;
}

// Upper-cased name -> the spelling first met.
struct Names {
  std::map<std::string, std::string> layers, linetypes, text_styles;
};

bool reference(std::string_view name) {
  return !name.empty() && !kit::iequals_ascii(name, "BYLAYER") && !kit::iequals_ascii(name, "BYBLOCK");
}

void note(std::map<std::string, std::string>& names, std::string_view name) {
  if (reference(name)) names.try_emplace(kit::ascii_upper(name), name);
}

void collect(const DxfEntity& e, Names& names) {
  const EntityCommon& c = e.common();
  note(names.layers, c.layer);
  note(names.linetypes, c.linetype);
  if (const Text* t = entity_cast<Text>(e)) note(names.text_styles, t->style);
  if (const MText* t = entity_cast<MText>(e)) note(names.text_styles, t->style);
  if (const AttDef* t = entity_cast<AttDef>(e)) note(names.text_styles, t->style_name);
  if (const Attrib* t = entity_cast<Attrib>(e)) note(names.text_styles, t->style_name);
  if (const Insert* i = entity_cast<Insert>(e)) {
    for (const Attrib& a : i->attributes) {
      note(names.layers, a.common.layer);
      note(names.linetypes, a.common.linetype);
      note(names.text_styles, a.style_name);
    }
  }
  if (const Polyline* p = entity_cast<Polyline>(e)) {
    for (const Vertex& v : p->vertices) note(names.layers, v.common.layer);
  }
}

template <class Map>
bool has(const Map& map, std::string_view upper_name) {
  for (const auto& kv : map) {
    if (kit::iequals_ascii(kv.first, upper_name)) return true;
  }
  return false;
}

}  // namespace

DxfLinetype standard_linetype(std::string_view name) {
  DxfLinetype lt;
  lt.name = std::string(name);
  for (const Pattern& p : patterns()) {
    if (!kit::iequals_ascii(p.name, name)) continue;
    lt.description = std::string(p.description);
    for (double length : p.elements) {
      DxfLinetypeElement e;
      e.length = length;
      lt.elements.push_back(e);
      lt.pattern_length += std::fabs(length);
    }
  }
  return lt;
}

MissingRecords missing_records(const DxfDocument& doc) {
  Names names;
  for (const auto* list : {&doc.entities, &doc.paper_space_entities}) {
    for (const DxfEntityBox& e : *list) collect(*e, names);
  }
  for (const auto& [name, block] : doc.blocks) {
    note(names.layers, block.layer);
    for (const DxfEntityBox& e : block.entities) collect(*e, names);
  }
  for (const auto& [name, layer] : doc.layers) note(names.linetypes, layer.linetype);
  note(names.layers, doc.header.clayer);
  note(names.linetypes, doc.header.celtype);
  note(names.text_styles, doc.header.textstyle);

  MissingRecords missing;
  for (const auto& [upper, name] : names.layers) {
    if (has(doc.layers, upper)) continue;
    DxfLayer layer;
    layer.name = name;
    missing.layers.push_back(std::move(layer));
  }
  for (const auto& [upper, name] : names.linetypes) {
    if (!has(doc.linetypes, upper)) missing.linetypes.push_back(standard_linetype(name));
  }
  for (const auto& [upper, name] : names.text_styles) {
    if (has(doc.text_styles, upper)) continue;
    DxfTextStyle style;
    style.name = name;
    missing.text_styles.push_back(std::move(style));
  }
  return missing;
}

}  // namespace tarsk::writer::detail
