// Classic ARRAY typed at the command line: the question sequence, refusals, the associative array
// it builds (items placed as asked), one undo step, and ARRAYEDIT.

#include <orvo/ui/app/app.hpp>
#include <orvo/ui/app/handlers/array_commands.hpp>
#include <orvo/ui/app/handlers/command.hpp>
#include <orvo/ui/app/handlers/edit_commands.hpp>

#include "typed_session.hpp"

#include <orvo/cad/entities/array.hpp>
#include <orvo/cad/entities/line.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace orvo::ui::app::handlers {
namespace {

namespace ent = cad::entities;
using command_line::HistoryKind;

struct Session : test::TypedSession {
  // The one array of the drawing, copied; none when there is not exactly one.
  std::optional<ent::Array> array() const {
    auto docs = app.documents->read();
    std::optional<ent::Array> out;
    int n = 0;
    for (const auto& [id, e] : docs->active_document()->entities()) {
      if (const auto* a = ent::entity_cast<ent::Array>(*e)) {
        out = *a;
        ++n;
      }
    }
    if (n != 1) return std::nullopt;
    return out;
  }
  std::size_t count() const { return app.documents->read()->active_document()->entities().size(); }
  std::string last_message() const {
    for (auto it = app.command_line.history.rbegin(); it != app.command_line.history.rend(); ++it) {
      if (it->kind == HistoryKind::Message) return it->text;
    }
    return {};
  }
};

TEST(ArrayPrompts, TextsFollowTheState) {
  ArrayState s;
  const std::vector<std::pair<std::uint8_t, std::string>> cases{
      {0, "Enter type of array [Rectangular/Polar] <R>:"},
      {1, "Enter the number of rows (---) <3>:"},
      {2, "Enter the number of columns (|||) <3>:"},
      {3, "Specify the distance between rows (---) <10.0000>:"},
      {4, "Specify the distance between columns (|||) <10.0000>:"},
      {5, "Specify center point of array:"},
      {6, "Enter the number of items in the array <6>:"},
      {7, "Specify the angle to fill (+=ccw, -=cw) <360.0>:"},
      {8, "Rotate arrayed objects? [Yes/No] <Y>:"},
      {9, ""},
      {12, "Enter type of array [Rectangular/Polar] <R>:"},
  };
  for (const auto& [step, text] : cases) {
    s.step = step;
    EXPECT_EQ(array_prompt(s), text) << int(step);
  }
  s.step = 8;
  s.rotate_items = false;
  EXPECT_EQ(array_prompt(s), "Rotate arrayed objects? [Yes/No] <N>:");
}

TEST(ArrayPrompts, NumbersMoveTheStepOrAreRefused) {
  struct Case {
    std::uint8_t step;
    std::uint32_t rows, columns;
    double value;
    std::optional<std::string> refusal;
    std::uint8_t next;
  };
  const std::vector<Case> cases{
      {1, 3, 3, 0, "Number of rows must be at least 1", 1},
      {1, 3, 3, std::nan(""), "Number of rows must be at least 1", 1},
      {1, 3, 3, 2.9, std::nullopt, 2},
      {2, 3, 3, -1, "Number of columns must be at least 1", 2},
      {2, 1, 3, 1, std::nullopt, 9},  // one row, one column: no distances to ask
      {2, 1, 3, 4, std::nullopt, 4},  // one row: the row distance is skipped
      {2, 2, 3, 1, std::nullopt, 3},
      {2, 1000, 3, 1000, "ARRAY: an array holds at most 100000 items.", 2},
      {3, 2, 1, 5, std::nullopt, 9},  // one column: the column distance is skipped
      {3, 2, 2, 5, std::nullopt, 4},
      {4, 2, 2, -5, std::nullopt, 9},
      {5, 2, 2, 5, "Specify center point of array:", 5},
      {6, 2, 2, 1, "Number of items must be at least 2", 6},
      {6, 2, 2, 8, std::nullopt, 7},
      {7, 2, 2, 1e-12, "Angle to fill cannot be zero", 7},
      {7, 2, 2, -90, std::nullopt, 8},
      {0, 2, 2, 5, "Enter type of array [Rectangular/Polar] <R>:", 0},
  };
  for (const Case& c : cases) {
    ArrayState s;
    s.step = c.step;
    s.rows = c.rows;
    s.columns = c.columns;
    EXPECT_EQ(array_number_input(s, c.value), c.refusal) << int(c.step) << " " << c.value;
    EXPECT_EQ(s.step, c.next) << int(c.step) << " " << c.value;
  }
  ArrayState s;
  s.step = 1;
  array_number_input(s, 2.9);
  EXPECT_EQ(s.rows, 2u);  // fractions are cut off
}

TEST(ArrayPrompts, WordAnswers) {
  const std::vector<std::tuple<std::uint8_t, std::string, bool, std::uint8_t, std::uint8_t>> cases{
      // step, answer, taken, next step, array type
      {0, "", true, 1, 0}, {0, " r ", true, 1, 0}, {0, "rectangular", true, 1, 0}, {0, "_p", true, 5, 1},
      {0, "POLAR", true, 5, 1}, {0, "X", false, 0, 2}, {8, "", true, 9, 2}, {8, "no", true, 9, 2},
      {8, "Y", true, 9, 2}, {8, "maybe", false, 8, 2}, {3, "R", false, 3, 2},
  };
  for (const auto& [step, answer, taken, next, type] : cases) {
    ArrayState s;
    s.step = step;
    EXPECT_EQ(!parse_array_keyword(s, answer).has_value(), taken) << answer;
    EXPECT_EQ(s.step, next) << answer;
    EXPECT_EQ(s.array_type, type) << answer;
  }
  ArrayState s;
  s.step = 8;
  parse_array_keyword(s, "no");
  EXPECT_FALSE(s.rotate_items);
}

TEST(ArrayCommand, RectangularGridOfOneLineAndOneUndo) {
  Session s;
  s.run({"LINE 0,0 5,0", ""});
  s.app.command_line.history.clear();
  s.select_all();
  s.run({"ARRAY"});
  EXPECT_TRUE(s.has("ARRAY: 1 object(s) selected", HistoryKind::Notice));
  EXPECT_EQ(s.last_message(), "Enter type of array [Rectangular/Polar] <R>:");
  s.run({""});
  EXPECT_EQ(s.last_message(), "Enter the number of rows (---) <3>:");
  s.run({"3", "4", "10", "20"});
  EXPECT_TRUE(s.has("ARRAY: associative 3x4 rectangular array (12 items) created", HistoryKind::Notice));
  EXPECT_FALSE(s.app.command_line.active_command);
  EXPECT_FALSE(s.app.command_line.pending.array_type_step);
  const auto a = s.array();
  ASSERT_TRUE(a);
  EXPECT_EQ(s.count(), 1u);  // the line lives on inside the array
  EXPECT_EQ(a->kind, ent::ArrayKind::Rectangular);
  EXPECT_EQ(a->properties().layer, "0");
  ASSERT_EQ(a->sources.size(), 1u);
  const auto items = ent::array_item_transforms(*a);
  ASSERT_EQ(items.size(), 12u);
  std::vector<std::pair<double, double>> offsets;
  for (const auto& t : items) offsets.emplace_back(t.offset.x, t.offset.y);
  for (int i = 0; i < 3; ++i) {
    for (int k = 0; k < 4; ++k) {
      EXPECT_NEAR(offsets[i * 4 + k].first, 20.0 * k, 1e-12);
      EXPECT_NEAR(offsets[i * 4 + k].second, 10.0 * i, 1e-12);
    }
  }
  s.run({"UNDO"});
  EXPECT_TRUE(s.has("Undo: Rectangular Array", HistoryKind::Notice));
  EXPECT_FALSE(s.array());
  {
    auto docs = s.app.documents->read();
    const auto& ents = docs->active_document()->entities();
    ASSERT_EQ(ents.size(), 1u);
    EXPECT_NE(ent::entity_cast<ent::Line>(*ents.begin()->second), nullptr);
  }
  s.run({"REDO"});
  EXPECT_TRUE(s.array());
}

TEST(ArrayCommand, PolarWithDefaultsThenTheNextRunStartsFromThem) {
  Session s;
  s.run({"CIRCLE 10,0 1"});
  s.select_all();
  s.run({"ARRAY", "_p"});
  EXPECT_EQ(s.last_message(), "Specify center point of array:");
  s.run({"7", "0,0"});  // a number is not a centre
  EXPECT_TRUE(s.has("Specify center point of array:", HistoryKind::Error));
  EXPECT_EQ(s.last_message(), "Enter the number of items in the array <6>:");
  s.run({"", "", ""});
  EXPECT_TRUE(s.has("ARRAY: associative polar array (6 items, 360 degrees) created", HistoryKind::Notice));
  const auto a = s.array();
  ASSERT_TRUE(a);
  EXPECT_EQ(a->kind, ent::ArrayKind::Polar);
  EXPECT_EQ(a->count, 6u);
  const auto items = ent::array_item_transforms(*a);
  ASSERT_EQ(items.size(), 6u);
  EXPECT_NEAR(items[5].angle, 5.0 * M_PI / 3.0, 1e-12);  // 60 degrees apart; the last is not on the first
  s.select_all();
  s.run({"ARRAY"});
  EXPECT_EQ(s.app.handlers.array_prompt.rows, 3u);
  EXPECT_EQ(s.app.handlers.array_prompt.item_count, 6u);
  EXPECT_DOUBLE_EQ(s.app.handlers.array_prompt.fill_angle, 360.0);
  EXPECT_TRUE(s.app.handlers.array_prompt.rotate_items);
  s.run({"X"});
  EXPECT_TRUE(s.has("Enter type of array [Rectangular/Polar] <R>:", HistoryKind::Error));
  EXPECT_TRUE(s.app.command_line.pending.array_type_step);
}

TEST(ArrayCommand, HalfTurnFillAndNoSelectionFirst) {
  Session s;
  s.run({"LINE 10,0 12,0", ""});
  s.run({"ARRAY"});
  EXPECT_TRUE(s.has("Select objects:", HistoryKind::Message));
  s.run({""});  // nothing selected yet
  EXPECT_TRUE(s.has("ARRAY: No objects selected.", HistoryKind::Error));
  EXPECT_FALSE(s.app.command_line.active_command);
  s.run({"ARRAY"});
  s.select_all();
  s.run({"", "P", "0,0", "5", "180", "N"});
  const auto a = s.array();
  ASSERT_TRUE(a);
  const auto items = ent::array_item_transforms(*a);
  ASSERT_EQ(items.size(), 5u);
  EXPECT_NEAR(items[1].angle, M_PI / 4.0, 1e-12);
  EXPECT_NEAR(items[4].angle, M_PI, 1e-12);
  EXPECT_TRUE(s.has("ARRAY: associative polar array (5 items, 180 degrees) created", HistoryKind::Notice));
}

TEST(ArrayCommand, EscapeLeavesTheDrawingAlone) {
  Session s;
  s.run({"LINE 0,0 5,0", ""});
  s.select_all();
  s.run({"ARRAY", "R", "2"});
  s.app.command_line.cancel();
  s.app.command_line.events.emplace_back(command_line::ev::Cancel{});
  drain_command_events(s.app);
  EXPECT_FALSE(s.app.command_line.pending.array_columns_step);
  s.run({"4"});  // no longer an answer
  EXPECT_FALSE(s.array());
  EXPECT_EQ(s.count(), 1u);
}

TEST(ArrayEdit, ValuesAndRefusal) {
  Session s;
  s.run({"LINE 0,0 5,0", ""});
  s.select_all();
  s.run({"ARRAY", "", "2", "3", "", ""});
  ASSERT_TRUE(s.array());
  s.run({"LINE 50,50 60,60", ""});
  s.select_all();
  struct Case {
    std::string line;
    std::uint64_t rows;
    double angle;
    std::string message;
  };
  const std::vector<Case> cases{
      {"ARRAYEDIT ROWS 0", 1, 0.0, "ARRAYEDIT: ROWS = 0.0000 (3 items)"},
      {"ARRAYEDIT R -3", 1, 0.0, "ARRAYEDIT: ROWS = -3.0000 (3 items)"},
      {"ARRAYEDIT ROWS 2.9", 2, 0.0, "ARRAYEDIT: ROWS = 2.9000 (6 items)"},
      {"ARRAYEDIT ANGLE 90", 2, M_PI / 2.0, "ARRAYEDIT: ANGLE = 90.0000 (6 items)"},
  };
  for (const Case& c : cases) {
    s.run({c.line});
    EXPECT_TRUE(s.has(c.message, HistoryKind::Notice)) << c.line;
    EXPECT_EQ(s.array()->rows, c.rows) << c.line;
    EXPECT_NEAR(s.array()->axis_angle, c.angle, 1e-15) << c.line;
  }
  s.run({"UNDO"});
  EXPECT_NEAR(s.array()->axis_angle, 0.0, 1e-15);
  EXPECT_EQ(s.array()->rows, 2u);
  {
    auto docs = s.app.documents->write();
    auto* doc = docs->active_document();
    doc->clear_selection();
    for (const auto& [id, e] : doc->entities()) {
      if (ent::entity_cast<ent::Line>(*e)) doc->selection.insert(id);
    }
  }
  s.run({"ARRAYEDIT COLUMNS 9"});
  EXPECT_TRUE(s.has("ARRAYEDIT: select an associative array first", HistoryKind::Notice));
  EXPECT_EQ(s.array()->columns, 3u);
}

}  // namespace
}  // namespace orvo::ui::app::handlers

namespace orvo::ui::app::handlers {
namespace {

// Clicks in the drawing area reach ARRAY as a pick: the objects first, then the centre.
TEST(ArrayCommand, ClicksSelectTheObjectsAndGiveTheCentre) {
  Session s;
  s.run({"LINE 10,0 12,0", ""});
  s.run({"ARRAY"});
  ASSERT_TRUE(edit_pick_pending(s.app));
  handle_edit_pick(s.app, {11, 0.2}, 0.5);
  s.run({"", "P"});
  EXPECT_TRUE(s.has("ARRAY: 1 object(s) selected", HistoryKind::Notice));
  ASSERT_TRUE(edit_pick_pending(s.app));
  handle_edit_pick(s.app, {0, 0}, 0.5);
  EXPECT_TRUE(s.has("Center point: (0.0000, 0.0000)", HistoryKind::Notice));
  EXPECT_FALSE(edit_pick_pending(s.app));  // the item count is typed
  s.run({"4", "", ""});
  ASSERT_TRUE(s.array());
  EXPECT_EQ(s.array()->count, 4u);
}

}  // namespace
}  // namespace orvo::ui::app::handlers
