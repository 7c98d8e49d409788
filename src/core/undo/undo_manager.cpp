#include <orvo/core/undo/undo_manager.hpp>

#include <kit/log.hpp>

#include <algorithm>

namespace orvo::core::undo {

namespace {

namespace ent = cad::entities;
constexpr std::string_view kLogTarget = "orvo::core::undo";

// Removes the entities' ids; gives copies of what was actually removed, in list order.
std::vector<std::unique_ptr<ent::Entity>> remove_listed(document::Document& doc,
                                                        const std::vector<std::unique_ptr<ent::Entity>>& list) {
  std::vector<std::unique_ptr<ent::Entity>> removed;
  for (const auto& e : list) {
    if (auto gone = doc.remove_entity(e->id())) {
      removed.push_back(std::move(gone));
    } else {
      KIT_LOG_WARN(kLogTarget, "apply_undo: Entity {} not found in document!", e->id().value);
    }
  }
  return removed;
}

void add_listed(document::Document& doc, const std::vector<std::unique_ptr<ent::Entity>>& list) {
  for (const auto& e : list) doc.add_entity(e->clone_box());
}

void for_each_id(document::Document& doc, const std::vector<ent::EntityId>& ids, auto&& f) {
  for (ent::EntityId id : ids) {
    if (ent::Entity* e = doc.entity_mut(id)) f(*e);
  }
}

bool layer_only(const UndoRecord& r) {
  if (r.kind != UndoKind::PropertyChange || r.before.empty() || r.before.size() != r.after.size()) return false;
  for (std::size_t i = 0; i < r.before.size(); ++i) {
    if (!r.before[i].same_but_layer(r.after[i])) return false;
  }
  return true;
}

std::vector<ent::EntityId> sorted_ids(const std::vector<PropertyChangeEntry>& list) {
  std::vector<ent::EntityId> ids;
  for (const auto& e : list) ids.push_back(e.id);
  std::sort(ids.begin(), ids.end(), [](ent::EntityId a, ent::EntityId b) { return a.value < b.value; });
  return ids;
}

// Applies `r` backwards (undo) or forwards (redo). Gives the record that reverses it, or none
// when nothing of it could be applied.
std::optional<UndoRecord> apply(document::Document& doc, UndoRecord r, bool forward) {
  switch (r.kind) {
    case UndoKind::AddEntities:
    case UndoKind::DeleteEntities: {
      const bool adds = (r.kind == UndoKind::AddEntities) == forward;
      if (adds) {
        add_listed(doc, r.entities);
        return r;
      }
      auto removed = remove_listed(doc, r.entities);
      if (removed.empty()) return std::nullopt;
      r.entities = std::move(removed);
      return r;
    }
    case UndoKind::Move: {
      const double s = forward ? 1.0 : -1.0;
      for_each_id(doc, r.ids, [&](ent::Entity& e) { e.translate(s * r.params[0], s * r.params[1]); });
      return r;
    }
    case UndoKind::Rotate: {
      const double a = forward ? r.params[2] : -r.params[2];
      for_each_id(doc, r.ids, [&](ent::Entity& e) { e.rotate({r.params[0], r.params[1]}, a); });
      return r;
    }
    case UndoKind::Scale: {
      const double f = forward ? r.params[2] : 1.0 / r.params[2];
      for_each_id(doc, r.ids, [&](ent::Entity& e) { e.scale({r.params[0], r.params[1]}, f); });
      return r;
    }
    case UndoKind::Mirror:
      for_each_id(doc, r.ids, [&](ent::Entity& e) { e.mirror({r.params[0], r.params[1]}, {r.params[2], r.params[3]}); });
      return r;
    case UndoKind::PropertyChange:
      for (const PropertyChangeEntry& p : forward ? r.after : r.before) {
        if (ent::Entity* e = doc.entity_mut(p.id)) p.apply_to(*e);
      }
      doc.bump_epoch();
      return r;
    case UndoKind::GeometryChange: {
      const auto& put = forward ? r.entities[1] : r.entities[0];
      (void)doc.remove_entity(put->id());
      doc.add_entity(put->clone_box());
      doc.bump_epoch();
      return r;
    }
    case UndoKind::Batch: {
      std::vector<UndoRecord> done;
      if (forward) {
        for (UndoRecord& c : r.children) {
          if (auto back = apply(doc, std::move(c), true)) done.push_back(std::move(*back));
        }
      } else {
        for (auto it = r.children.rbegin(); it != r.children.rend(); ++it) {
          if (auto back = apply(doc, std::move(*it), false)) done.push_back(std::move(*back));
        }
        std::reverse(done.begin(), done.end());
      }
      r.children = std::move(done);
      return r;
    }
  }
  return std::nullopt;
}

}  // namespace

PropertyChangeEntry PropertyChangeEntry::of(const ent::Entity& e) {
  const ent::EntityProperties& p = e.properties();
  return PropertyChangeEntry{e.id(), p.layer, p.color, p.linetype, p.linetype_pattern, p.lineweight, p.linetype_scale};
}

void PropertyChangeEntry::apply_to(ent::Entity& e) const {
  ent::EntityProperties& p = e.properties_mut();
  p.layer = layer;
  p.color = color;
  p.linetype = linetype;
  p.linetype_pattern = linetype_pattern;
  p.lineweight = lineweight;
  p.linetype_scale = linetype_scale;
}

bool PropertyChangeEntry::same_but_layer(const PropertyChangeEntry& o) const {
  return id == o.id && color == o.color && linetype == o.linetype && linetype_pattern == o.linetype_pattern &&
         lineweight == o.lineweight && linetype_scale == o.linetype_scale;
}

std::string UndoRecord::kind_label() const {
  switch (kind) {
    case UndoKind::AddEntities: return entities.size() == 1 ? "Add Entity" : "Add Entities";
    case UndoKind::DeleteEntities: return "Delete";
    case UndoKind::Move: return "Move";
    case UndoKind::Rotate: return "Rotate";
    case UndoKind::Scale: return "Scale";
    case UndoKind::Mirror: return "Mirror";
    case UndoKind::PropertyChange: return "Property Change";
    case UndoKind::GeometryChange: return "Geometry Change";
    case UndoKind::Batch: return label;
  }
  return label;
}

UndoRecord UndoRecord::added(std::vector<std::unique_ptr<ent::Entity>> copies, std::string label) {
  UndoRecord r;
  r.kind = UndoKind::AddEntities;
  r.label = std::move(label);
  r.entities = std::move(copies);
  return r;
}

UndoRecord UndoRecord::deleted(std::vector<std::unique_ptr<ent::Entity>> copies, std::string label) {
  UndoRecord r = added(std::move(copies), std::move(label));
  r.kind = UndoKind::DeleteEntities;
  return r;
}

UndoRecord UndoRecord::geometry_change(const ent::Entity& before, const ent::Entity& after) {
  UndoRecord r;
  r.kind = UndoKind::GeometryChange;
  r.entities.push_back(before.clone_box());
  r.entities.push_back(after.clone_box());
  r.ids.push_back(before.id());
  return r;
}

UndoRecord UndoRecord::batch(std::vector<UndoRecord> records, std::string label) {
  UndoRecord r;
  r.kind = UndoKind::Batch;
  r.label = std::move(label);
  r.children = std::move(records);
  return r;
}

void UndoManager::push(UndoRecord record) {
  redo_.clear();
  undo_.push_back(std::move(record));
  while (undo_.size() > kMaxUndoRecords) undo_.pop_front();
  KIT_LOG_INFO(kLogTarget, "undo record pushed: {} ({} on the stack)", undo_.back().kind_label(), undo_.size());
}

void UndoManager::record(UndoRecord n, bool combine_layer_changes) {
  if (!combine_layer_changes || !layer_only(n) || undo_.empty() || undo_.back().kind_label() != "Property Change") {
    push(std::move(n));
    return;
  }
  UndoRecord& last = undo_.back();
  if (layer_only(last) && sorted_ids(last.after) == sorted_ids(n.before)) {
    UndoRecord merged = std::move(last);
    undo_.pop_back();
    merged.after = std::move(n.after);
    push(std::move(merged));
    return;
  }
  push(std::move(n));
}

void UndoManager::record_add_entity(const ent::Entity& entity, std::string label) {
  KIT_LOG_INFO(kLogTarget, "UndoManager: Recording add entity with id={}", entity.id().value);
  std::vector<std::unique_ptr<ent::Entity>> one;
  one.push_back(entity.clone_box());
  push(UndoRecord::added(std::move(one), std::move(label)));
  KIT_LOG_INFO(kLogTarget, "UndoManager: Undo stack size is now {}", undo_.size());
}

kit::Result<std::string, UndoError> UndoManager::undo(document::Document& doc) {
  if (undo_.empty()) return kit::Err(UndoError::NothingToUndo);
  UndoRecord r = std::move(undo_.back());
  undo_.pop_back();
  std::string label = r.kind_label();
  KIT_LOG_INFO(kLogTarget, "undo: {} ({})", label, r.label);
  if (auto back = apply(doc, std::move(r), false)) redo_.push_back(std::move(*back));
  return label;
}

kit::Result<std::string, UndoError> UndoManager::redo(document::Document& doc) {
  if (redo_.empty()) return kit::Err(UndoError::NothingToRedo);
  UndoRecord r = std::move(redo_.back());
  redo_.pop_back();
  std::string label = r.kind_label();
  if (auto back = apply(doc, std::move(r), true)) undo_.push_back(std::move(*back));
  return label;
}

void UndoManager::forget_add_of(ent::EntityId id) {
  if (undo_.empty()) return;
  const UndoRecord& r = undo_.back();
  if (r.kind == UndoKind::AddEntities && r.entities.size() == 1 && r.entities.front()->id() == id) undo_.pop_back();
}

UndoManager& UndoStacks::of(document::Document& doc) {
  if (doc.document_serial == 0) doc.document_serial = next_serial_++;
  return managers_[doc.document_serial];
}

void UndoStacks::forget(const document::Document& doc) {
  if (doc.document_serial != 0) managers_.erase(doc.document_serial);
}

}  // namespace orvo::core::undo
