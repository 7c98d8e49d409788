#include <orvo/ui/app/layer_actions.hpp>

#include <orvo/cad/entities/viewport.hpp>

#include <kit/log.hpp>
#include <kit/text/utf8.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace orvo::ui::app {
namespace {

namespace doc_ns = core::document;
namespace ent = cad::entities;

constexpr std::string_view kLogTarget = "orvo::ui::app::layers";

bool equal_ignoring_ascii_case(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
         });
}

bool is_protected_layer(std::string_view name) {
  return equal_ignoring_ascii_case(name, "0") || equal_ignoring_ascii_case(name, "Defpoints");
}

void freeze_in_every_viewport(doc_ns::Document& doc, const std::string& name) {
  doc.apply_to_entity_maps([&](doc_ns::EntityMap& map) {
    for (auto& [id, e] : map) {
      auto* vp = dynamic_cast<ent::ViewportEntity*>(e.get());
      if (vp == nullptr) continue;
      const bool listed = std::any_of(vp->frozen_layers.begin(), vp->frozen_layers.end(),
                                      [&](const std::string& n) { return equal_ignoring_ascii_case(n, name); });
      if (!listed) vp->frozen_layers.push_back(name);
    }
  });
}

void apply_one(doc_ns::Document& doc, const LayerAction& a) {
  using K = LayerAction::Kind;
  if (a.kind == K::AddLayer || a.kind == K::AddLayerVpFrozen) {
    if (!a.layer || a.layer->name.empty()) return;
    if (doc.layers.get(a.layer->name) != nullptr) return;  // a layer of that name exists: unchanged
    doc.layers.add(*a.layer);
    if (a.kind == K::AddLayerVpFrozen) freeze_in_every_viewport(doc, a.layer->name);
    doc.bump_epoch();
    doc.mark_dirty();
    return;
  }
  if (doc.layers.get(a.name) == nullptr) return;
  switch (a.kind) {
    case K::SetCurrent:
      // The stored spelling becomes current.
      doc.layers.current = doc.layers.get(a.name)->name;
      break;
    case K::Delete: {
      // A layer that still carries entities stays: they would be left on a layer that no longer
      // exists, which a saved file then names without defining.
      const std::string stored = doc.layers.get(a.name)->name;
      if (collect_used_layer_names(doc).contains(stored) || !doc.remove_layer(stored)) return;
      break;
    }
      break;
    case K::Rename:
      if (!rename_layer(doc, a.name, a.text)) return;
      break;
    default: {
      doc_ns::Layer* l = doc.layer_mut(a.name);
      switch (a.kind) {
        case K::ToggleOn:
          if (!l->on || l->frozen) {
            l->on = true;
            l->frozen = false;
          } else {
            l->on = false;
          }
          break;
        case K::ToggleLock: l->locked = !l->locked; break;
        case K::ToggleFreeze: l->frozen = !l->frozen; break;
        case K::SetColor: l->color = a.color; break;
        case K::SetLinetype: l->linetype = a.text; break;
        case K::SetValue: l->lineweight = a.value; break;
        case K::TogglePlot: l->plottable = !l->plottable; break;
        case K::SetDescription: l->description = a.text; break;
        default: break;
      }
    }
  }
  doc.bump_epoch();
  doc.mark_dirty();
}

}  // namespace

LayerSnapshot take_layer_snapshot(const core::document::OpenDocuments& docs) {
  LayerSnapshot s;
  if (const doc_ns::Document* doc = docs.active_document()) {
    s.layers = doc->layers.layers;
    s.current = doc->layers.current;
    s.used = collect_used_layer_names(*doc);
  }
  return s;
}

std::set<std::string> collect_used_layer_names(const core::document::Document& doc) {
  std::set<std::string> used;
  auto scan = [&](const doc_ns::EntityMap& map) {
    for (const auto& [id, e] : map) used.insert(e->properties().layer);
  };
  scan(doc.entities());
  scan(doc.paper_entities);
  for (const auto& [name, map] : doc.layout_entities) scan(map);
  return used;
}

bool rename_layer(core::document::Document& doc, std::string_view old_name, std::string_view typed_name) {
  const std::string_view new_name = kit::utf8::trim(typed_name);
  const doc_ns::Layer* old_layer = doc.layers.get(old_name);
  if (old_layer == nullptr || is_protected_layer(old_layer->name) || new_name.empty()) return false;
  if (doc.layers.get(new_name) != nullptr) return false;
  const std::string from = old_layer->name;
  const std::string to(new_name);
  doc.layer_mut(from)->name = to;
  doc.layers.rebuild_index();
  if (doc.layers.current == from) doc.layers.current = to;
  // Entities follow their layer, so nothing is left on a layer that no longer exists.
  doc.apply_to_entity_maps([&](doc_ns::EntityMap& map) {
    for (auto& [id, e] : map) {
      if (e->properties().layer == from) e->properties_mut().layer = to;
    }
  });
  KIT_LOG_INFO(kLogTarget, "layer '{}' renamed to '{}'", from, to);
  return true;
}

bool apply_layer_actions(core::document::SharedDocuments& docs, std::span<const LayerAction> actions) {
  if (actions.empty()) return false;
  auto guard = docs->write();
  doc_ns::Document* doc = guard->active_document();
  if (doc == nullptr) return false;
  for (const LayerAction& a : actions) apply_one(*doc, a);
  return true;
}

LayerAction color_action(std::string layer_name, std::array<float, 3> rgb) {
  LayerAction a;
  a.kind = LayerAction::Kind::SetColor;
  a.name = std::move(layer_name);
  for (std::size_t i = 0; i < 3; ++i) {
    const float v = std::isfinite(rgb[i]) ? std::clamp(rgb[i] * 255.0f, 0.0f, 255.0f) : 0.0f;
    a.color[i] = static_cast<std::uint8_t>(v);
  }
  return a;
}

void accept_group_filter(LayerManagerState& st) {
  GroupFilter f;
  f.name = std::string(kit::utf8::trim(st.lpm_group_filter_name));
  f.members.assign(st.lpm_group_filter_members.begin(), st.lpm_group_filter_members.end());  // a set: sorted
  st.lpm_group_filters.push_back(std::move(f));
  st.lpm_group_filter_selected = st.lpm_group_filters.size() - 1;
  st.lpm_property_filter_selected.reset();
}

void accept_property_filter(LayerManagerState& st) {
  PropertyFilter f = st.lpm_property_filter_form;
  f.name = std::string(kit::utf8::trim(f.name));
  st.lpm_property_filters.push_back(std::move(f));
  st.lpm_property_filter_selected = st.lpm_property_filters.size() - 1;
  st.lpm_group_filter_selected.reset();
}

bool wildcard_match(std::string_view pattern, std::string_view name) {
  // Iterative match with one backtrack point for the last "*".
  std::size_t p = 0, n = 0, star = std::string_view::npos, mark = 0;
  auto same = [](char a, char b) {
    return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
  };
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || same(pattern[p], name[n]))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

bool layer_shown(const LayerManagerState& st, const core::document::Layer& layer) {
  if (st.lpm_group_filter_selected && *st.lpm_group_filter_selected < st.lpm_group_filters.size()) {
    const auto& members = st.lpm_group_filters[*st.lpm_group_filter_selected].members;
    return std::find(members.begin(), members.end(), layer.name) != members.end();
  }
  if (st.lpm_property_filter_selected && *st.lpm_property_filter_selected < st.lpm_property_filters.size()) {
    const PropertyFilter& f = st.lpm_property_filters[*st.lpm_property_filter_selected];
    const bool states[4] = {layer.on, layer.frozen, layer.locked, layer.plottable};
    for (std::size_t i = 0; i < 4; ++i) {
      if ((f.conditions[i] == 1 && !states[i]) || (f.conditions[i] == 2 && states[i])) return false;
    }
    return wildcard_match(f.wildcard.empty() ? "*" : f.wildcard, layer.name);
  }
  return true;
}

core::document::Layer new_layer_record(std::string name) {
  doc_ns::Layer l;
  l.name = std::move(name);
  l.linetype = "Continuous";
  l.color = {255, 255, 255};
  return l;
}

}  // namespace orvo::ui::app
