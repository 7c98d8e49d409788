// The command line follows the active drawing: lines swap with the drawing and a command running
// in the drawing left behind ends.

#include <orvo/ui/app/app.hpp>
#include <orvo/ui/app/handlers/document_switch.hpp>

#include "typed_session.hpp"

#include <gtest/gtest.h>

namespace orvo::ui::app::handlers {
namespace {

using command_line::HistoryKind;

void activate(test::TypedSession& s, std::size_t index) {
  s.app.documents->write()->active = index;
  sync_active_document_state(s.app);
}

TEST(DocumentSwitch, EachDrawingKeepsItsOwnLinesAndTheFirstKeepsTheWelcome) {
  test::TypedSession s;
  const std::size_t welcome = s.app.command_line.history.size();
  ASSERT_GT(welcome, 0u);
  s.run({"CIRCLE", "0,0", "5"});
  const std::size_t first_lines = s.app.command_line.history.size();
  ASSERT_GT(first_lines, welcome);
  s.run({"NEW"});
  // The new drawing starts with only what NEW itself says.
  ASSERT_EQ(s.app.command_line.history.size(), 1u);
  EXPECT_EQ(s.app.command_line.history.back().text, "New document created");
  EXPECT_TRUE(s.app.command_line.recall.empty());
  s.run({"POINT", "1,1"});
  activate(s, 0);
  const std::size_t back_lines = s.app.command_line.history.size();
  EXPECT_GT(back_lines, first_lines);  // its own lines, up to the NEW typed there
  EXPECT_FALSE(s.has("New document created", HistoryKind::Notice));
  EXPECT_EQ(s.app.command_line.recall.back(), "NEW");
  activate(s, 0);  // a second call changes nothing
  EXPECT_EQ(s.app.command_line.history.size(), back_lines);
  activate(s, 1);
  EXPECT_TRUE(s.has("New document created", HistoryKind::Notice));
  EXPECT_EQ(s.app.command_line.recall.back(), "1,1");
}

TEST(DocumentSwitch, CommandsOfTheDrawingLeftEnd) {
  struct Case {
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {{"TEXT", "0,0"}},                 // waiting for the height
      {{"LINE", "0,0"}},                 // between points
      {{"CIRCLE", "0,0", "5", "ARRAY"}}, // ARRAY's first question
      {{"CENTERMARK", "L"}},             // the centre-mark layer question
  };
  for (const Case& c : cases) {
    test::TypedSession s;
    s.run({"NEW"});
    activate(s, 0);
    s.run(c.lines);
    ASSERT_TRUE(s.app.command_line.active_command) << c.lines.front();
    s.app.handlers.current_table_cell = TableCellRef{cad::entities::EntityId{1}, 0, 0};  // a cell picked here
    activate(s, 1);
    EXPECT_FALSE(s.app.handlers.current_table_cell) << c.lines.front();
    const command_line::PendingPrompt& p = s.app.command_line.pending;
    EXPECT_FALSE(s.app.command_line.active_command) << c.lines.front();
    EXPECT_EQ(p.text_prompt_stage, 0) << c.lines.front();
    EXPECT_FALSE(p.array_type_step || p.centermark_layer_pending) << c.lines.front();
    EXPECT_EQ(s.app.handlers.draw.mode, viewport::input::ViewportMode::Select) << c.lines.front();
    // A point typed now is not taken as an answer for the other drawing.
    s.run({"3,3"});
    EXPECT_TRUE(s.app.documents->read()->active_document()->entities().empty()) << c.lines.front();
  }
}

TEST(DocumentSwitch, ClosedDrawingsLeaveNoLinesBehind) {
  test::TypedSession s;
  s.run({"NEW", "NEW"});
  activate(s, 0);
  activate(s, 2);
  EXPECT_EQ(s.app.command_line.saved_lines.size(), 2u);
  s.run({"CLOSE"});
  EXPECT_EQ(s.app.command_line.saved_lines.size(), 1u);
  EXPECT_TRUE(s.has("Document closed", HistoryKind::Notice));  // said in the drawing now shown
}

}  // namespace
}  // namespace orvo::ui::app::handlers
