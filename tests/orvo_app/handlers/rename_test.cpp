// RENAME typed on the command line: the three questions, then the rename in the active drawing
// with everything that names the object following it.

#include <orvo/cad/entities/dimension.hpp>
#include <orvo/cad/entities/insert.hpp>
#include <orvo/cad/entities/line.hpp>
#include <orvo/cad/entities/text.hpp>
#include <orvo/ui/app/app.hpp>

#include "typed_session.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace orvo::ui::app::handlers {
namespace {

namespace ent = cad::entities;
using command_line::HistoryKind;

struct RenameFixture : test::TypedSession {
  ent::EntityId line_id, insert_id, text_id, dim_id;
  RenameFixture() {
    auto docs = app.documents->write();
    core::document::Document* doc = docs->active_document();
    core::document::Layer walls;
    walls.name = "Wall";
    doc->layers.add(walls);
    doc->layers.current = "Wall";
    core::document::BlockDefinition door;
    door.name = "Door";
    doc->blocks.emplace("Door", door);
    core::document::TextStyle notes;
    notes.name = "Notes";
    doc->text_styles.styles.emplace("Notes", notes);
    auto line = std::make_unique<ent::Line>(doc->next_entity_id(), 0.0, 0.0, 1.0, 0.0);
    line->properties_mut().layer = "Wall";
    line_id = line->id();
    doc->add_entity(std::move(line));
    auto insert = std::make_unique<ent::Insert>(doc->next_entity_id(), "Door", 5.0, 5.0);
    insert_id = insert->id();
    doc->add_entity(std::move(insert));
    auto text = std::make_unique<ent::Text>(doc->next_entity_id(), "A", ent::Point2{0, 0}, 2.5);
    text->style = "Notes";
    text_id = text->id();
    doc->add_entity(std::move(text));
    auto dim = std::make_unique<ent::Dimension>(doc->next_entity_id());
    dim->style_name = "ISO-25";
    dim_id = dim->id();
    doc->add_entity(std::move(dim));
    doc->mark_saved();
  }
  template <typename T>
  const T& get(ent::EntityId id) {
    return *ent::entity_cast<T>(*app.documents->read()->active_document()->entity(id));
  }
  const core::document::Document& doc() { return *app.documents->read()->active_document(); }
};

TEST(TypedRename, AsksTypeOldAndNewNameThenRenamesTheLayerAndItsEntities) {
  RenameFixture s;
  s.run({"-RENAME", "L"});
  EXPECT_EQ(s.app.command_line.history.back().text, "Enter named object type [Block/Layer/Style/Dimstyle/LType]:");
  s.run({"LA", "Wall", "Walls"});
  EXPECT_TRUE(s.has("RENAME: Layer \"Wall\" to \"Walls\"", HistoryKind::Notice));
  EXPECT_TRUE(s.has("RENAME: Layer \"Wall\" renamed to \"Walls\".", HistoryKind::Message));
  EXPECT_FALSE(s.app.command_line.active_command);
  EXPECT_FALSE(s.app.handlers.rename_dialog.open);  // the typed form needs no window
  EXPECT_EQ(s.get<ent::Line>(s.line_id).properties().layer, "Walls");
  EXPECT_EQ(s.doc().layers.current, "Walls");
  EXPECT_TRUE(s.doc().modified());  // a rename is a change to be saved
  // The typed state is spent: the next RENAME opens the window.
  s.run({"RENAME"});
  EXPECT_TRUE(s.app.handlers.rename_dialog.open);
}

TEST(TypedRename, EachKindFollowsItsNameAndRefusalsChangeNothing) {
  struct Case {
    std::string line;
    std::string reply;
    bool error;
  };
  const Case cases[] = {
      {"-RENAME B Door Gate", "RENAME: Block \"Door\" renamed to \"Gate\".", false},
      {"-RENAME ST Notes Labels", "RENAME: Text style \"Notes\" renamed to \"Labels\".", false},
      {"-RENAME D ISO-25 Metric", "RENAME: Dimension style \"ISO-25\" renamed to \"Metric\".", false},
      {"-RENAME LA 0 Zero", "RENAME: Cannot rename layer \"0\".", true},
      {"-RENAME LA defpoints X", "RENAME: Cannot rename layer \"defpoints\".", true},
      {"-RENAME LA Nope X", "RENAME: Layer \"Nope\" not found or \"X\" already exists.", true},
      {"-RENAME B *Model_Space X", "RENAME: Cannot rename anonymous blocks.", true},
      {"-RENAME B Nope X", "RENAME: Block \"Nope\" not found.", true},
      {"-RENAME ST standard X", "RENAME: Cannot rename the Standard text style.", true},
      {"-RENAME ST Notes STANDARD", "RENAME: Text style \"STANDARD\" already exists.", true},
      {"-RENAME D Standard X", "RENAME: Cannot rename the Standard dimension style.", true},
      {"-RENAME D ISO-25 Annotative",
       "RENAME: Dimension style \"ISO-25\" not found or \"Annotative\" already exists.", true},
      {"-RENAME LT Continuous Solid",
       "RENAME: Linetypes are predefined and cannot be renamed. Use the Linetype Manager to change linetype "
       "assignments.",
       true},
  };
  for (const Case& c : cases) {
    RenameFixture s;
    s.run({c.line});
    ASSERT_FALSE(s.app.command_line.history.empty());
    EXPECT_EQ(s.app.command_line.history.back().text, c.reply) << c.line;
    EXPECT_EQ(s.app.command_line.history.back().kind == HistoryKind::Error, c.error) << c.line;
    EXPECT_EQ(s.doc().modified(), !c.error) << c.line;
    EXPECT_FALSE(s.app.command_line.active_command) << c.line;
  }
  RenameFixture s;
  s.run({"-RENAME B Door Gate", "-RENAME ST Notes Labels", "-RENAME D ISO-25 Metric"});
  EXPECT_TRUE(s.doc().blocks.contains("Gate"));
  EXPECT_FALSE(s.doc().blocks.contains("Door"));
  EXPECT_EQ(s.doc().blocks.at("Gate").name, "Gate");
  EXPECT_EQ(s.get<ent::Insert>(s.insert_id).block_name, "Gate");
  EXPECT_EQ(s.get<ent::Text>(s.text_id).style, "Labels");
  EXPECT_EQ(s.doc().text_styles.styles.at("Labels").name, "Labels");
  EXPECT_EQ(s.get<ent::Dimension>(s.dim_id).style_name, "Metric");
  EXPECT_TRUE(s.doc().dimension_styles.styles.contains("Metric"));
}

TEST(TypedRename, NoDrawingOpenRenamesNothing) {
  test::TypedSession s;
  s.run({"CLOSE"});
  ASSERT_EQ(s.app.documents->read()->active_document(), nullptr);
  s.run({"-RENAME", "LA", "A", "B"});
  EXPECT_TRUE(s.has("RENAME: Layer \"A\" to \"B\"", HistoryKind::Notice));
  EXPECT_FALSE(s.app.handlers.rename_dialog.open);
  EXPECT_TRUE(s.app.command_line.pending.rename_old.empty());
}

}  // namespace
}  // namespace orvo::ui::app::handlers
