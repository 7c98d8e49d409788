#include <tarsk/sections/document.hpp>

#include <kit/text/utf8.hpp>

#include <algorithm>
#include <unordered_set>

namespace tarsk {

namespace {

bool is_space_block(const std::string& name) {
  const std::string upper = kit::utf8::to_upper(name);
  return upper.find("MODEL_SPACE") != std::string::npos || upper.find("PAPER_SPACE") != std::string::npos;
}

using EntityList = std::vector<DxfEntityBox>;

EntityList::iterator find_handle(EntityList& list, Handle h) {
  return std::find_if(list.begin(), list.end(), [h](const DxfEntityBox& e) { return e->handle() == h; });
}

// The first entity with handle h in the model list, else in the paper-space list.
const DxfEntity* find_old(EntityList& entities, EntityList& paper, Handle h) {
  if (auto it = find_handle(entities, h); it != entities.end()) return it->get();
  if (auto it = find_handle(paper, h); it != paper.end()) return it->get();
  return nullptr;
}

// The image-definition style reference a replacement may lack, for the three kinds that have one.
Handle* definition_reference(DxfEntity& e) {
  if (auto* image = entity_cast<Image>(e)) return &image->image_def_handle;
  if (auto* wipeout = entity_cast<Wipeout>(e)) return &wipeout->image_def_handle;
  if (auto* underlay = entity_cast<Underlay>(e)) return &underlay->definition_handle;
  return nullptr;
}

void carry_over(DxfEntity& e, const DxfEntity* old) {
  if (old == nullptr) return;
  if (Handle* ref = definition_reference(e); ref != nullptr && *ref == 0 && old->type_id() == e.type_id()) {
    if (const Handle* old_ref = definition_reference(const_cast<DxfEntity&>(*old)); old_ref && *old_ref != 0) {
      *ref = *old_ref;
    }
  }
  if (e.common().xdata.blocks.empty() && !old->common().xdata.blocks.empty()) {
    e.common_mut().xdata = old->common().xdata;
  }
}

void remap_references(DxfEntity& e, const std::unordered_map<Handle, Handle, kit::Hash>& remap) {
  auto apply = [&](Handle& h) {
    if (auto it = remap.find(h); it != remap.end()) h = it->second;
  };
  if (auto* image = entity_cast<Image>(e)) {
    apply(image->image_def_handle);
    apply(image->image_def_reactor_handle);
  } else if (auto* wipeout = entity_cast<Wipeout>(e)) {
    apply(wipeout->image_def_handle);
    apply(wipeout->image_def_reactor_handle);
  } else if (auto* underlay = entity_cast<Underlay>(e)) {
    apply(underlay->definition_handle);
  }
}

template <class Map>
void collect_map(const Map& map, std::unordered_set<Handle, kit::Hash>& out) {
  for (const auto& [name, record] : map) {
    if (record.handle != 0) out.insert(record.handle);
  }
}

void collect_list(const EntityList& list, std::unordered_set<Handle, kit::Hash>& out) {
  for (const DxfEntityBox& e : list) {
    if (e->handle() != 0) out.insert(e->handle());
  }
}

}  // namespace

Handle DxfDocument::largest_handle() const {
  Handle largest = 0;
  auto see = [&largest](Handle h) { largest = std::max(largest, h); };
  auto see_map = [&](const auto& map) {
    for (const auto& [name, record] : map) see(record.handle);
  };
  see_map(layers);
  see_map(linetypes);
  see_map(text_styles);
  see_map(dim_styles);
  see_map(views);
  see_map(ucs_table);
  see_map(app_ids);
  see_map(block_records);
  for (const DxfVPort& v : vports) see(v.handle);
  for (const DxfTableHead& head : table_heads) see(head.handle);
  for (const auto& [name, block] : blocks) {
    see(block.handle);
    for (const DxfEntityBox& e : block.entities) see(e->handle());
  }
  for (const DxfEntityBox& e : entities) see(e->handle());
  for (const DxfEntityBox& e : paper_space_entities) see(e->handle());
  for (const DxfObject& o : objects.items) see(o.handle);
  return largest;
}

void DxfDocument::reconcile_handles() {
  next_handle = std::max(next_handle, header.handseed);
  note_handle(largest_handle());
}

void DxfDocument::rebuild_handle_index() {
  handle_index.clear();
  max_handle = 0;
  auto enter = [this](Handle h, HandleLocation where) {
    if (h == 0) return;
    max_handle = std::max(max_handle, h);
    handle_index[h] = where;
  };
  auto enter_table = [&](const auto& map, HandleTable table) {
    std::size_t position = 0;
    for (const auto& [name, record] : map) enter(record.handle, {HandlePlace::TableRecord, table, position++});
  };
  enter_table(layers, HandleTable::Layers);
  enter_table(linetypes, HandleTable::Linetypes);
  enter_table(text_styles, HandleTable::TextStyles);
  enter_table(dim_styles, HandleTable::DimStyles);
  enter_table(app_ids, HandleTable::AppIds);
  std::size_t position = 0;
  for (const auto& [name, block] : blocks) enter(block.handle, {HandlePlace::Block, HandleTable::None, position++});
  for (std::size_t i = 0; i < entities.size(); ++i) {
    enter(entities[i]->handle(), {HandlePlace::Entity, HandleTable::None, i});
  }
  for (std::size_t i = 0; i < objects.items.size(); ++i) {
    enter(objects.items[i].handle, {HandlePlace::Object, HandleTable::None, i});
  }
  // The counter must also clear records the index does not hold (views, UCSs, viewports, block
  // records, paper-space and block entities), or new handles could collide with them.
  note_handle(std::max(max_handle, largest_handle()));
}

DeltaReport DxfDocument::apply_delta(EntityDelta delta) {
  DeltaReport report;
  std::vector<DxfEntityBox> kept;   // replacements whose target is gone: kept as new entities

  for (auto& [h, e] : delta.modified) {
    carry_over(*e, find_old(entities, paper_space_entities, h));
    bool placed = false;
    for (EntityList* list : {&entities, &paper_space_entities}) {
      if (auto it = find_handle(*list, h); it != list->end()) {
        *it = std::move(e);
        placed = true;
        break;
      }
    }
    for (auto block = blocks.begin(); !placed && block != blocks.end(); ++block) {
      if (!is_space_block(block->first)) continue;
      if (auto it = find_handle(block->second.entities, h); it != block->second.entities.end()) {
        *it = std::move(e);
        placed = true;
      }
    }
    if (placed) {
      ++report.modified;
    } else {
      report.not_found.push_back(h);
      kept.push_back(std::move(e));
    }
  }

  for (Handle h : delta.removed) {
    bool found = false;
    for (EntityList* list : {&entities, &paper_space_entities}) {
      if (find_handle(*list, h) != list->end()) {
        std::erase_if(*list, [h](const DxfEntityBox& e) { return e->handle() == h; });
        found = true;
        break;
      }
    }
    for (auto block = blocks.begin(); !found && block != blocks.end(); ++block) {
      if (!is_space_block(block->first)) continue;
      auto& list = block->second.entities;
      if (find_handle(list, h) != list.end()) {
        std::erase_if(list, [h](const DxfEntityBox& e) { return e->handle() == h; });
        found = true;
      }
    }
    if (found) {
      ++report.removed;
    } else {
      report.not_found.push_back(h);
    }
  }

  if (delta.added.empty() && delta.added_objects.empty() && kept.empty()) return report;

  rebuild_handle_index();
  if (header.handseed > 0 && header.handseed - 1 >= next_handle) next_handle = header.handseed;

  std::unordered_set<Handle, kit::Hash> used;
  collect_map(layers, used);
  collect_map(linetypes, used);
  collect_map(text_styles, used);
  collect_map(dim_styles, used);
  collect_map(views, used);
  collect_map(ucs_table, used);
  collect_map(app_ids, used);
  collect_map(block_records, used);
  collect_map(blocks, used);
  for (const DxfVPort& v : vports) used.insert(v.handle);
  collect_list(entities, used);
  collect_list(paper_space_entities, used);
  for (const auto& [name, block] : blocks) collect_list(block.entities, used);
  for (const DxfObject& o : objects.items) used.insert(o.handle);

  std::unordered_map<Handle, Handle, kit::Hash> remap;
  for (DxfObject& object : delta.added_objects) {
    const Handle old = object.handle;
    object.handle = next_handle++;
    used.insert(object.handle);
    if (old != 0) remap[old] = object.handle;
    objects.add(std::move(object));
  }

  for (DxfEntityBox& e : kept) delta.added.push_back(std::move(e));
  // Entities keep a handle of their own when no record uses it yet; a handle already in use
  // would make two records share it in the written file, so those get fresh ones.
  std::vector<bool> keeps(delta.added.size(), false);
  for (std::size_t i = 0; i < delta.added.size(); ++i) {
    const Handle h = delta.added[i]->handle();
    keeps[i] = h != 0 && used.insert(h).second;
  }
  for (std::size_t i = 0; i < delta.added.size(); ++i) {
    DxfEntityBox& e = delta.added[i];
    if (!remap.empty()) remap_references(*e, remap);
    if (!keeps[i]) {
      while (used.contains(next_handle)) ++next_handle;
      e->common_mut().handle = next_handle++;
      used.insert(e->handle());
    }
    note_handle(e->handle());
    (e->common().paper_space ? paper_space_entities : entities).push_back(std::move(e));
    ++report.added;
  }
  header.handseed = next_handle;
  return report;
}

}  // namespace tarsk
