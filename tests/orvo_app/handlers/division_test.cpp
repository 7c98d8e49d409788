// DIVIDE and MEASURE typed through the command line: point markers or block references along
// the selected object, one undo step, and the answers they refuse.

#include <orvo/ui/app/app.hpp>
#include <orvo/ui/app/handlers/command.hpp>

#include "typed_session.hpp"

#include <orvo/cad/entities/insert.hpp>
#include <orvo/cad/entities/point.hpp>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace orvo::ui::app::handlers {
namespace {

namespace ent = cad::entities;
using command_line::HistoryKind;

std::string f2(double v) { return fmt::format("{:.2f}", std::abs(v) < 5e-3 ? 0.0 : v); }

struct Session : test::TypedSession {
  // Markers and references only, sorted.
  std::vector<std::string> markers() const {
    std::vector<std::string> out;
    auto docs = app.documents->read();
    for (const auto& [id, e] : docs->active_document()->entities()) {
      if (const auto* p = ent::entity_cast<ent::Point>(*e)) out.push_back(fmt::format("point {},{}", f2(p->position.x), f2(p->position.y)));
      if (const auto* i = ent::entity_cast<ent::Insert>(*e)) {
        out.push_back(fmt::format("{} {},{} @{}", i->block_name, f2(i->insertion_point.x), f2(i->insertion_point.y),
                                  i->properties().layer));
      }
    }
    std::sort(out.begin(), out.end());
    return out;
  }
};

struct DivisionCase {
  const char* name;
  std::vector<std::string> drawing;  // then everything is selected
  std::vector<std::string> typed;
  std::vector<std::string> markers;
  const char* notice;
};

class Division : public ::testing::TestWithParam<DivisionCase> {};

TEST_P(Division, PlacesMarkersAsOneStep) {
  const DivisionCase& c = GetParam();
  Session s;
  s.run(c.drawing);
  {
    auto docs = s.app.documents->write();
    docs->active_document()->blocks["TICK"].name = "TICK";
  }
  s.select_all();
  s.run(c.typed);
  EXPECT_EQ(s.markers(), c.markers);
  EXPECT_TRUE(s.has(c.notice, HistoryKind::Notice)) << c.notice;
  EXPECT_FALSE(s.app.command_line.active_command);
  s.run({"UNDO"});
  EXPECT_TRUE(s.markers().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Typed, Division,
    ::testing::Values(
        DivisionCase{"divide_line", {"LINE 0,0 10,0", ""}, {"DIVIDE", "5"},
                     {"point 2.00,0.00", "point 4.00,0.00", "point 6.00,0.00", "point 8.00,0.00"},
                     "DIVIDE: 4 point(s) placed."},
        // A closed curve divided into four shows four marks, one at its start.
        DivisionCase{"divide_circle", {"CIRCLE 0,0 2"}, {"DIV", "4"},
                     {"point -2.00,0.00", "point 0.00,-2.00", "point 0.00,2.00", "point 2.00,0.00"},
                     "DIVIDE: 4 point(s) placed."},
        DivisionCase{"measure_line", {"LINE 0,0 10,0", ""}, {"MEASURE", "3"},
                     {"point 3.00,0.00", "point 6.00,0.00", "point 9.00,0.00"},
                     "MEASURE: 3 point(s) placed at 3.0000 intervals."},
        // The block is found ignoring case; the references keep the name as typed and the curve's layer.
        DivisionCase{"divide_block", {"LINE 0,0 10,0", ""}, {"DIVIDE", "b", "2", "tick"}, {"tick 5.00,0.00 @0"},
                     "DIVIDE: 1 block 'tick' reference(s) placed."},
        DivisionCase{"measure_block", {"LINE 0,0 10,0", ""}, {"ME", "BLOCK", "4", "TICK"},
                     {"TICK 4.00,0.00 @0", "TICK 8.00,0.00 @0"},
                     "MEASURE: 2 block 'TICK' reference(s) placed at 4.0000 intervals."}),
    [](const ::testing::TestParamInfo<DivisionCase>& i) { return std::string(i.param.name); });

TEST(Division, RefusedAnswers) {
  Session s;
  s.run({"DIVIDE"});
  EXPECT_TRUE(s.has("DIVIDE: Select an object first, then run DIVIDE", HistoryKind::Error));
  EXPECT_FALSE(s.app.command_line.active_command);

  s.run({"LINE 0,0 10,0", ""});
  s.select_all();
  s.run({"DIVIDE", "1", "40000", "x"});
  EXPECT_TRUE(s.has("DIVIDE: Number of segments must be at least 2", HistoryKind::Error));
  EXPECT_TRUE(s.has("DIVIDE: Number of segments must be at most 32767", HistoryKind::Error));
  EXPECT_TRUE(s.has("Invalid option 'x' for DIVIDE command.", HistoryKind::Error));
  EXPECT_EQ(s.app.command_line.active_command, std::optional<std::string>("DIVIDE"));
  s.run({"B", "3", "", "NOSUCH"});
  EXPECT_TRUE(s.has("Block name cannot be empty.", HistoryKind::Error));
  EXPECT_TRUE(s.has("DIVIDE: Block 'NOSUCH' not found. Use DIVIDE without Block option.", HistoryKind::Error));
  EXPECT_FALSE(s.app.command_line.active_command);

  s.run({"MEASURE", "-1", "0.00001"});
  EXPECT_TRUE(s.has("MEASURE: Interval must be positive", HistoryKind::Error));
  EXPECT_TRUE(s.has("MEASURE: Interval too small for this object", HistoryKind::Error));
  EXPECT_TRUE(s.markers().empty());

  // Escape drops the object and the Block answers.
  s.run({"MEASURE", "B", "2"});
  s.app.command_line.events.emplace_back(command_line::ev::Cancel{});
  drain_command_events(s.app);
  EXPECT_FALSE(s.app.command_line.measure_target);
  EXPECT_FALSE(s.app.command_line.measure_interval);
}

}  // namespace
}  // namespace orvo::ui::app::handlers
