// Scripted command sessions, headless: lines typed through the command line, the queued events run
// through the command handlers, and the drawing checked afterwards.

#include <orvo/ui/app/app.hpp>
#include <orvo/ui/app/handlers/command.hpp>
#include <orvo/ui/app/handlers/draw_prompts.hpp>
#include <orvo/ui/app/handlers/tangent_circle.hpp>

#include <orvo/cad/entities/arc.hpp>
#include <orvo/cad/entities/circle.hpp>
#include <orvo/cad/entities/ellipse.hpp>
#include <orvo/cad/entities/line.hpp>
#include <orvo/cad/entities/point.hpp>
#include <orvo/cad/entities/polyline.hpp>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>
#include <string>
#include <vector>

namespace orvo::ui::app::handlers {
namespace {

namespace ent = cad::entities;
namespace ev = command_line::ev;
using command_line::HistoryKind;

// A fixed, readable account of one entity: kind, geometry to two decimals, layer and colour.
std::string describe(const ent::Entity& e) {
  std::string colour = "bylayer";
  if (const auto* c = std::get_if<ent::ColorIndex>(&e.properties().color)) colour = fmt::format("aci{}", c->index);
  const std::string tail = fmt::format(" @{} {}", e.properties().layer, colour);
  auto f = [](double v) { return fmt::format("{:.2f}", std::abs(v) < 5e-3 ? 0.0 : v); };
  if (const auto* l = ent::entity_cast<ent::Line>(e)) {
    const char* kind = l->kind == ent::LineKind::Ray ? "ray" : (l->kind == ent::LineKind::XLine ? "xline" : "line");
    return fmt::format("{} {},{} {},{}", kind, f(l->start.x), f(l->start.y), f(l->end.x), f(l->end.y)) + tail;
  }
  if (const auto* c = ent::entity_cast<ent::Circle>(e)) {
    return fmt::format("circle {},{} r{}", f(c->center.x), f(c->center.y), f(c->radius)) + tail;
  }
  if (const auto* a = ent::entity_cast<ent::Arc>(e)) {
    const double deg = 180.0 / std::numbers::pi;
    return fmt::format("arc {},{} r{} {}..{}", f(a->center.x), f(a->center.y), f(a->radius), f(a->start_angle * deg),
                       f(a->end_angle * deg)) + tail;
  }
  if (const auto* el = ent::entity_cast<ent::Ellipse>(e)) {
    return fmt::format("ellipse {},{} axis {},{} ratio {}", f(el->center.x), f(el->center.y), f(el->major_axis.x),
                       f(el->major_axis.y), f(el->ratio)) + tail;
  }
  if (const auto* p = ent::entity_cast<ent::Point>(e)) {
    return fmt::format("point {},{}", f(p->position.x), f(p->position.y)) + tail;
  }
  if (const auto* p = ent::entity_cast<ent::Polyline>(e)) {
    std::string s = p->closed ? "closed-pline" : "pline";
    for (const auto& v : p->vertices) {
      s += fmt::format(" {},{}", f(v.x), f(v.y));
      if (v.bulge != 0.0) s += "b" + f(v.bulge);
      if (v.start_width != 0.0 || v.end_width != 0.0) s += fmt::format("w{}/{}", f(v.start_width), f(v.end_width));
    }
    return s + tail;
  }
  return "other" + tail;
}

struct Session {
  App app{AppInit{nullptr, false}};

  Session() { app.documents->write()->new_drawing(); }

  void type(const std::string& line) {
    app.command_line.input = line;
    app.command_line.submit();
    drain_command_events(app);
  }
  void run(const std::vector<std::string>& lines) {
    for (const auto& l : lines) type(l);
  }
  void send(command_line::CommandEvent e) { handle_command_event(app, std::move(e)); }

  std::vector<std::string> entities() const {
    auto docs = app.documents->read();
    std::vector<std::pair<std::uint64_t, std::string>> rows;
    for (const auto& [id, e] : docs->active_document()->entities()) rows.emplace_back(id.value, describe(*e));
    std::sort(rows.begin(), rows.end());
    std::vector<std::string> out;
    for (auto& r : rows) out.push_back(std::move(r.second));
    return out;
  }
  bool history_has(std::string_view text, HistoryKind kind) const {
    return std::any_of(app.command_line.history.begin(), app.command_line.history.end(),
                       [&](const auto& h) { return h.text == text && h.kind == kind; });
  }
};

struct Case {
  const char* name;
  std::vector<std::string> lines;
  std::vector<std::string> entities;
  const char* notice;  // one notice the session must have written; empty: none checked
};

class ScriptedSession : public ::testing::TestWithParam<Case> {};

TEST_P(ScriptedSession, TypedLinesMakeTheEntities) {
  const Case& c = GetParam();
  Session s;
  s.run(c.lines);
  EXPECT_EQ(s.entities(), c.entities);
  if (*c.notice != '\0') {
    EXPECT_TRUE(s.history_has(c.notice, HistoryKind::Notice)) << c.notice;
  }
  // Every session here ends its command.
  EXPECT_EQ(s.app.handlers.draw.mode, ViewportMode::Select) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Draw, ScriptedSession,
    ::testing::Values(
        Case{"line_run", {"LINE", "0,0", "10,0", "10,5", ""},
             {"line 0.00,0.00 10.00,0.00 @0 bylayer", "line 10.00,0.00 10.00,5.00 @0 bylayer"},
             "Line created: (0.00,0.00) to (10.00,0.00)"},
        Case{"line_relative", {"LINE", "1,1", "@4,0", "@0,3", ""},
             {"line 1.00,1.00 5.00,1.00 @0 bylayer", "line 5.00,1.00 5.00,4.00 @0 bylayer"}, ""},
        Case{"line_close", {"LINE", "0,0", "10,0", "10,10", "C"},
             {"line 0.00,0.00 10.00,0.00 @0 bylayer", "line 10.00,0.00 10.00,10.00 @0 bylayer",
              "line 10.00,10.00 0.00,0.00 @0 bylayer"},
             "Shape closed: (10.00,10.00) to (0.00,0.00)"},
        Case{"line_undo_point", {"LINE", "0,0", "10,0", "10,10", "U", "0,10", ""},
             {"line 0.00,0.00 10.00,0.00 @0 bylayer", "line 10.00,0.00 0.00,10.00 @0 bylayer"},
             "Line removed. 2 point(s) in sequence"},
        Case{"circle_centre_radius", {"CIRCLE", "50,50", "75,50"}, {"circle 50.00,50.00 r25.00 @0 bylayer"},
             "Circle created: center (50.00,50.00), radius 25.00"},
        Case{"circle_zero_radius", {"CIRCLE", "5,5", "5,5"}, {}, ""},
        Case{"arc_three_points", {"ARC", "10,0", "0,10", "-10,0"},
             {"arc 0.00,0.00 r10.00 0.00..180.00 @0 bylayer"}, "Arc created"},
        Case{"arc_collinear", {"ARC", "0,0", "1,0", "2,0"}, {}, ""},
        Case{"pline_open", {"PLINE", "0,0", "10,0", "10,10", ""},
             {"pline 0.00,0.00 10.00,0.00 10.00,10.00 @0 bylayer"}, "Polyline created with 3 vertices"},
        Case{"pline_close", {"PLINE", "0,0", "10,0", "10,10", "C"},
             {"closed-pline 0.00,0.00 10.00,0.00 10.00,10.00 @0 bylayer"},
             "Closed polyline created with 3 vertices"},
        Case{"circle_typed_radius", {"CIRCLE", "50,50", "25"}, {"circle 50.00,50.00 r25.00 @0 bylayer"}, ""},
        Case{"xline", {"XLINE", "0,0", "1,0", ""}, {"xline -100000000.00,0.00 100000000.00,0.00 @0 bylayer"},
             "Construction line created."},
        // Every further through point makes another ray from the same start point.
        Case{"ray_twice", {"RAY", "0,0", "0,1", "1,0", ""},
             {"ray 0.00,0.00 0.00,100000000.00 @0 bylayer", "ray 0.00,0.00 100000000.00,0.00 @0 bylayer"},
             "Ray created."},
        Case{"ellipse_axis_ends", {"ELLIPSE", "-5,0", "5,0", "0,2"}, {"ellipse 0.00,0.00 axis 5.00,0.00 ratio 0.40 @0 bylayer"}, "Ellipse created"},
        Case{"polygon_square", {"POLYGON", "4", "0,0", "10,0"},
             {"closed-pline 10.00,0.00 0.00,10.00 -10.00,0.00 0.00,-10.00 @0 bylayer"},
             "Polygon created: 4 sides (inscribed)"},
        Case{"polygon_bad_sides", {"POLYGON", "2.9", "1025"}, {}, ""},
        Case{"donut_twice", {"DONUT", "2", "4", "0,0", "10,0", ""},
             {"closed-pline 1.50,0.00b1.00w1.00/1.00 -1.50,0.00b1.00w1.00/1.00 @0 bylayer",
              "closed-pline 11.50,0.00b1.00w1.00/1.00 8.50,0.00b1.00w1.00/1.00 @0 bylayer"},
             "Donut created: center (10.00,0.00), inner \u00d82.00, outer \u00d84.00"},
        Case{"rectangle", {"RECTANG", "0,0", "10,5"},
             {"closed-pline 0.00,0.00 10.00,0.00 10.00,5.00 0.00,5.00 @0 bylayer"},
             "Rectangle: (0.00,0.00) to (10.00,5.00)"}),
    [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

// Option words typed at the prompts, as the command line turns them into the handlers' events.
INSTANTIATE_TEST_SUITE_P(
    Options, ScriptedSession,
    ::testing::Values(
        Case{"circle_2p", {"CIRCLE", "2P", "0,0", "10,0"}, {"circle 5.00,0.00 r5.00 @0 bylayer"}, ""},
        Case{"circle_3p", {"CIRCLE", "3p", "10,0", "0,10", "-10,0"}, {"circle 0.00,0.00 r10.00 @0 bylayer"}, ""},
        Case{"circle_diameter", {"CIRCLE", "5,5", "D", "10"}, {"circle 5.00,5.00 r5.00 @0 bylayer"}, ""},
        Case{"circle_ttr_points", {"CIRCLE", "TTR", "0,0", "10,0", "6"}, {"circle 5.00,3.32 r6.00 @0 bylayer"},
             "Circle created: center=(5.0000,3.3166) R=6.0000"},
        Case{"circle_ttr_too_small", {"CIRCLE", "T", "0,0", "10,0", "4"}, {}, ""},
        Case{"arc_centre", {"ARC", "C", "0,0", "10,0", "0,10"}, {"arc 0.00,0.00 r10.00 0.00..90.00 @0 bylayer"}, ""},
        Case{"arc_start_end_centre", {"ARC", "10,0", "E", "0,10", "0,0"},
             {"arc 0.00,0.00 r10.00 0.00..90.00 @0 bylayer"}, ""},
        Case{"pline_width", {"PLINE", "0,0", "W", "2", "4", "10,0", ""},
             {"pline 0.00,0.00w3.00/3.00 10.00,0.00w3.00/3.00 @0 bylayer"}, "Polyline width set to 3.0000"},
        Case{"pline_arc", {"PLINE", "0,0", "10,0", "ARC", "10,10", "L", "0,10", ""},
             {"pline 0.00,0.00 10.00,0.00b1.00 10.00,10.00 0.00,10.00 @0 bylayer"}, ""},
        Case{"rect_fillet", {"RECTANG", "F", "2", "0,0", "10,5"},
             {"closed-pline 2.00,0.00 8.00,0.00b0.41 10.00,2.00 10.00,3.00b0.41 8.00,5.00 2.00,5.00b0.41 0.00,3.00 "
              "0.00,2.00b0.41 @0 bylayer"},
             "Fillet radius: 2.0000"},
        Case{"rect_chamfer", {"RECTANG", "C", "1", "", "0,0", "10,5"},
             {"closed-pline 1.00,0.00 9.00,0.00 10.00,1.00 10.00,4.00 9.00,5.00 1.00,5.00 0.00,4.00 0.00,1.00 @0 bylayer"},
             "Chamfer distances: 1.0000, 1.0000"},
        Case{"rect_dimensions", {"RECTANG", "0,0", "D", "4", "3", "1,1"},
             {"closed-pline 0.00,0.00 4.00,0.00 4.00,3.00 0.00,3.00 @0 bylayer"}, "Fixed dimensions: 4.0000 x 3.0000"},
        Case{"rect_area", {"RECTANG", "0,0", "A", "20", "L", "5", "1,1"},
             {"closed-pline 0.00,0.00 5.00,0.00 5.00,4.00 0.00,4.00 @0 bylayer"}, ""},
        Case{"rect_rotation", {"RECTANG", "0,0", "R", "30", "10,5"},
             {"closed-pline 0.00,0.00 8.66,5.00 6.16,9.33 -2.50,4.33 @0 bylayer"}, "Rotation angle: 30.00\u00b0"},
        Case{"ellipse_center", {"ELLIPSE", "C", "0,0", "5,0", "0,2"},
             {"ellipse 0.00,0.00 axis 5.00,0.00 ratio 0.40 @0 bylayer"}, ""},
        Case{"ellipse_rotation", {"ELLIPSE", "-5,0", "5,0", "R", "60"},
             {"ellipse 0.00,0.00 axis 5.00,0.00 ratio 0.50 @0 bylayer"}, "Ellipse rotation set to 60.0deg"},
        Case{"polygon_circumscribed", {"POLYGON", "4", "C", "0,0", "10,0"},
             {"closed-pline 10.00,-10.00 10.00,10.00 -10.00,10.00 -10.00,-10.00 @0 bylayer"}, ""},
        // LINE's Angle and Length: the angle and length typed one after the other.
        Case{"line_angle_length", {"LINE", "1,1", "A", "90", "10", ""}, {"line 1.00,1.00 1.00,11.00 @0 bylayer"}, ""},
        Case{"line_length_towards_cursor", {"LINE", "0,0", "L", "5", ""}, {"line 0.00,0.00 5.00,0.00 @0 bylayer"},
             "Line at 0.0\u00b0, length 5.00"},
        // FROM: a base point, then the offset from it; M2P: the point midway between two.
        Case{"line_from", {"LINE", "0,0", "FROM", "10,10", "@5,-2", ""}, {"line 0.00,0.00 15.00,8.00 @0 bylayer"}, ""},
        Case{"line_m2p", {"LINE", "0,0", "M2P", "10,0", "10,10", ""}, {"line 0.00,0.00 10.00,5.00 @0 bylayer"}, ""},
        Case{"polygon_edge", {"POLYGON", "4", "E", "0,0", "10,0"},
             {"closed-pline 0.00,0.00 10.00,0.00 10.00,10.00 0.00,10.00 @0 bylayer"}, ""}),
    [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

TEST(DrawCommands, OptionValuePromptsRefuseBadAnswersAndKeepAsking) {
  Session s;
  s.run({"RECTANG", "F", "abc"});
  EXPECT_EQ(s.app.command_line.history.back().text, "Invalid fillet radius. Enter a number.");
  EXPECT_EQ(s.app.command_line.history.back().kind, HistoryKind::Error);
  s.run({"inf", "1.5"});  // an infinite radius is no radius
  EXPECT_EQ(s.app.handlers.draw.rect_fillet, 1.5);
  s.run({"A", "-3"});
  EXPECT_EQ(s.app.command_line.history.back().text, "Area must be positive.");
  s.run({"9", "X"});
  EXPECT_EQ(s.app.command_line.history.back().text, "Enter L(ength) or W(idth).");
  s.run({"W", "0"});  // a zero side would make the other infinite
  EXPECT_EQ(s.app.command_line.history.back().text, "Invalid width.");
  s.run({"3", "0,0", "1,1"});
  EXPECT_EQ(s.entities().size(), 1u);

  // The TTR radius must be positive; a radius too small for the points ends CIRCLE with the reason.
  s.run({"CIRCLE", "TTR", "0,0", "10,0", "-1"});
  EXPECT_EQ(s.app.command_line.history.back().text, "Radius must be positive.");
  s.type("4");
  EXPECT_EQ(s.app.command_line.history.back().text,
            "Radius 4.0000 is too small. Minimum radius for these points is 5.0000");
  EXPECT_EQ(s.app.handlers.draw.mode, ViewportMode::Select);
  EXPECT_FALSE(s.app.command_line.active_command.has_value());
}

TEST(DrawCommands, TangentRadiusCircleTouchesTwoPickedCircles) {
  // Circles of radius 1 at (0,0) and (4,0), radius 2, picks above both: the upper outside solution.
  const TangentPick a{{0, 1}, TangentCircle{{0, 0}, 1}}, b{{4, 1}, TangentCircle{{4, 0}, 1}};
  const auto c = ttr_centre(a, b, 2.0);
  ASSERT_TRUE(c.has_value());
  EXPECT_NEAR(c->x, 2.0, 1e-9);
  EXPECT_NEAR(c->y, std::sqrt(5.0), 1e-7);
  // Radius 1: the two outside candidates meet at (2,0).
  const auto touching = ttr_centre(a, b, 1.0);
  ASSERT_TRUE(touching.has_value());
  EXPECT_NEAR(touching->x, 2.0, 1e-9);
  EXPECT_NEAR(touching->y, 0.0, 1e-9);
  EXPECT_EQ(ttr_centre(a, b, 0.5).error(), "No valid tangent circle with radius 0.5000 exists");
  EXPECT_EQ(ttr_centre(a, TangentPick{{1, 0}, TangentCircle{{0, 0}, 3}}, 1.0).error(),
            "Circles are concentric - cannot find tangent circle");
  EXPECT_EQ(ttr_centre(TangentPick{{1, 1}, {}}, TangentPick{{1, 1}, {}}, 2.0).error(), "Points are too close together");
}

TEST(DrawCommands, PointStaysActiveAndTakesCurrentLayerAndColour) {
  Session s;
  {
    auto docs = s.app.documents->write();
    auto* doc = docs->active_document();
    core::document::Layer walls;
    walls.name = "WALLS";
    doc->layers.add(walls);
    doc->layers.current = "WALLS";
    doc->settings.cecolor = 1;
  }
  s.run({"POINT", "3,4", "5,6"});
  EXPECT_EQ(s.app.handlers.draw.mode, ViewportMode::DrawPoint);
  EXPECT_EQ(s.entities(), (std::vector<std::string>{"point 3.00,4.00 @WALLS aci1", "point 5.00,6.00 @WALLS aci1"}));
  EXPECT_TRUE(s.history_has("Point created: (5.00,6.00)", HistoryKind::Notice));
}

TEST(DrawCommands, PolygonRefusesTooFewSides) {
  Session s;
  s.run({"POLYGON", "2.9"});
  ASSERT_FALSE(s.app.command_line.history.empty());
  EXPECT_EQ(s.app.command_line.history.back().text, "Number of sides must be between 3 and 1024.");
  EXPECT_EQ(s.app.command_line.history.back().kind, HistoryKind::Error);
  s.type("1024.7");
  EXPECT_EQ(s.app.handlers.draw.polygon_sides, 1024u);
  EXPECT_EQ(s.app.handlers.draw.mode, ViewportMode::DrawPolygon);
}

TEST(DrawCommands, CancelDropsTheCollectedPointsAndKeepsSegments) {
  Session s;
  s.run({"LINE", "0,0", "10,0", "10,10"});
  {
    auto docs = s.app.documents->write();
    auto* doc = docs->active_document();
    for (const auto& [id, e] : doc->entities()) doc->selection.insert(id);
  }
  s.app.command_line.cancel();
  s.send(command_line::CommandEvent(ev::Cancel{}));
  EXPECT_EQ(s.app.handlers.draw.mode, ViewportMode::Select);
  EXPECT_TRUE(s.app.handlers.draw.draw_points.empty());
  EXPECT_TRUE(s.app.handlers.draw.seq_points.empty());
  EXPECT_FALSE(s.app.command_line.active_command.has_value());
  {
    auto docs = s.app.documents->read();
    EXPECT_TRUE(docs->active_document()->selection.empty());
    EXPECT_EQ(docs->active_document()->previous_selection.size(), 2u);
  }
  // DONUT cancelled after its inside diameter asks for the inside diameter again.
  s.run({"DONUT", "2"});
  s.send(command_line::CommandEvent(ev::Cancel{}));
  s.run({"DONUT", "6"});
  EXPECT_EQ(s.app.command_line.history.back().text, "Specify outside diameter of donut <2.00>:");
  EXPECT_DOUBLE_EQ(s.app.handlers.draw.donut_inner_radius, 3.0);
  s.send(command_line::CommandEvent(ev::Cancel{}));
  EXPECT_EQ(s.entities().size(), 2u);
  // A point typed with no command draws nothing.
  s.type("5,5");
  EXPECT_EQ(s.entities().size(), 2u);
}

TEST(DrawCommands, RectangleDimensionsAndRotation) {
  Session s;
  s.type("RECTANG");
  s.send(command_line::CommandEvent(ev::RectangleDimensionsValue{4.0, 2.0}));
  s.type("1,1");  // the size is known: one corner completes it
  s.type("RECTANG");
  s.send(command_line::CommandEvent(ev::RectangleRotationValue{30.0}));
  s.run({"0,0", "10,5"});
  EXPECT_EQ(s.entities(),
            (std::vector<std::string>{"closed-pline 1.00,1.00 5.00,1.00 5.00,3.00 1.00,3.00 @0 bylayer",
                                      "closed-pline 0.00,0.00 8.66,5.00 6.16,9.33 -2.50,4.33 @0 bylayer"}));
}

TEST(DrawOptions, OnlyForTheRunningCommand) {
  Session s;
  s.send(command_line::CommandEvent(ev::Circle3Point{}));
  s.send(command_line::CommandEvent(ev::PolylineWidthValue{1.0, 3.0}));
  EXPECT_EQ(s.app.handlers.draw.mode, ViewportMode::Select);
  EXPECT_EQ(s.app.handlers.draw.pline_width, 0.0);
  s.run({"PLINE", "0,0"});
  s.send(command_line::CommandEvent(ev::PolylineWidthValue{1.0, 3.0}));
  EXPECT_TRUE(s.history_has("Polyline width set to 2.0000", HistoryKind::Notice));
  s.type("");
  s.type("RECTANG");
  s.send(command_line::CommandEvent(ev::RectangleChamferValue{1.0, 2.0}));
  EXPECT_EQ(s.app.handlers.draw.rect_chamfer2, 2.0);
  s.send(command_line::CommandEvent(ev::RectangleFilletValue{0.5}));
  EXPECT_EQ(s.app.handlers.draw.rect_chamfer1, 0.0);
  EXPECT_EQ(s.app.handlers.draw.rect_chamfer2, 0.0);
  s.send(command_line::CommandEvent(ev::RectangleRotationValue{30.0}));
  EXPECT_TRUE(s.history_has("Rotation angle: 30.00\u00b0", HistoryKind::Notice));
}

TEST(DrawOptions, RectangleWithWidthAndFillet) {
  Session s;
  s.type("RECTANG");
  s.send(command_line::CommandEvent(ev::RectangleWidthValue{0.5}));
  s.run({"0,0", "10,5"});
  s.type("RECTANG");
  s.send(command_line::CommandEvent(ev::RectangleWidthValue{0.0}));
  s.send(command_line::CommandEvent(ev::RectangleFilletValue{1.0}));
  s.run({"0,0", "10,5"});
  const auto e = s.entities();
  ASSERT_EQ(e.size(), 2u);
  EXPECT_EQ(e[0], "closed-pline 0.00,0.00w0.50/0.50 10.00,0.00w0.50/0.50 10.00,5.00w0.50/0.50 0.00,5.00w0.50/0.50 @0 bylayer");
  // Eight vertices: four straight sides joined by four quarter-circle corners (bulge tan 22.5°).
  std::size_t quarters = 0;
  for (std::size_t at = e[1].find("b0.41"); at != std::string::npos; at = e[1].find("b0.41", at + 1)) ++quarters;
  EXPECT_EQ(quarters, 4u) << e[1];
}

TEST(DrawOptions, EllipseByCentreAndArcByCentre) {
  Session s;
  s.type("ELLIPSE");
  s.send(command_line::CommandEvent(ev::EllipseCenter{}));
  s.run({"0,0", "4,0", "0,1"});
  s.run({"ARC", "3,3"});
  s.send(command_line::CommandEvent(ev::ArcCenter{}));  // the point given so far is dropped
  EXPECT_EQ(s.app.command_line.history.back().text, "Specify center point of arc:");
  s.run({"0,0", "5,0", "0,5"});
  EXPECT_EQ(s.entities(), (std::vector<std::string>{"ellipse 0.00,0.00 axis 4.00,0.00 ratio 0.25 @0 bylayer",
                                                    "arc 0.00,0.00 r5.00 0.00..90.00 @0 bylayer"}));
}

TEST(DrawOptions, PolygonByEdge) {
  Session s;
  s.run({"POLYGON", "4"});
  s.send(command_line::CommandEvent(ev::PolygonEdge{}));
  EXPECT_EQ(s.app.command_line.history.back().text, "Specify first endpoint of edge:");
  s.run({"0,0", "10,0"});
  EXPECT_EQ(s.entities(),
            (std::vector<std::string>{"closed-pline 0.00,0.00 10.00,0.00 10.00,10.00 0.00,10.00 @0 bylayer"}));
}

TEST(DrawCommands, CircleMethodsFromOptionEvents) {
  Session s;
  s.type("CIRCLE");
  s.send(command_line::CommandEvent(ev::Circle2Point{}));
  EXPECT_TRUE(s.history_has("Specify first end point of circle's diameter:", HistoryKind::Message));
  s.run({"0,0", "10,0"});
  s.type("CIRCLE");
  s.send(command_line::CommandEvent(ev::Circle3Point{}));
  s.run({"10,0", "0,10", "-10,0"});
  EXPECT_EQ(s.entities(), (std::vector<std::string>{"circle 5.00,0.00 r5.00 @0 bylayer",
                                                    "circle 0.00,0.00 r10.00 @0 bylayer"}));
}

TEST(DrawCommands, PolylineWidthAppliesToFollowingSegments) {
  Session s;
  s.run({"PLINE", "0,0"});
  s.send(command_line::CommandEvent(ev::PolylineWidthValue{2.0, 2.0}));
  s.run({"10,0", "10,10", ""});
  EXPECT_EQ(s.entities(),
            (std::vector<std::string>{"pline 0.00,0.00w2.00/2.00 10.00,0.00w2.00/2.00 10.00,10.00w2.00/2.00 @0 bylayer"}));
}

TEST(DrawCommands, PolylineArcSegmentContinuesTheDirection) {
  Session s;
  s.run({"PLINE", "0,0", "10,0"});
  s.send(command_line::CommandEvent(ev::PolylineArc{}));
  EXPECT_EQ(s.app.command_line.history.back().text,
            "Specify endpoint of arc or [Angle/CEnter/CLose/Direction/Halfwidth/Line/Radius/Second pt/Undo/Width]:");
  s.type("10,10");  // a half circle: it leaves (10,0) heading +x and arrives heading -x
  s.type("0,20");   // leaving heading -x: a clockwise quarter circle about (10,20)
  s.send(command_line::CommandEvent(ev::PolylineLine{}));
  s.run({"-10,20", ""});
  EXPECT_EQ(s.entities(), (std::vector<std::string>{
                              "pline 0.00,0.00 10.00,0.00b1.00 10.00,10.00b-0.41 0.00,20.00 -10.00,20.00 @0 bylayer"}));
}

TEST(DrawCommands, PromptsFollowTheCollectedPoints) {
  Session s;
  s.run({"LINE", "0,0"});
  EXPECT_TRUE(s.history_has("Specify next point or [Angle/Length/Undo]:", HistoryKind::Message));
  s.run({"10,0", "10,10"});
  EXPECT_TRUE(s.history_has("Specify next point or [Angle/Length/Close/Undo]:", HistoryKind::Message));
  DrawState d;
  enter_mode(d, ViewportMode::DrawWipeout);
  d.draw_points = {{0, 0}, {1, 0}};
  EXPECT_EQ(current_prompt(d), "Specify next point (2 points):");
  d.draw_points.push_back({1, 1});
  EXPECT_EQ(current_prompt(d), "Specify next point or press Enter to close (3 points):");
  enter_mode(d, ViewportMode::MoveEntities);
  EXPECT_FALSE(current_prompt(d).has_value());
  enter_mode(d, ViewportMode::DrawCircle);
  d.circle_submode = 4;
  d.draw_points = {{0, 0}, {1, 0}, {2, 2}};
  EXPECT_FALSE(has_enough_points(d));
}

TEST(DrawCommands, TypedPointsUseTheCurrentUcs) {
  DrawState d;
  enter_mode(d, ViewportMode::DrawLine);
  core::document::UserCoordinateSystem ucs;
  ucs.origin = {100, 50, 0};
  ucs.x_axis = {0, 1, 0};
  ucs.y_axis = {-1, 0, 0};
  const kit::Vec2 a = push_typed_point(d, 2, 3, true, ucs);  // relative without a point: from the origin
  EXPECT_DOUBLE_EQ(a.x, 97.0);
  EXPECT_DOUBLE_EQ(a.y, 52.0);
  const kit::Vec2 b = push_typed_point(d, 1, 0, true, ucs);  // relative: no origin added
  EXPECT_DOUBLE_EQ(b.x, 97.0);
  EXPECT_DOUBLE_EQ(b.y, 53.0);
}

TEST(Dispatch, RefusesWithoutDrawingAndInBlockEditor) {
  App app{AppInit{nullptr, false}};
  handle_command_event(app, command_line::CommandEvent(ev::StartLine{}));
  ASSERT_FALSE(app.command_line.history.empty());
  EXPECT_EQ(app.command_line.history.back().text, "No drawing open \u2014 use NEW (Ctrl+N) or OPEN (Ctrl+O) first.");
  EXPECT_EQ(app.handlers.draw.mode, ViewportMode::Select);
  handle_command_event(app, command_line::CommandEvent(ev::New{}));
  EXPECT_EQ(app.documents->read()->documents.size(), 1u);
  app.block_editor_block = "B";
  handle_command_event(app, command_line::CommandEvent(ev::Save{}));
  EXPECT_EQ(app.command_line.history.back().text, "Cannot save while in block editor. Use BCLOSE or BSAVE to exit first.");
  handle_command_event(app, command_line::CommandEvent(ev::New{}));
  EXPECT_EQ(app.command_line.history.back().text,
            "Cannot use file commands while in block editor. Use BCLOSE or BSAVE to exit first.");
  EXPECT_EQ(app.documents->read()->documents.size(), 1u);
}

TEST(Undo, UndoAndRedoEachCreation) {
  Session s;
  s.run({"CIRCLE", "0,0", "5,0", "LINE", "0,0", "1,1", ""});
  ASSERT_EQ(s.entities().size(), 2u);
  s.type("UNDO");
  EXPECT_EQ(s.entities(), (std::vector<std::string>{"circle 0.00,0.00 r5.00 @0 bylayer"}));
  s.type("UNDO");
  EXPECT_TRUE(s.entities().empty());
  EXPECT_TRUE(s.history_has("Undo: Add Entity", HistoryKind::Notice));
  s.type("UNDO");
  EXPECT_TRUE(s.history_has("Nothing to undo", HistoryKind::Notice));
  s.send(command_line::CommandEvent(ev::Redo{}));
  s.send(command_line::CommandEvent(ev::Redo{}));
  EXPECT_EQ(s.entities().size(), 2u);
}

TEST(Undo, LineSegmentTakenBackIsNotRedone) {
  Session s;
  s.run({"LINE", "0,0", "10,0", "10,10", "U", ""});
  EXPECT_EQ(s.entities().size(), 1u);
  s.type("UNDO");
  EXPECT_TRUE(s.entities().empty());
  s.send(command_line::CommandEvent(ev::Redo{}));
  // Only the kept segment comes back; the one taken back with U stays gone.
  EXPECT_EQ(s.entities(), (std::vector<std::string>{"line 0.00,0.00 10.00,0.00 @0 bylayer"}));
}

TEST(Undo, HistoryBelongsToItsDrawing) {
  Session s;
  s.run({"CIRCLE", "0,0", "5,0"});
  s.type("NEW");
  s.run({"POINT", "1,1", ""});
  {
    auto docs = s.app.documents->write();
    ASSERT_EQ(docs->documents.size(), 2u);
    docs->active = 1;
  }
  // The second drawing's undo takes back its own point and nothing of the first drawing.
  s.type("UNDO");
  s.type("UNDO");
  EXPECT_TRUE(s.entities().empty());
  {
    auto docs = s.app.documents->write();
    docs->active = 0;
  }
  EXPECT_EQ(s.entities(), (std::vector<std::string>{"circle 0.00,0.00 r5.00 @0 bylayer"}));
  s.type("UNDO");
  EXPECT_TRUE(s.entities().empty());
}

TEST(FileCommands, CloseAsksOnlyForTheClosedDrawingsOwnChanges) {
  Session s;
  s.run({"CIRCLE", "0,0", "5,0"});
  s.type("NEW");
  ASSERT_EQ(s.app.documents->read()->documents.size(), 2u);
  // The new drawing has no changes: it closes at once, and the modified one becomes active.
  s.type("CLOSE");
  EXPECT_EQ(s.app.documents->read()->documents.size(), 1u);
  EXPECT_FALSE(s.app.pending_close.has_value());
  // The drawing with the circle asks first and stays open.
  s.type("CLOSE");
  EXPECT_EQ(s.app.documents->read()->documents.size(), 1u);
  EXPECT_EQ(s.app.pending_close, PendingClose::CloseActive);
}

TEST(PointInput, DirectDistanceTowardsThePointer) {
  Session s;
  s.run({"LINE", "0,0"});
  s.app.viewport.cursor_world = {30, 40};
  s.run({"10", ""});
  EXPECT_EQ(s.entities(), (std::vector<std::string>{"line 0.00,0.00 6.00,8.00 @0 bylayer"}));
}

}  // namespace
}  // namespace orvo::ui::app::handlers
