#pragma once
// Undo history of one drawing. Every open drawing owns its own manager (UndoStacks), so undoing in
// one drawing can never touch another. A record holds deep copies of the entities it concerns;
// applying it changes only the document handed in.

#include <orvo/cad/entities/entity.hpp>
#include <orvo/core/document/document.hpp>

#include <kit/result.hpp>

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace orvo::core::undo {

inline constexpr std::size_t kMaxUndoRecords = 100;

enum class UndoKind : std::uint8_t { AddEntities = 0, DeleteEntities = 1 };

struct UndoRecord {
  UndoKind kind = UndoKind::AddEntities;
  std::string label;  // the command that made it, for the log
  std::vector<std::unique_ptr<cad::entities::Entity>> entities;  // copies as they were when recorded

  // What UNDO and REDO report: "Add Entity", "Add Entities" or "Delete".
  std::string_view kind_label() const;
};

enum class UndoError : std::uint8_t { NothingToUndo, NothingToRedo };

class UndoManager {
 public:
  // Pushes a record: the redo side empties and the oldest record goes beyond the limit.
  void push(UndoRecord record);
  void record_add_entity(const cad::entities::Entity& entity, std::string label = "Add");
  // Takes back the newest record and applies its reverse to `doc`; returns its kind label.
  [[nodiscard]] kit::Result<std::string, UndoError> undo(document::Document& doc);
  [[nodiscard]] kit::Result<std::string, UndoError> redo(document::Document& doc);
  // Drops the newest record when it only adds the entity `id` (a LINE segment taken back with its
  // Undo option leaves no record that would refer to a removed entity).
  void forget_add_of(cad::entities::EntityId id);

  std::size_t undo_count() const { return undo_.size(); }
  std::size_t redo_count() const { return redo_.size(); }
  const UndoRecord* newest() const { return undo_.empty() ? nullptr : &undo_.back(); }

 private:
  std::deque<UndoRecord> undo_;
  std::vector<UndoRecord> redo_;
};

// The managers of the open drawings, one per drawing, keyed by the drawing's serial (handed out
// here the first time a drawing is seen).
class UndoStacks {
 public:
  UndoManager& of(document::Document& doc);
  // The drawing closed: its history goes with it.
  void forget(const document::Document& doc);
  std::size_t size() const { return managers_.size(); }

 private:
  std::map<std::uint64_t, UndoManager> managers_;
  std::uint64_t next_serial_ = 1;
};

}  // namespace orvo::core::undo
