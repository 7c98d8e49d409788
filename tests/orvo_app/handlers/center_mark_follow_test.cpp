// A centre mark follows its circle through MOVE, UNDO and REDO typed at the command line.

#include <orvo/ui/app/app.hpp>
#include <orvo/ui/app/handlers/command.hpp>

#include <orvo/cad/entities/center_mark.hpp>
#include <orvo/cad/entities/circle.hpp>

#include <gtest/gtest.h>

namespace orvo::ui::app::handlers {
namespace {

namespace ent = cad::entities;

TEST(CenterMarkFollow, MoveUndoRedo) {
  App app{AppInit{nullptr, false}};
  ent::EntityId mark;
  {
    auto docs = app.documents->write();
    core::document::Document& doc = docs->new_drawing();
    const ent::EntityId circle = doc.next_entity_id();
    doc.add_entity(std::make_unique<ent::Circle>(circle, 0.0, 0.0, 5.0));
    mark = doc.next_entity_id();
    auto m = std::make_unique<ent::CenterMark>(mark, ent::Point2{0, 0}, 5.0, 1.0, 1.0, true);
    m->associated = circle;
    doc.add_entity(std::move(m));
  }
  auto centre = [&] {
    auto docs = app.documents->read();
    return ent::entity_cast<ent::CenterMark>(*docs->active_document()->entity(mark))->center;
  };
  // The circle alone is picked on its rim.
  for (const char* line : {"MOVE", "5,0", "", "0,0", "10,10"}) {
    app.command_line.input = line;
    app.command_line.submit();
    drain_command_events(app);
  }
  EXPECT_EQ(centre(), (ent::Point2{10, 10}));
  for (const char* line : {"UNDO"}) {
    app.command_line.input = line;
    app.command_line.submit();
    drain_command_events(app);
  }
  EXPECT_EQ(centre(), (ent::Point2{0, 0}));
  app.command_line.input = "REDO";
  app.command_line.submit();
  drain_command_events(app);
  EXPECT_EQ(centre(), (ent::Point2{10, 10}));
}

}  // namespace
}  // namespace orvo::ui::app::handlers
