#include <orvo/core/undo/undo_manager.hpp>

#include <kit/log.hpp>

namespace orvo::core::undo {

namespace {

constexpr std::string_view kLogTarget = "orvo::core::undo";

// Adds copies of the record's entities (each under its own id) to the document.
void add_copies(document::Document& doc, const UndoRecord& r) {
  for (const auto& e : r.entities) doc.add_entity(e->clone_box());
}

void remove_all(document::Document& doc, const UndoRecord& r) {
  for (const auto& e : r.entities) (void)doc.remove_entity(e->id());
}

// Carries out a record forward (redo) or backward (undo).
void apply(document::Document& doc, const UndoRecord& r, bool forward) {
  const bool adds = (r.kind == UndoKind::AddEntities) == forward;
  if (adds) {
    add_copies(doc, r);
  } else {
    remove_all(doc, r);
  }
}

}  // namespace

std::string_view UndoRecord::kind_label() const {
  if (kind == UndoKind::DeleteEntities) return "Delete";
  return entities.size() == 1 ? "Add Entity" : "Add Entities";
}

void UndoManager::push(UndoRecord record) {
  redo_.clear();
  undo_.push_back(std::move(record));
  while (undo_.size() > kMaxUndoRecords) undo_.pop_front();
  KIT_LOG_INFO(kLogTarget, "undo record pushed: {} ({} on the stack)", undo_.back().label, undo_.size());
}

void UndoManager::record_add_entity(const cad::entities::Entity& entity, std::string label) {
  UndoRecord r{.kind = UndoKind::AddEntities, .label = std::move(label), .entities = {}};
  r.entities.push_back(entity.clone_box());
  push(std::move(r));
}

kit::Result<std::string, UndoError> UndoManager::undo(document::Document& doc) {
  if (undo_.empty()) return kit::Err(UndoError::NothingToUndo);
  UndoRecord r = std::move(undo_.back());
  undo_.pop_back();
  apply(doc, r, false);
  KIT_LOG_INFO(kLogTarget, "undo: {} ({})", r.kind_label(), r.label);
  std::string label(r.kind_label());
  redo_.push_back(std::move(r));
  return label;
}

kit::Result<std::string, UndoError> UndoManager::redo(document::Document& doc) {
  if (redo_.empty()) return kit::Err(UndoError::NothingToRedo);
  UndoRecord r = std::move(redo_.back());
  redo_.pop_back();
  apply(doc, r, true);
  std::string label(r.kind_label());
  undo_.push_back(std::move(r));
  return label;
}

void UndoManager::forget_add_of(cad::entities::EntityId id) {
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
