// TRIM, EXTEND, OFFSET and FILLET typed through the command line (a typed point picks what lies
// there), with the undo and redo of each edit, and the undo history's limit and merge rule.

#include <orvo/ui/app/app.hpp>
#include <orvo/ui/app/handlers/command.hpp>

#include "typed_session.hpp"

#include <orvo/cad/entities/arc.hpp>
#include <orvo/cad/entities/circle.hpp>
#include <orvo/cad/entities/line.hpp>
#include <orvo/cad/entities/polyline.hpp>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>

namespace orvo::ui::app::handlers {
namespace {

namespace ent = cad::entities;
using command_line::HistoryKind;

std::string f2(double v) { return fmt::format("{:.2f}", std::abs(v) < 5e-3 ? 0.0 : v); }

std::string describe(const ent::Entity& e) {
  const std::string tail = " @" + e.properties().layer;
  if (const auto* l = ent::entity_cast<ent::Line>(e)) {
    return fmt::format("line {},{} {},{}", f2(l->start.x), f2(l->start.y), f2(l->end.x), f2(l->end.y)) + tail;
  }
  if (const auto* c = ent::entity_cast<ent::Circle>(e)) {
    return fmt::format("circle {},{} r{}", f2(c->center.x), f2(c->center.y), f2(c->radius)) + tail;
  }
  if (const auto* a = ent::entity_cast<ent::Arc>(e)) {
    const double deg = 180.0 / std::numbers::pi;
    return fmt::format("arc {},{} r{} {}..{}", f2(a->center.x), f2(a->center.y), f2(a->radius),
                       f2(a->start_angle * deg), f2(a->end_angle * deg)) + tail;
  }
  if (const auto* p = ent::entity_cast<ent::Polyline>(e)) {
    std::string s = p->closed ? "closed-pline" : "pline";
    for (const auto& v : p->vertices) {
      s += fmt::format(" {},{}", f2(v.x), f2(v.y));
      if (v.bulge != 0.0) s += fmt::format("b{}", f2(v.bulge));
    }
    return s + tail;
  }
  return "other" + tail;
}

struct Session : test::TypedSession {
  // Sorted, so that the order of ids does not matter.
  std::vector<std::string> entities() const {
    std::vector<std::string> out;
    auto docs = app.documents->read();
    for (const auto& [id, e] : docs->active_document()->entities()) out.push_back(describe(*e));
    std::sort(out.begin(), out.end());
    return out;
  }
  std::string last() const { return app.command_line.history.back().text; }
};

struct EditCase {
  const char* name;
  std::vector<std::string> setup;  // drawing commands
  std::vector<std::string> edit;   // the modify command
  std::vector<std::string> after;  // entities after the edit
  const char* notice;
};

class EditSession : public ::testing::TestWithParam<EditCase> {};

// Every edit is one undo step: UNDO gives back the drawing as it was, REDO the edited one.
TEST_P(EditSession, EditsAndUndoesInOneStep) {
  const EditCase& c = GetParam();
  Session s;
  s.run(c.setup);
  const auto before = s.entities();
  s.run(c.edit);
  EXPECT_EQ(s.entities(), c.after);
  EXPECT_TRUE(s.has(c.notice, HistoryKind::Notice)) << c.notice;
  s.run({"UNDO"});
  EXPECT_EQ(s.entities(), before);
  s.run({"REDO"});
  EXPECT_EQ(s.entities(), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Edits, EditSession,
    ::testing::Values(
        // TRIM: Enter takes every entity as a cutting edge; the piece under the pick goes.
        EditCase{"trim_line", {"LINE 0,0 10,0", "", "LINE 5,-5 5,5", ""}, {"TRIM", "", "8,0", ""},
                 {"line 0.00,0.00 5.00,0.00 @0", "line 5.00,-5.00 5.00,5.00 @0"}, "TRIM: Line trimmed"},
        EditCase{"trim_line_picked_edge", {"LINE 0,0 10,0", "", "LINE 5,-5 5,5", "", "LINE 8,-5 8,5", ""},
                 {"TRIM", "5,4", "", "9,0", ""},
                 {"line 0.00,0.00 5.00,0.00 @0", "line 5.00,-5.00 5.00,5.00 @0", "line 8.00,-5.00 8.00,5.00 @0"},
                 "TRIM: Line trimmed"},
        EditCase{"trim_circle", {"CIRCLE 0,0 5", "LINE -10,0 10,0", ""}, {"TRIM", "-8,0", "", "0,5", ""},
                 {"arc 0.00,0.00 r5.00 180.00..0.00 @0", "line -10.00,0.00 10.00,0.00 @0"},
                 "TRIM: Circle trimmed to arc(s)"},
        EditCase{"trim_polyline", {"PLINE 0,0 10,0 10,10", "", "LINE 5,-5 5,5", ""}, {"TRIM", "", "2,0", ""},
                 {"line 5.00,-5.00 5.00,5.00 @0", "pline 5.00,0.00 10.00,0.00 10.00,10.00 @0"},
                 "TRIM: Polyline trimmed"},
        // EXTEND: the nearer end runs on to the boundary.
        EditCase{"extend_line", {"LINE 0,0 5,0", "", "LINE 10,-5 10,5", ""}, {"EXTEND", "10,3", "", "4,0", ""},
                 {"line 0.00,0.00 10.00,0.00 @0", "line 10.00,-5.00 10.00,5.00 @0"}, "EXTEND: Line extended"},
        EditCase{"extend_arc", {"ARC C 0,0 5,0 0,5", "LINE -10,-1 10,-1", ""}, {"EXTEND", "", "0,5", ""},
                 {"arc 0.00,0.00 r5.00 0.00..191.54 @0", "line -10.00,-1.00 10.00,-1.00 @0"},
                 "EXTEND: Arc extended"},
        // OFFSET: the copy goes to the side of the point.
        EditCase{"offset_line", {"LINE 0,0 10,0", ""}, {"OFFSET", "2", "5,0", "5,3", ""},
                 {"line 0.00,0.00 10.00,0.00 @0", "line 0.00,2.00 10.00,2.00 @0"}, "OFFSET: Object created"},
        EditCase{"offset_through_point", {"LINE 0,0 10,0", ""}, {"OFFSET", "T", "5,0", "5,-3", ""},
                 {"line 0.00,-3.00 10.00,-3.00 @0", "line 0.00,0.00 10.00,0.00 @0"}, "OFFSET: Object created"},
        EditCase{"offset_circle_inside", {"CIRCLE 0,0 5"}, {"OFFSET", "1.5", "5,0", "1,0", ""},
                 {"circle 0.00,0.00 r3.50 @0", "circle 0.00,0.00 r5.00 @0"}, "OFFSET: Object created"},
        // FILLET: radius 0 meets the lines; a radius puts an arc between them.
        EditCase{"fillet_lines_zero", {"LINE 0,0 10,0", "", "LINE 12,2 12,10", ""}, {"FILLET", "0", "5,0", "12,5"},
                 {"line 0.00,0.00 12.00,0.00 @0", "line 12.00,0.00 12.00,10.00 @0"},
                 "FILLET: Lines trimmed to intersection"},
        EditCase{"fillet_lines_radius", {"LINE 0,0 10,0", "", "LINE 10,0 10,10", ""}, {"FILLET", "2", "5,0", "10,5"},
                 {"arc 8.00,2.00 r2.00 270.00..0.00 @0", "line 0.00,0.00 8.00,0.00 @0",
                  "line 10.00,2.00 10.00,10.00 @0"},
                 "FILLET: Fillet arc created"},
        EditCase{"fillet_polyline", {"PLINE 0,0 10,0 10,10", ""}, {"FILLET", "2", "5,0", "10,5"},
                 {"pline 0.00,0.00 8.00,0.00b0.41 10.00,2.00 10.00,10.00 @0"}, "FILLET: Polyline fillet created"},
        // MOVE, COPY, ROTATE, SCALE, MIRROR: a typed point at "Select objects:" picks, Enter ends it.
        EditCase{"move", {"LINE 0,0 10,0", ""}, {"MOVE", "5,0", "", "0,0", "3,4"}, {"line 3.00,4.00 13.00,4.00 @0"},
                 "MOVE: dx=3.0000, dy=4.0000"},
        EditCase{"copy", {"LINE 0,0 10,0", ""}, {"COPY", "5,0", "", "0,0", "0,5", ""},
                 {"line 0.00,0.00 10.00,0.00 @0", "line 0.00,5.00 10.00,5.00 @0"},
                 "COPY: 1 object(s) copied, dx=0.0000, dy=5.0000"},
        EditCase{"rotate_typed_angle", {"LINE 0,0 10,0", ""}, {"ROTATE", "5,0", "", "0,0", "90"},
                 {"line 0.00,0.00 0.00,10.00 @0"}, "ROTATE: 90.00 degrees"},
        EditCase{"rotate_by_point", {"LINE 0,0 10,0", ""}, {"ROTATE", "5,0", "", "0,0", "-1,0"},
                 {"line 0.00,0.00 -10.00,0.00 @0"}, "ROTATE: 180.00 degrees"},
        EditCase{"scale", {"CIRCLE 1,0 1"}, {"SCALE", "2,0", "", "0,0", "2"}, {"circle 2.00,0.00 r2.00 @0"},
                 "SCALE: factor=2.0000"},
        EditCase{"mirror_keeping_sources", {"LINE 0,0 10,0", ""}, {"MIRROR", "5,0", "", "0,-1", "10,-1", ""},
                 {"line 0.00,-2.00 10.00,-2.00 @0", "line 0.00,0.00 10.00,0.00 @0"}, "MIRROR: 1 object(s) selected"},
        EditCase{"rotate_reference", {"LINE 0,0 10,0", ""}, {"ROTATE", "5,0", "", "0,0", "R", "45", "90"},
                 {"line 0.00,0.00 7.07,7.07 @0"}, "ROTATE: 45.00 degrees"},
        EditCase{"scale_reference_points", {"LINE 0,0 10,0", ""},
                 {"SCALE", "5,0", "", "0,0", "R", "0,0", "10,0", "5"}, {"line 0.00,0.00 5.00,0.00 @0"},
                 "SCALE: factor=0.5000"},
        // CHAMFER: each line is cut its own distance from the corner and a bevel joins the cuts.
        EditCase{"chamfer_lines", {"LINE 0,0 10,0", "", "LINE 0,0 0,10", ""}, {"CHAMFER", "1", "2", "5,0", "0,5"},
                 {"line 0.00,2.00 0.00,10.00 @0", "line 1.00,0.00 0.00,2.00 @0", "line 1.00,0.00 10.00,0.00 @0"},
                 "CHAMFER: Chamfer created"},
        EditCase{"chamfer_lines_zero", {"LINE 0,0 10,0", "", "LINE 12,2 12,10", ""}, {"CHAMFER", "0", "", "5,0", "12,5"},
                 {"line 0.00,0.00 12.00,0.00 @0", "line 12.00,0.00 12.00,10.00 @0"},
                 "CHAMFER: Lines trimmed to intersection"},
        EditCase{"chamfer_polyline", {"PLINE 0,0 10,0 10,10", ""}, {"CHAMFER", "2", "", "5,0", "10,5"},
                 {"pline 0.00,0.00 8.00,0.00 10.00,2.00 10.00,10.00 @0"}, "CHAMFER: Polyline chamfer created"}),
    [](const ::testing::TestParamInfo<EditCase>& i) { return std::string(i.param.name); });

TEST(EditCommands, PicksAndValuesThatTakeNothing) {
  Session s;
  s.run({"LINE 0,0 10,0", "", "TRIM", "50,50"});
  EXPECT_EQ(s.last(), "TRIM: No entity found at that point");
  s.run({"", "5,0"});  // the only entity is its own cutting edge, so nothing cuts it
  EXPECT_EQ(s.last(), "TRIM: No intersection with cutting edges");
  s.run({"50,50"});
  EXPECT_EQ(s.last(), "TRIM: No entity found at click point");
  s.run({""});
  EXPECT_FALSE(s.app.command_line.active_command.has_value());

  s.run({"OFFSET", "-1"});
  EXPECT_EQ(s.last(), "OFFSET: Distance must be positive");
  s.run({"1", "5,0", "M", "5,1", "5,2", "U"});
  EXPECT_TRUE(s.has("OFFSET: Multiple mode ON", HistoryKind::Notice));
  EXPECT_TRUE(s.has("OFFSET: Last offset removed", HistoryKind::Notice));
  EXPECT_EQ(s.entities().size(), 2u);
  s.run({"E"});
  EXPECT_TRUE(s.has("OFFSET: Command completed", HistoryKind::Notice));

  s.run({"FILLET", "-2"});
  EXPECT_EQ(s.last(), "FILLET: Radius cannot be negative");
  s.run({"1", "5,0", "50,50"});
  EXPECT_EQ(s.last(), "FILLET: No entity found");
  s.run({"5,0"});  // the same line twice: parallel to itself
  EXPECT_EQ(s.last(), "FILLET: Lines are parallel");
  EXPECT_FALSE(s.app.command_line.active_command.has_value());
}

TEST(EditCommands, ExtendSkipsTheObjectAsItsOwnBoundary) {
  Session s;
  s.run({"LINE 0,0 10,0", "", "EXTEND", "", "5,0"});
  EXPECT_EQ(s.last(), "EXTEND: No boundary edges available \u2014 pick at least one boundary first");
  s.run({"", "EXTEND", "5,0", "", "5,0"});
  EXPECT_EQ(s.last(), "EXTEND: That entity is already a boundary edge \u2014 pick a different one to extend");
  EXPECT_TRUE(s.has("EXTEND: 1 boundary edge(s) selected \u2014 press Enter when done, or select more",
                    HistoryKind::Notice));
}

TEST(EditCommands, FilletOfALineAndAFullEllipseOpensTheEllipse) {
  Session s;
  s.run({"ELLIPSE C 0,0 10,0 0,5", "LINE 12,-10 20,10", ""});
  const auto before = s.entities();
  s.run({"FILLET", "2", "16,0", "10,0"});
  EXPECT_TRUE(s.has("FILLET: Line-Ellipse fillet created", HistoryKind::Notice)) << s.last();
  const auto after = s.entities();
  ASSERT_EQ(after.size(), 3u);  // the arc, the line and the opened ellipse
  EXPECT_TRUE(after[0].starts_with("arc ")) << after[0];
  s.run({"UNDO"});
  EXPECT_EQ(s.entities(), before);
  s.run({"REDO"});
  EXPECT_EQ(s.entities(), after);
}

TEST(EditCommands, ChamferOfAnArcAndACircle) {
  Session s;
  s.run({"ARC C 0,0 5,0 -5,0", "CIRCLE 8,0 5"});
  const auto before = s.entities();
  s.run({"CHAMFER", "0", "", "0,5", "8,5"});
  EXPECT_TRUE(s.has("CHAMFER: Arcs trimmed to intersection", HistoryKind::Notice)) << s.last();
  const auto after = s.entities();
  ASSERT_EQ(after.size(), 2u);  // the arc cut at (4,3) and the circle opened there
  EXPECT_EQ(after[0], "arc 0.00,0.00 r5.00 36.87..180.00 @0");
  EXPECT_EQ(after[1], "arc 8.00,0.00 r5.00 143.70..502.56 @0");  // a 0.02 rad gap round (4,3)
  s.run({"UNDO"});
  EXPECT_EQ(s.entities(), before);
}

TEST(EditCommands, ChamferOfALineAndAnEllipse) {
  Session s;
  s.run({"ELLIPSE C 0,0 10,0 0,5", "LINE 12,-10 20,10", ""});
  const auto before = s.entities();
  s.run({"CHAMFER", "1", "", "16,0", "10,0"});
  EXPECT_TRUE(s.has("CHAMFER: Line-Ellipse chamfer created", HistoryKind::Notice)) << s.last();
  const auto after = s.entities();
  EXPECT_EQ(after.size(), 3u);  // the bevel, the line and the opened ellipse
  s.run({"UNDO"});
  EXPECT_EQ(s.entities(), before);
  s.run({"REDO"});
  EXPECT_EQ(s.entities(), after);
}

TEST(EditCommands, ChamferRefusesWhatItCannotCut) {
  Session s;
  s.run({"CIRCLE 0,0 5", "LINE 10,0 20,0", "", "CHAMFER", "-1"});
  EXPECT_EQ(s.last(), "CHAMFER: Distance cannot be negative");
  s.run({"1", "-3"});  // a negative second distance takes the first
  EXPECT_EQ(s.last(), "Select first line:");
  s.run({"5,0"});
  EXPECT_EQ(s.last(), "CHAMFER: Only lines, arcs, and polylines are supported");
  s.run({"50,50"});
  EXPECT_EQ(s.last(), "CHAMFER: No entity found");
  s.run({"15,0", "15,0"});
  EXPECT_EQ(s.last(), "CHAMFER: Lines are parallel");
  EXPECT_FALSE(s.app.command_line.active_command.has_value());
}

TEST(EditCommands, EraseAndMirrorErasingSources) {
  Session s;
  s.run({"LINE 0,0 10,0", "", "LINE 0,5 10,5", ""});
  {
    auto docs = s.app.documents->write();
    auto* doc = docs->active_document();
    core::document::Layer locked;
    locked.name = "FIXED";
    locked.locked = true;
    doc->layers.add(locked);
    for (const auto& [id, e] : doc->entities()) {
      if (ent::entity_cast<ent::Line>(*e)->start.y == 5.0) doc->entity_mut(id)->properties_mut().layer = "FIXED";
      doc->selection.insert(id);
    }
  }
  s.run({"ERASE"});
  EXPECT_EQ(s.last(), "1 object(s) deleted, 1 on a locked layer");
  EXPECT_EQ(s.entities(), (std::vector<std::string>{"line 0.00,5.00 10.00,5.00 @FIXED"}));
  s.run({"UNDO"});
  EXPECT_EQ(s.entities().size(), 2u);

  s.app.documents->write()->active_document()->clear_selection();
  s.run({"MIRROR", "5,0", "", "0,-1", "10,-1", "Y"});
  EXPECT_EQ(s.entities(), (std::vector<std::string>{"line 0.00,-2.00 10.00,-2.00 @0", "line 0.00,5.00 10.00,5.00 @FIXED"}));
  EXPECT_FALSE(s.app.command_line.active_command.has_value());
}

TEST(EditCommands, SelectionCommandsEraseAndOops) {
  Session s;
  s.run({"LINE 0,0 10,0", "", "CIRCLE 20,0 2", "SELECTALL"});
  EXPECT_EQ(s.last(), "2 object(s) selected");
  s.run({"DESELECT", "SELECTPREVIOUS"});
  EXPECT_EQ(s.last(), "2 object(s) restored from previous selection");
  s.run({"ERASE"});
  EXPECT_EQ(s.last(), "2 object(s) deleted");
  EXPECT_TRUE(s.entities().empty());
  s.run({"SELECTLAST"});
  EXPECT_EQ(s.last(), "No last entity.");
  s.run({"OOPS"});
  EXPECT_EQ(s.entities(), (std::vector<std::string>{"circle 20.00,0.00 r2.00 @0", "line 0.00,0.00 10.00,0.00 @0"}));
  s.run({"UNDO"});  // OOPS is one step
  EXPECT_TRUE(s.entities().empty());
}

TEST(EditCommands, TransformOptions) {
  Session s;
  s.run({"LINE 0,0 10,0", "", "ROTATE", "5,0", "", "0,0", "C", "90"});
  EXPECT_TRUE(s.has("ROTATE/SCALE: Copy mode ON (original kept)", HistoryKind::Notice));
  EXPECT_EQ(s.entities(), (std::vector<std::string>{"line 0.00,0.00 0.00,10.00 @0", "line 0.00,0.00 10.00,0.00 @0"}));
  // The Copy mode stays for the next run until it is toggled off.
  s.run({"SELECTALL", "ROTATE", "0,0", "C"});
  EXPECT_TRUE(s.has("ROTATE/SCALE: Copy mode OFF", HistoryKind::Notice));
  s.run({"180"});
  EXPECT_EQ(s.entities(), (std::vector<std::string>{"line 0.00,0.00 -10.00,0.00 @0", "line 0.00,0.00 0.00,-10.00 @0"}));

  s.run({"DESELECT", "COPY", "-5,0", "", "0,0", "0,5", "U"});
  EXPECT_TRUE(s.has("COPY: undid last copy/copies (1)", HistoryKind::Notice));
  s.run({"U"});
  EXPECT_EQ(s.last(), "Specify second point or [Exit/Undo] <Exit>:");
  EXPECT_TRUE(s.has("COPY: nothing to undo", HistoryKind::Notice));
  s.run({"E"});
  EXPECT_EQ(s.last(), "Transform: command completed");
  EXPECT_EQ(s.entities().size(), 2u);
  EXPECT_FALSE(s.app.command_line.active_command.has_value());
}

TEST(EditCommands, ANewDrawingEndsTheModifyCommand) {
  Session s;
  s.run({"LINE 0,0 10,0", "", "TRIM", "", "NEW", "5,0"});
  EXPECT_NE(s.last(), "TRIM: No entity found at click point");
  EXPECT_FALSE(s.app.command_line.active_command.has_value());
}

TEST(EditCommands, EscapeEndsTheCommandAndKeepsWhatWasDone) {
  Session s;
  s.run({"LINE 0,0 10,0", "", "OFFSET", "1", "5,0", "5,1"});
  ASSERT_EQ(s.entities().size(), 2u);
  s.app.command_line.cancel();
  handle_command_event(s.app, command_line::CommandEvent(command_line::ev::Cancel{}));
  EXPECT_EQ(s.entities().size(), 2u);
  s.run({"5,5"});  // no longer a pick
  EXPECT_EQ(s.entities().size(), 2u);
}

}  // namespace
}  // namespace orvo::ui::app::handlers
