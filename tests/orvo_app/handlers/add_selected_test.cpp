// ADDSELECTED: the draw command of the picked object's kind runs with the picked object's
// layer, colour, linetype and lineweight current, and the drawing's own come back when it ends.

#include <orvo/ui/app/app.hpp>
#include <orvo/ui/app/handlers/command.hpp>

#include "typed_session.hpp"

#include <orvo/cad/entities/circle.hpp>
#include <orvo/cad/entities/line.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvo::ui::app::handlers {
namespace {

namespace ent = cad::entities;
using command_line::HistoryKind;

struct Session : test::TypedSession {
  Session() {
    auto docs = app.documents->write();
    auto* doc = docs->active_document();
    core::document::Layer walls;
    walls.name = "Walls";
    doc->layers.add(walls);
  }
  // Adds `e` on layer Walls in colour 3, dashed, 0.5 mm, and selects only it.
  void add_picked(std::unique_ptr<ent::Entity> e) {
    auto docs = app.documents->write();
    auto* doc = docs->active_document();
    auto& p = e->properties_mut();
    p.layer = "WALLS";  // found ignoring case; the table's own spelling becomes current
    p.color = ent::ColorIndex{3};
    p.linetype_pattern.kind = ent::LinePatternKind::Dashed;
    p.lineweight = 0.5f;
    doc->clear_selection();
    doc->selection.insert(e->id());
    doc->add_entity(std::move(e));
  }
  ent::EntityId next_id() { return app.documents->write()->active_document()->next_entity_id(); }
  // The current layer, colour, linetype and lineweight of the drawing.
  std::string current() const {
    auto docs = app.documents->read();
    const auto* doc = docs->active_document();
    return doc->layers.current + " " + std::to_string(doc->settings.cecolor) + " " + doc->current_linetype + " " +
           std::to_string(doc->settings.celweight);
  }
  const ent::Entity* newest() const {
    auto docs = app.documents->read();
    const ent::Entity* out = nullptr;
    for (const auto& [id, e] : docs->active_document()->entities()) {
      if (out == nullptr || id.value > out->id().value) out = e.get();
    }
    return out;
  }
};

TEST(AddSelected, LineRunDrawsWithThePickedPropertiesThenRestores) {
  Session s;
  const std::string before = s.current();
  EXPECT_EQ(before, "0 256 BYLAYER -1");
  s.add_picked(std::make_unique<ent::Line>(s.next_id(), 0, 0, 1, 1));
  s.run({"ADDSELECTED"});
  EXPECT_TRUE(s.has("ADDSELECTED: drawing a new LINE with the selected object's properties.", HistoryKind::Notice));
  EXPECT_EQ(s.current(), "Walls 3 Dashed 50");
  s.run({"10,0", "20,0", "20,10"});
  EXPECT_EQ(s.current(), "Walls 3 Dashed 50");  // the run goes on with them
  s.run({""});
  EXPECT_EQ(s.current(), before);
  const auto* line = s.newest();
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->properties().layer, "Walls");
  EXPECT_EQ(line->properties().color, ent::EntityColor(ent::ColorIndex{3}));
  s.run({"LINE 0,5 5,5", ""});
  EXPECT_EQ(s.newest()->properties().layer, "0");
}

TEST(AddSelected, CircleRestoresOnceMadeAndEscapeRestoresToo) {
  Session s;
  s.add_picked(std::make_unique<ent::Circle>(s.next_id(), 0, 0, 1.0));
  s.run({"ADDSELECTED", "5,5", "2"});
  EXPECT_EQ(s.newest()->properties().layer, "Walls");
  EXPECT_EQ(s.current(), "0 256 BYLAYER -1");

  s.add_picked(std::make_unique<ent::Circle>(s.next_id(), 9, 9, 1.0));
  s.run({"ADDSELECTED"});
  EXPECT_EQ(s.current(), "Walls 3 Dashed 50");
  s.app.command_line.events.emplace_back(command_line::ev::Cancel{});
  drain_command_events(s.app);
  EXPECT_EQ(s.current(), "0 256 BYLAYER -1");
}

TEST(AddSelected, Refusals) {
  Session s;
  s.run({"ADDSELECTED"});
  EXPECT_TRUE(s.has("Select object:", HistoryKind::Message));
  s.run({""});
  EXPECT_TRUE(s.has("ADDSELECTED: No objects selected.", HistoryKind::Error));
  s.run({"LINE 0,0 1,0", "", "CIRCLE 5,5 1"});
  s.select_all();
  s.run({"ADDSELECTED"});
  EXPECT_TRUE(s.has("ADDSELECTED: Select a single object.", HistoryKind::Error));
  s.run({"POINT 3,3"});
  const ent::EntityId point = s.newest()->id();
  {
    auto docs = s.app.documents->write();
    auto* doc = docs->active_document();
    doc->clear_selection();
    doc->selection.insert(point);
  }
  s.run({"ADDSELECTED"});
  EXPECT_TRUE(s.has("ADDSELECTED: Point objects are not supported. Supported types: Line, Circle, Arc, Polyline, Text, "
                    "MText, Hatch.",
                    HistoryKind::Notice));
  EXPECT_EQ(s.current(), "0 256 BYLAYER -1");
}

}  // namespace
}  // namespace orvo::ui::app::handlers
