#pragma once
// Undo history of one drawing. Every open drawing owns its own manager (UndoStacks), so undoing in
// one drawing can never touch another. A record holds deep copies of the entities it concerns;
// applying it changes only the document handed in.

#include <orvo/cad/entities/entity.hpp>
#include <orvo/core/document/document.hpp>

#include <kit/result.hpp>
#include <kit/vec.hpp>

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace orvo::core::undo {

inline constexpr std::size_t kMaxUndoRecords = 100;

enum class UndoKind : std::uint8_t {
  AddEntities = 0,
  DeleteEntities = 1,
  Move = 2,            // params: dx, dy
  Rotate = 3,          // params: centre x, y, angle (radians, counter-clockwise)
  Scale = 4,           // params: centre x, y, factor (never 0)
  Mirror = 5,          // params: first point x, y, second point x, y
  PropertyChange = 6,  // before / after
  GeometryChange = 7,  // entities: [before, after]
  Batch = 8,           // children, label chosen by the command
};

// The properties a Property Change sets back, for one entity.
struct PropertyChangeEntry {
  cad::entities::EntityId id;
  std::string layer;
  cad::entities::EntityColor color;
  std::string linetype;
  cad::entities::LinePattern linetype_pattern;
  float lineweight = 0.0f;
  double linetype_scale = 1.0;

  static PropertyChangeEntry of(const cad::entities::Entity& e);
  void apply_to(cad::entities::Entity& e) const;
  // Everything but the layer equal.
  bool same_but_layer(const PropertyChangeEntry& o) const;
};

struct UndoRecord {
  UndoKind kind = UndoKind::AddEntities;
  std::string label;  // the command that made it; what a Batch reports
  std::vector<std::unique_ptr<cad::entities::Entity>> entities;  // copies as they were when recorded
  std::vector<cad::entities::EntityId> ids;
  std::array<double, 4> params{0, 0, 0, 0};
  std::vector<PropertyChangeEntry> before, after;
  std::vector<UndoRecord> children;

  // What UNDO and REDO report: "Add Entity", "Add Entities", "Delete", "Move", "Rotate", "Scale",
  // "Mirror", "Property Change", "Geometry Change", or a Batch's own label.
  std::string kind_label() const;

  static UndoRecord added(std::vector<std::unique_ptr<cad::entities::Entity>> copies, std::string label = {});
  static UndoRecord deleted(std::vector<std::unique_ptr<cad::entities::Entity>> copies, std::string label = {});
  static UndoRecord geometry_change(const cad::entities::Entity& before, const cad::entities::Entity& after);
  static UndoRecord batch(std::vector<UndoRecord> records, std::string label);
};

enum class UndoError : std::uint8_t { NothingToUndo, NothingToRedo };

class UndoManager {
 public:
  // Pushes a record: the redo side empties and the oldest record goes beyond the limit.
  void push(UndoRecord record);
  // Pushes, first folding a layer-only Property Change into the newest record when that one is a
  // layer-only change of the same entities (a run of layer changes undoes in one step).
  void record(UndoRecord record, bool combine_layer_changes);
  void record_add_entity(const cad::entities::Entity& entity, std::string label = "Add");
  // Takes back the newest record and applies its reverse to `doc`; returns its label. A record
  // whose entities are gone is dropped from both sides.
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
