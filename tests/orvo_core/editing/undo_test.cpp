// The undo history of one drawing: the 100-record limit, redo emptied by a new record, the layer
// change merge, and exact restoring of the entity records by undo and redo.

#include <orvo/cad/entities/line.hpp>
#include <orvo/core/undo/undo_manager.hpp>

#include <gtest/gtest.h>

#include <numbers>

namespace orvo::core::undo {
namespace {

namespace ent = cad::entities;

std::unique_ptr<ent::Line> line(document::Document& doc, double x) {
  return std::make_unique<ent::Line>(doc.next_entity_id(), x, 0, x + 1, 0);
}

const ent::Line& line_of(const document::Document& doc, ent::EntityId id) {
  return *ent::entity_cast<ent::Line>(*doc.entity(id));
}

UndoRecord layer_change(std::vector<const ent::Entity*> es, std::string from, std::string to) {
  UndoRecord r;
  r.kind = UndoKind::PropertyChange;
  for (const ent::Entity* e : es) {
    r.before.push_back(PropertyChangeEntry::of(*e));
    r.before.back().layer = from;
    r.after.push_back(PropertyChangeEntry::of(*e));
    r.after.back().layer = to;
  }
  return r;
}

TEST(UndoHistory, KeepsTheLast100Records) {
  document::Document doc("d");
  UndoManager m;
  for (int i = 0; i < 101; ++i) {
    auto e = line(doc, i);
    m.record_add_entity(*e);
    doc.add_entity(std::move(e));
  }
  EXPECT_EQ(m.undo_count(), 100u);
  for (int i = 0; i < 100; ++i) ASSERT_TRUE(m.undo(doc).has_value());
  // The first line's record fell off the end: it stays.
  EXPECT_EQ(doc.entities().size(), 1u);
  EXPECT_EQ(m.undo(doc).error(), UndoError::NothingToUndo);
  // A new record empties the redo side.
  ASSERT_TRUE(m.redo(doc).has_value());
  auto e = line(doc, 500);
  m.record_add_entity(*e);
  EXPECT_EQ(m.redo(doc).error(), UndoError::NothingToRedo);
}

TEST(UndoHistory, LayerOnlyChangesOfTheSameEntitiesMerge) {
  document::Document doc("d");
  auto a = line(doc, 0), b = line(doc, 5);
  const ent::Entity *pa = a.get(), *pb = b.get();
  doc.add_entity(std::move(a));
  doc.add_entity(std::move(b));
  UndoManager m;
  m.record(layer_change({pa, pb}, "A", "B"), true);
  m.record(layer_change({pb, pa}, "B", "C"), true);  // same entities in another order
  ASSERT_EQ(m.undo_count(), 1u);
  ASSERT_EQ(m.undo(doc).value(), "Property Change");
  EXPECT_EQ(doc.entity(pa->id())->properties().layer, "A");
  EXPECT_EQ(doc.entity(pb->id())->properties().layer, "A");

  // A colour change ends the run; other entities, or merging switched off, never merge.
  UndoManager n;
  n.record(layer_change({pa}, "A", "B"), true);
  UndoRecord colour = layer_change({pa}, "B", "B");
  colour.after.front().color = ent::ColorIndex{1};
  n.record(std::move(colour), true);
  n.record(layer_change({pa}, "B", "C"), true);
  n.record(layer_change({pb}, "A", "C"), true);
  n.record(layer_change({pb}, "C", "D"), false);
  EXPECT_EQ(n.undo_count(), 5u);
}

TEST(UndoHistory, BatchesAndMotionsRestoreTheExactRecords) {
  document::Document doc("d");
  auto a = line(doc, 0);
  const ent::EntityId id = a->id();
  const ent::Line original = *a;
  doc.add_entity(std::move(a));
  UndoManager m;

  // A trim-like batch: one piece added, the source deleted.
  auto piece = line(doc, 0);
  piece->end = {0.5, 0};
  const ent::EntityId piece_id = piece->id();
  std::vector<std::unique_ptr<ent::Entity>> added, deleted;
  added.push_back(piece->clone_box());
  deleted.push_back(doc.remove_entity(id));
  doc.add_entity(std::move(piece));
  std::vector<UndoRecord> members;
  members.push_back(UndoRecord::added(std::move(added)));
  members.push_back(UndoRecord::deleted(std::move(deleted)));
  m.push(UndoRecord::batch(std::move(members), "TRIM"));
  EXPECT_EQ(m.undo(doc).value(), "TRIM");
  EXPECT_EQ(doc.entity(piece_id), nullptr);
  EXPECT_EQ(line_of(doc, id).end, original.end);
  EXPECT_EQ(m.redo(doc).value(), "TRIM");
  EXPECT_EQ(doc.entity(id), nullptr);
  EXPECT_EQ(line_of(doc, piece_id).end.x, 0.5);

  // A quarter turn undone and redone comes back to the same place.
  UndoRecord turn;
  turn.kind = UndoKind::Rotate;
  turn.ids = {piece_id};
  turn.params = {0, 0, std::numbers::pi / 2, 0};
  doc.entity_mut(piece_id)->rotate({0, 0}, std::numbers::pi / 2);
  m.push(std::move(turn));
  EXPECT_EQ(m.undo(doc).value(), "Rotate");
  EXPECT_NEAR(line_of(doc, piece_id).end.x, 0.5, 1e-12);
  EXPECT_NEAR(line_of(doc, piece_id).end.y, 0.0, 1e-12);
  ASSERT_TRUE(m.redo(doc).has_value());
  EXPECT_NEAR(line_of(doc, piece_id).end.y, 0.5, 1e-12);

  // An addition whose entity is gone leaves both sides.
  auto lone = line(doc, 9);
  m.record_add_entity(*lone);
  EXPECT_EQ(m.undo(doc).value(), "Add Entity");
  EXPECT_EQ(m.redo(doc).error(), UndoError::NothingToRedo);
}

}  // namespace
}  // namespace orvo::core::undo
