// MTEXT's two corners, or a corner and a typed width, open the in-place editor on a new MTEXT
// box; the editor's commit makes one MTEXT that undo takes back.

#include <orvo/cad/entities/mtext.hpp>
#include <orvo/ui/app/app.hpp>
#include <orvo/ui/app/text_inplace.hpp>

#include "typed_session.hpp"

#include <gtest/gtest.h>

#include <variant>

namespace orvo::ui::app::handlers {
namespace {

namespace ent = cad::entities;
using command_line::HistoryKind;

TEST(MTextCommand, TwoCornersOpenTheEditorOnTheBoxBetweenThem) {
  struct Case {
    std::vector<std::string> lines;
    kit::Vec2 anchor;
    double width;
  };
  const Case cases[] = {
      {{"MTEXT", "30,5", "10,20"}, {10, 20}, 20.0},  // corners in any order: top-left and the x span
      {{"MTEXT", "10,5", "10,20"}, {10, 20}, 0.0},   // one x: no width
      {{"MT", "0,0", "W", "40"}, {0, 0}, 40.0},      // the width typed after the first corner
  };
  for (const Case& c : cases) {
    test::TypedSession s;
    s.run({c.lines.front()});
    EXPECT_TRUE(s.has("Specify first corner:", HistoryKind::Message));
    s.run(std::vector<std::string>(c.lines.begin() + 1, c.lines.end()));
    const TextInplaceState& ed = s.app.text_inplace;
    ASSERT_TRUE(ed.active) << c.lines[1];
    ASSERT_TRUE(ed.new_mtext);
    EXPECT_EQ(ed.insertion_point.x, c.anchor.x);
    EXPECT_EQ(ed.insertion_point.y, c.anchor.y);
    EXPECT_EQ(ed.new_mtext->width, c.width) << c.lines[1] << " " << c.lines.back();
    EXPECT_EQ(ed.height, 2.5);
    EXPECT_FALSE(s.app.command_line.active_command);
    EXPECT_TRUE(s.has("Specify opposite corner or [Height/Rotation/Style/Width]:", HistoryKind::Message));
  }
}

TEST(MTextCommand, OptionAnswersShapeTheTextAndAreSpentByIt) {
  test::TypedSession s;
  s.run({"MTEXT", "0,0", "H", "5", "J", "MC", "R", "30", "15,-5"});
  TextInplaceState& ed = s.app.text_inplace;
  ASSERT_TRUE(ed.active);
  EXPECT_EQ(ed.height, 5.0);
  EXPECT_EQ(ed.rotation_deg, 30.0);
  EXPECT_EQ(ed.new_mtext->attachment, 5);
  EXPECT_EQ(ed.new_mtext->width, 15.0);
  EXPECT_EQ(s.app.command_line.pending.mtext_height, 0.0);  // the next MTEXT starts afresh
  // The editor commits one MTEXT, paragraphs joined, with the box's values; undo removes it.
  ed.text = "Line one\nLine two";
  auto actions = text_inplace_on_enter(ed);
  ASSERT_FALSE(ed.active);
  ASSERT_TRUE(std::holds_alternative<CreateMText>(actions.front()));
  {
    auto docs = s.app.documents->write();
    core::document::Document* doc = docs->active_document();
    const auto id = apply_create_mtext(*doc, s.app.handlers.undo.of(*doc), std::get<CreateMText>(actions.front()));
    ASSERT_TRUE(id);
    const auto* m = ent::entity_cast<ent::MText>(*doc->entity(*id));
    EXPECT_EQ(m->content, "Line one\\PLine two");
    EXPECT_EQ(m->width, 15.0);
    EXPECT_EQ(m->attachment, 5);
    EXPECT_EQ(m->rotation, 30.0);
    EXPECT_EQ(m->height, 5.0);
    EXPECT_EQ(m->position.x, 0.0);
    EXPECT_EQ(m->position.y, 0.0);
  }
  s.run({"UNDO"});
  EXPECT_TRUE(s.app.documents->read()->active_document()->entities().empty());
}

TEST(MTextCommand, BlankTextMakesNothingAndEscapeEndsTheCorners) {
  test::TypedSession s;
  s.run({"MTEXT", "0,0", "10,-10"});
  s.app.text_inplace.text = "   ";
  auto actions = text_inplace_on_enter(s.app.text_inplace);
  ASSERT_EQ(actions.size(), 1u);
  EXPECT_TRUE(std::holds_alternative<FinishText>(actions.front()));
  // Cancel between the corners: the next point starts nothing.
  s.run({"MTEXT", "0,0"});
  s.app.command_line.events.emplace_back(command_line::ev::Cancel{});
  drain_command_events(s.app);
  s.app.text_inplace = TextInplaceState{};
  s.run({"5,5"});
  EXPECT_FALSE(s.app.text_inplace.active);
  EXPECT_FALSE(s.app.handlers.mtext_first_corner);
}

}  // namespace
}  // namespace orvo::ui::app::handlers
