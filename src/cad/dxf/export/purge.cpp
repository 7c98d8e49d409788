#include <orvo/cad/dxf/export/purge.hpp>

#include <orvo/cad/entities/insert.hpp>
#include <orvo/cad/entities/mtext.hpp>
#include <orvo/cad/entities/text.hpp>

#include <kit/text/utf8.hpp>

#include <concepts>
#include <string_view>
#include <type_traits>

namespace orvo::cad::dxf::dxf_export {

namespace {

namespace ent = cad::entities;
namespace docs = core::document;

// Names are kept upper-cased: drawing files name layers, styles and blocks without regard to case.
std::string key(std::string_view name) { return kit::utf8::to_upper(name); }

void note_entity(const ent::Entity& e, UsedNames& used) {
  used.layers.insert(key(e.properties().layer));
  if (const auto* in = ent::entity_cast<ent::Insert>(e)) used.blocks.insert(key(in->block_name));
  if (const auto* t = ent::entity_cast<ent::Text>(e); t != nullptr && !t->style.empty()) used.text_styles.insert(key(t->style));
  if (const auto* m = ent::entity_cast<ent::MText>(e); m != nullptr && !m->style.empty()) used.text_styles.insert(key(m->style));
}

// The names one block entry uses; references to further blocks go to `found`.
void note_block_entry(const docs::BlockEntity& entry, UsedNames& used, std::vector<std::string>& found) {
  std::visit(
      [&](const auto& r) {
        using R = std::decay_t<decltype(r)>;
        if constexpr (requires { r.layer; }) {
          used.layers.insert(key(r.layer));
        } else if constexpr (requires { r->properties(); }) {
          used.layers.insert(key(r->properties().layer));
        }
        if constexpr (requires { { r.style } -> std::convertible_to<std::string_view>; }) {
          if (!r.style.empty()) used.text_styles.insert(key(r.style));
        }
        if constexpr (std::is_same_v<R, docs::block::Insert>) {
          if (used.blocks.insert(key(r.block_name)).second) found.push_back(r.block_name);
        }
      },
      entry);
}

}  // namespace

UsedNames used_names(const docs::Document& doc) {
  UsedNames used;
  used.layers = {"0", key("Defpoints"), key(doc.layers.current)};
  used.text_styles = {"STANDARD", key(doc.text_styles.current)};
  auto visit_map = [&](const docs::EntityMap& map) {
    for (const auto& [id, e] : map) {
      if (e) note_entity(*e, used);
    }
  };
  visit_map(doc.entities());
  visit_map(doc.paper_entities);
  for (const auto& [layout, map] : doc.layout_entities) visit_map(map);
  for (const auto& [name, style] : doc.dimension_styles.styles) used.text_styles.insert(key(style.text.text_style));
  // Blocks reached from the used ones (and the space and anonymous blocks, which are always kept
  // and whose contents count), cycles included.
  std::vector<std::string> work;
  for (const auto& [name, def] : doc.blocks) {
    if (used.blocks.contains(key(name))) work.push_back(name);
  }
  for (const auto& [name, def] : doc.blocks) {
    if (name.starts_with('*')) work.push_back(name);
  }
  while (!work.empty()) {
    const std::string name = std::move(work.back());
    work.pop_back();
    const docs::BlockDefinition* def = doc.block(name);
    for (auto it = doc.blocks.begin(); def == nullptr && it != doc.blocks.end(); ++it) {
      if (key(it->first) == key(name)) def = &it->second;
    }
    if (def == nullptr) continue;
    for (const docs::BlockEntity& entry : def->entities) note_block_entry(entry, used, work);
  }
  return used;
}

std::vector<std::string> unused_block_names(const docs::Document& doc, const UsedNames& used) {
  std::vector<std::string> out;
  for (const auto& [name, def] : doc.blocks) {
    if (!name.starts_with('*') && !def.is_xref && !used.blocks.contains(key(name))) out.push_back(name);
  }
  return out;
}

std::vector<std::string> unused_layer_names(const docs::Document& doc, const UsedNames& used) {
  std::vector<std::string> out;
  for (const docs::Layer& l : doc.layers.layers) {
    if (!used.layers.contains(key(l.name))) out.push_back(l.name);
  }
  return out;
}

std::vector<std::string> unused_text_style_names(const docs::Document& doc, const UsedNames& used) {
  std::vector<std::string> out;
  for (const auto& [name, style] : doc.text_styles.styles) {
    if (!used.text_styles.contains(key(name))) out.push_back(name);
  }
  return out;
}

PurgeCounts purge_unused(docs::Document& doc) {
  const UsedNames used = used_names(doc);
  PurgeCounts counts;
  for (const std::string& name : unused_block_names(doc, used)) counts.blocks += doc.remove_block(name) ? 1 : 0;
  for (const std::string& name : unused_layer_names(doc, used)) counts.layers += doc.remove_layer(name) ? 1 : 0;
  for (const std::string& name : unused_text_style_names(doc, used)) {
    counts.text_styles += doc.text_styles.styles.erase(name);
  }
  if (counts.total() > 0) {
    doc.bump_epoch();
    doc.mark_dirty();
  }
  return counts;
}

}  // namespace orvo::cad::dxf::dxf_export
