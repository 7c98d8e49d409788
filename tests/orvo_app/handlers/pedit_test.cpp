// PEDIT typed through the command line: conversion of lines and arcs, the in-place options, join,
// width and vertex picks, each one undo step, and the refusals that change nothing.

#include <orvo/ui/app/app.hpp>
#include <orvo/ui/app/handlers/command.hpp>

#include "typed_session.hpp"

#include <orvo/cad/entities/line.hpp>
#include <orvo/cad/entities/polyline.hpp>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace orvo::ui::app::handlers {
namespace {

namespace ent = cad::entities;
using command_line::HistoryKind;

constexpr std::string_view kOptionPrompt =
    "Enter an option [Close/Open/Join/Width/Fit/Spline/Decurve/Insert/Delete/Reverse/Undo] <Close>:";

std::string f2(double v) { return fmt::format("{:.2f}", std::abs(v) < 5e-3 ? 0.0 : v); }

std::string describe(const ent::Entity& e) {
  if (const auto* l = ent::entity_cast<ent::Line>(e)) {
    return fmt::format("line {},{} {},{}", f2(l->start.x), f2(l->start.y), f2(l->end.x), f2(l->end.y));
  }
  if (const auto* p = ent::entity_cast<ent::Polyline>(e)) {
    std::string s = p->closed ? "closed-pline" : "pline";
    if (p->linetype_generation) s += "-ltgen";
    if (p->vertices.size() > 6) return s + fmt::format(" of {}", p->vertices.size());
    for (const auto& v : p->vertices) {
      s += fmt::format(" {},{}", f2(v.x), f2(v.y));
      if (v.bulge != 0.0) s += fmt::format("b{}", f2(v.bulge));
      if (v.start_width != 0.0 || v.end_width != 0.0) s += fmt::format("w{}/{}", f2(v.start_width), f2(v.end_width));
    }
    return s;
  }
  return std::string(e.type_name());
}

struct Session : test::TypedSession {
  std::vector<std::string> entities() const {
    std::vector<std::string> out;
    auto docs = app.documents->read();
    for (const auto& [id, e] : docs->active_document()->entities()) out.push_back(describe(*e));
    std::sort(out.begin(), out.end());
    return out;
  }
  std::size_t undo_count() {
    auto docs = app.documents->write();
    return app.handlers.undo.of(*docs->active_document()).undo_count();
  }
  std::string last() const { return app.command_line.history.back().text; }
};

struct PeditCase {
  const char* name;
  std::vector<std::string> setup;  // drawn, then everything is selected
  std::vector<std::string> edit;   // PEDIT and its answers; an empty line ends it
  std::vector<std::string> after;
  const char* notice;
};

class PeditSession : public ::testing::TestWithParam<PeditCase> {};

TEST_P(PeditSession, EditsAndUndoesInOneStep) {
  const PeditCase& c = GetParam();
  Session s;
  s.run(c.setup);
  s.select_all();
  const auto before = s.entities();
  const std::size_t undo_before = s.undo_count();
  s.run(c.edit);
  EXPECT_EQ(s.entities(), c.after);
  EXPECT_TRUE(s.has(c.notice, HistoryKind::Notice)) << c.notice;
  EXPECT_EQ(s.undo_count(), undo_before + 1);
  EXPECT_TRUE(s.has(kOptionPrompt, HistoryKind::Message));
  EXPECT_FALSE(s.app.command_line.active_command) << "the empty answer ends PEDIT";
  s.run({"UNDO"});
  EXPECT_EQ(s.entities(), before);
  s.run({"REDO"});
  EXPECT_EQ(s.entities(), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Options, PeditSession,
    ::testing::Values(
        PeditCase{"convert_line", {"LINE 0,0 10,0", ""}, {"PEDIT", ""}, {"pline 0.00,0.00 10.00,0.00"},
                  "PEDIT: Object converted to polyline"},
        PeditCase{"convert_arc", {"ARC C 0,0 5,0 0,5"}, {"PE", ""}, {"pline 5.00,0.00b0.41 0.00,5.00"},
                  "PEDIT: Object converted to polyline"},
        PeditCase{"close", {"PLINE 0,0 10,0 10,10", ""}, {"PEDIT", "c", ""},
                  {"closed-pline 0.00,0.00 10.00,0.00 10.00,10.00"}, "PEDIT: Polyline closed"},
        PeditCase{"open", {"PLINE 0,0 10,0 10,10 C"}, {"PEDIT", "OPEN", ""}, {"pline 0.00,0.00 10.00,0.00 10.00,10.00"},
                  "PEDIT: Polyline opened"},
        PeditCase{"reverse", {"PLINE", "0,0", "10,0", "ARC", "10,10", ""}, {"PEDIT", "R", ""},
                  {"pline 10.00,10.00b-1.00 10.00,0.00 0.00,0.00"}, "PEDIT: Polyline direction reversed"},
        PeditCase{"decurve", {"PLINE", "0,0", "10,0", "ARC", "10,10", ""}, {"PEDIT", "DC", ""},
                  {"pline 0.00,0.00 10.00,0.00 10.00,10.00"}, "PEDIT: Curves removed (decurve)"},
        PeditCase{"fit", {"PLINE 0,0 10,0 10,10", ""}, {"PEDIT", "F", ""},
                  {"pline 0.00,0.00b0.20 10.00,0.00b0.20 10.00,10.00"}, "PEDIT: Fit curve applied"},
        PeditCase{"spline", {"PLINE 0,0 10,0 10,10", ""}, {"PEDIT", "S", ""}, {"pline of 24"},
                  "PEDIT: Spline curve applied"},
        PeditCase{"taper", {"PLINE 0,0 10,0 10,10", ""}, {"PEDIT", "TW", ""},
                  {"pline 0.00,0.00w1.00/1.00 10.00,0.00w0.50/0.50 10.00,10.00"}, "PEDIT: Taper width applied"},
        PeditCase{"width", {"PLINE 0,0 10,0", ""}, {"PEDIT", "W", "-2", ""},
                  {"pline 0.00,0.00w2.00/2.00 10.00,0.00w2.00/2.00"}, "PEDIT: Width set to 2.0000"},
        PeditCase{"ltype_gen", {"PLINE 0,0 10,0", ""}, {"PEDIT", "LT", ""}, {"pline-ltgen 0.00,0.00 10.00,0.00"},
                  "PEDIT: Linetype generation ON"},
        PeditCase{"insert_vertex", {"PLINE 0,0 10,0", ""}, {"PEDIT", "I", "4,3", ""},
                  {"pline 0.00,0.00 4.00,0.00 10.00,0.00"}, "PEDIT: Vertex inserted"},
        PeditCase{"delete_vertex", {"PLINE 0,0 5,5 10,0", ""}, {"PEDIT", "D", "6,6", ""},
                  {"pline 0.00,0.00 10.00,0.00"}, "PEDIT: Vertex deleted"}),
    [](const ::testing::TestParamInfo<PeditCase>& i) { return std::string(i.param.name); });

TEST(Pedit, JoinTakesTheSelectedPolylinesThatMeet) {
  Session s;
  // One piece meets the target's end backwards, one meets nothing, and a line is no candidate.
  s.run({"PLINE 20,5 10,0", "", "PLINE 50,50 60,60", "", "LINE 0,0 0,-5", "", "PLINE 0,0 10,0", "", "SELECTLAST",
         "PEDIT"});
  // The objects to join are those selected when the option is answered.
  s.select_all();
  s.run({"J"});
  EXPECT_TRUE(s.has("PEDIT: 1 polyline(s) joined.", HistoryKind::Notice));
  EXPECT_EQ(s.entities(), (std::vector<std::string>{"line 0.00,0.00 0.00,-5.00", "pline 0.00,0.00 10.00,0.00 20.00,5.00",
                                                    "pline 50.00,50.00 60.00,60.00"}));
  s.run({"", "UNDO"});
  EXPECT_EQ(s.entities().size(), 4u);
  EXPECT_TRUE(s.has("Undo: PEDIT Join", HistoryKind::Notice));
}

TEST(Pedit, RefusalsChangeNothing) {
  Session s;
  s.run({"PEDIT"});
  EXPECT_EQ(s.last(), "PEDIT: Select a polyline first");
  EXPECT_FALSE(s.app.command_line.active_command);

  s.run({"CIRCLE 0,0 5"});
  s.select_all();
  s.run({"PEDIT"});
  EXPECT_EQ(s.last(), "PEDIT: Selected object is not a polyline, line, or arc");
  EXPECT_FALSE(s.app.command_line.active_command);

  Session p;
  p.run({"PLINE 0,0 10,0", ""});
  p.select_all();
  const std::size_t undo_before = p.undo_count();
  p.run({"PEDIT", "u"});
  EXPECT_TRUE(p.has("PEDIT: Unknown option 'u'", HistoryKind::Error));
  EXPECT_EQ(p.last(),
            "Enter an option [Close/Open/Join/Width/Fit/Spline/Decurve/Insert/Delete/Reverse/TaperWidth/Ltype/Undo]:");
  p.run({"S"});
  EXPECT_TRUE(p.has("PEDIT: Need at least 3 vertices for spline curve", HistoryKind::Error));
  p.run({"D", "0,0"});
  EXPECT_TRUE(p.has("PEDIT: Could not delete vertex (need > 2 vertices)", HistoryKind::Notice));
  EXPECT_EQ(p.undo_count(), undo_before);
  EXPECT_EQ(p.entities(), std::vector<std::string>{"pline 0.00,0.00 10.00,0.00"});
  EXPECT_EQ(p.app.command_line.active_command, std::optional<std::string>("PEDIT"));
  // Closing an already closed polyline is still a step of its own.
  p.run({"C", "C", "X"});
  EXPECT_EQ(p.undo_count(), undo_before + 2);
  EXPECT_FALSE(p.app.command_line.active_command);
}

TEST(Pedit, EscapeEndsTheEditLoop) {
  Session s;
  s.run({"PLINE 0,0 10,0", ""});
  s.select_all();
  s.run({"PEDIT", "W"});
  s.app.command_line.events.emplace_back(command_line::ev::Cancel{});
  drain_command_events(s.app);
  EXPECT_FALSE(s.app.command_line.pedit_target);
  EXPECT_FALSE(s.app.command_line.awaiting_pedit_width);
  // A number now is no width any more.
  s.run({"3"});
  EXPECT_EQ(s.entities(), std::vector<std::string>{"pline 0.00,0.00 10.00,0.00"});
}

}  // namespace
}  // namespace orvo::ui::app::handlers
