// TEXT typed at the command line: start point, height (asked unless the style fixes it),
// rotation, then one text per line, each below the last; an empty line ends the command.

#include <orvo/ui/app/app.hpp>
#include <orvo/ui/app/handlers/command.hpp>
#include <orvo/ui/app/handlers/edit_commands.hpp>

#include "typed_session.hpp"

#include <orvo/cad/entities/text.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace orvo::ui::app::handlers {
namespace {

namespace ent = cad::entities;
using command_line::HistoryKind;

struct Session : test::TypedSession {
  // The texts of the drawing in id order.
  std::vector<ent::Text> texts() const {
    std::vector<ent::Text> out;
    auto docs = app.documents->read();
    for (const auto& [id, e] : docs->active_document()->entities()) {
      if (const auto* t = ent::entity_cast<ent::Text>(*e)) out.push_back(*t);
    }
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.id().value < b.id().value; });
    return out;
  }
  // A point picked in the drawing area.
  void pick(double x, double y) {
    ASSERT_TRUE(edit_pick_pending(app));
    handle_edit_pick(app, {x, y}, 0.5);
    drain_command_events(app);  // as the next frame does
  }
  void set_style_height(double h) {
    auto docs = app.documents->write();
    auto* doc = docs->active_document();
    doc->text_styles.styles.at("STANDARD").height = h;
  }
};

TEST(TextCommand, LinesStackBelowTheFirstAlongTheRotation) {
  Session s;
  s.set_style_height(0.0);
  s.run({"TEXT", "10,20"});
  EXPECT_TRUE(s.has("Specify height <2.5000>:", HistoryKind::Message));
  s.run({"-1"});
  EXPECT_TRUE(s.has("Height must be a positive number:", HistoryKind::Error));
  s.run({"5", "30"});
  EXPECT_TRUE(s.has("Enter text (Enter = new line, empty Enter = finish):", HistoryKind::Message));
  s.run({"Hello", "  ", "World"});  // a blank line ends the entry; "World" is a command word then
  auto t = s.texts();
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].value, "Hello");
  EXPECT_FALSE(s.app.command_line.active_command && *s.app.command_line.active_command == "TEXT");

  s.run({"TEXT", "10,20", "", "30", "one", "two", ""});
  t = s.texts();
  ASSERT_EQ(t.size(), 3u);
  EXPECT_DOUBLE_EQ(t[1].height, 5.0);  // the height used last is offered and taken
  EXPECT_DOUBLE_EQ(t[1].rotation, 30.0);
  EXPECT_EQ(t[1].insertion, (ent::Point2{10, 20}));
  const double k = 5.0 / 3.0 * 5.0;
  EXPECT_NEAR(t[2].insertion.x, 10 + k * 0.5, 1e-12);
  EXPECT_NEAR(t[2].insertion.y, 20 - k * std::sqrt(3.0) / 2.0, 1e-12);
  EXPECT_EQ(t[2].value, "two");
  EXPECT_FALSE(s.app.command_line.pending.text_entry_mode);
  EXPECT_FALSE(s.app.command_line.active_command);

  s.run({"UNDO"});
  EXPECT_EQ(s.texts().size(), 2u);  // each line is its own step
}

TEST(TextCommand, FixedStyleHeightSkipsTheHeightAndPointsAnswerToo) {
  Session s;
  s.set_style_height(4.0);
  s.run({"TEXT", "0,0"});
  EXPECT_TRUE(s.has("Specify rotation angle of text <0>:", HistoryKind::Message));
  EXPECT_FALSE(s.has("Specify height <2.5000>:", HistoryKind::Message));
  s.pick(0, 10);  // a point straight up: 90 degrees
  s.run({"Up", ""});
  auto t = s.texts();
  ASSERT_EQ(t.size(), 1u);
  EXPECT_DOUBLE_EQ(t[0].height, 4.0);
  EXPECT_NEAR(t[0].rotation, 90.0, 1e-6);

  s.set_style_height(0.0);
  s.run({"TEXT", "0,0"});
  s.pick(3, 4);  // the height as the distance to a second point
  s.run({"", "Five", ""});
  t = s.texts();
  ASSERT_EQ(t.size(), 2u);
  EXPECT_NEAR(t[1].height, 5.0, 1e-6);
}

TEST(TextCommand, EscapeKeepsTheLinesAlreadyMade) {
  Session s;
  s.run({"TEXT", "0,0", "", "first"});
  s.app.command_line.cancel();
  s.app.command_line.events.emplace_back(command_line::ev::Cancel{});
  drain_command_events(s.app);
  EXPECT_FALSE(s.app.command_line.pending.text_entry_mode);
  s.run({"LINE 0,0 5,5", ""});
  const auto t = s.texts();
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].value, "first");
}

}  // namespace
}  // namespace orvo::ui::app::handlers
