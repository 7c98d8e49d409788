// OFFSET, BREAK, TRIM, EXTEND and ARRAY through the LISP command function.

#include "lisp_fixture.hpp"

#include <orvo/cad/entities/arc.hpp>
#include <orvo/cad/entities/circle.hpp>
#include <orvo/cad/entities/line.hpp>
#include <orvo/cad/entities/pointcloud.hpp>
#include <orvo/cad/entities/polyline.hpp>
#include <orvo/cad/entities/region.hpp>
#include <orvo/core/lisp/entity_alist.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace {

namespace ent = orvo::cad::entities;
using orvo::core::document::Document;
using talvern::test::run_lisp;

// Every entity in id order, as "LINE (x1,y1)-(x2,y2)", "CIRCLE (cx,cy) r", "ARC (cx,cy) r a0 a1",
// "PL n closed" with coordinates rounded to 1e-6.
std::string describe(const Document& doc) {
  std::vector<std::pair<std::uint64_t, const ent::Entity*>> all;
  for (const auto& [id, e] : doc.entities()) all.emplace_back(id.value, e.get());
  std::sort(all.begin(), all.end());
  std::ostringstream out;
  const auto num = [](double v) {
    double r = std::round(v * 1e6) / 1e6;
    if (r == 0) r = 0;  // no "-0"
    std::ostringstream s;
    s.precision(10);
    s << r;
    return s.str();
  };
  for (const auto& [id, e] : all) {
    if (!out.str().empty()) out << "; ";
    if (const auto* l = ent::entity_cast<ent::Line>(*e)) {
      out << "LINE (" << num(l->start.x) << "," << num(l->start.y) << ")-(" << num(l->end.x) << "," << num(l->end.y)
          << ")";
    } else if (const auto* c = ent::entity_cast<ent::Circle>(*e)) {
      out << "CIRCLE (" << num(c->center.x) << "," << num(c->center.y) << ") " << num(c->radius);
    } else if (const auto* a = ent::entity_cast<ent::Arc>(*e)) {
      out << "ARC (" << num(a->center.x) << "," << num(a->center.y) << ") " << num(a->radius) << " "
          << num(a->start_angle) << " " << num(a->end_angle);
    } else if (const auto* p = ent::entity_cast<ent::Polyline>(*e)) {
      out << "PL";
      for (const auto& v : p->vertices) out << " (" << num(v.x) << "," << num(v.y) << "," << num(v.bulge) << ")";
      if (p->closed) out << " closed";
    } else {
      out << e->type_name();
    }
  }
  return out.str();
}

struct Case {
  const char* setup;  // builds the drawing
  const char* call;
  const char* want;  // describe() afterwards, or the error text
};

void run_cases(std::span<const Case> cases) {
  for (const auto& c : cases) {
    Document doc("d");
    const auto r = run_lisp(doc, std::string(c.setup) + " " + c.call);
    EXPECT_EQ(r.ok ? describe(doc) : r.result, c.want) << c.setup << " " << c.call;
  }
}

constexpr const char* kLine = "(command \"LINE\" '(0 0) '(10 0)) (setq e (entlast))";
constexpr const char* kCircle = "(command \"CIRCLE\" '(0 0) 10) (setq e (entlast))";

TEST(LispOffsetBridge, Cases) {
  const Case cases[] = {
      {kLine, "(command \"OFFSET\" 5 e)", "LINE (0,0)-(10,0); LINE (0,5)-(10,5)"},
      {kLine, "(command \"OFFSET\" 5 e '(5 -3))", "LINE (0,0)-(10,0); LINE (0,-5)-(10,-5)"},
      {kLine, "(command \"OFFSET\" \"2.5\" (ssget \"X\"))", "LINE (0,0)-(10,0); LINE (0,2.5)-(10,2.5)"},
      {kLine, "(command \"OFFSET\" \"abc\" e)", "; error: command OFFSET: invalid distance"},
      {kLine, "(command \"OFFSET\" 5)", "; error: command OFFSET: need distance and entity"},
      {kLine, "(command \"OFFSET\" 5 '(1 1))", "; error: command OFFSET: expected entity"},
      {kCircle, "(command \"OFFSET\" \"T\" e '(0 15))", "CIRCLE (0,0) 10; CIRCLE (0,0) 15"},
      {kCircle, "(command \"OFFSET\" \"T\" e '(0 4))", "CIRCLE (0,0) 10; CIRCLE (0,0) 4"},
      {kCircle, "(command \"OFFSET\" \"T\" e)", "; error: command OFFSET T: need entity and through point"},
      {kCircle, "(command \"OFFSET\" -20 e)", "CIRCLE (0,0) 10; CIRCLE (0,0) 0.001"},
      {"(command \"PLINE\" '(0 0) '(10 0) \"S\" '(15 5) '(10 10)) (setq e (entlast))", "(command \"OFFSET\" 1 e)",
       "PL (0,0,0) (10,0,1) (10,10,0); PL (0,1,0) (9.292893,0.707107,0) (9,10,0)"},
      {"(command \"TEXT\" '(0 0) \"a\") (setq e (entlast))", "(command \"OFFSET\" 1 e)",
       "; error: command OFFSET: cannot offset this entity type"},
  };
  run_cases(cases);
}

TEST(LispBreakBridge, Cases) {
  const Case cases[] = {
      {kLine, "(command \"BREAK\" e '(3 0) '(6 0))", "LINE (0,0)-(3,0); LINE (6,0)-(10,0)"},
      {kLine, "(command \"BREAK\" e '(-1 0) '(11 0))", ""},
      {kLine, "(command \"BREAK\" e '(4 0) '(4 0))", "LINE (0,0)-(4,0); LINE (4,0)-(10,0)"},
      {"(command \"CIRCLE\" '(0 0) 1) (setq e (entlast))", "(command \"BREAK\" e '(1 0) '(0 1))",
       "ARC (0,0) 1 1.570796 6.283185"},
      {"(command \"ARC\" '(0 0) 1 0 90) (setq e (entlast))",
       "(command \"BREAK\" e (list (cos 0.5) (sin 0.5)) (list (cos 1.0) (sin 1.0)))",
       "ARC (0,0) 1 0 0.5; ARC (0,0) 1 1 1.570796"},
      {"(command \"ARC\" '(0 0) 1 0 90) (setq e (entlast))", "(command \"BREAK\" e '(1 0) '(0 1))", ""},
      {"(command \"RECTANGLE\" '(0 0) '(1 1)) (setq e (entlast))", "(command \"BREAK\" e '(0 0) '(1 0))",
       "; error: command BREAK: entity type not supported"},
      {kLine, "(command \"BREAK\" e '(3 0))", "; error: command BREAK: need two break points"},
  };
  run_cases(cases);
}

TEST(LispTrimExtendBridges, Cases) {
  constexpr const char* kCross =
      "(command \"LINE\" '(0 0) '(10 0)) (setq e (entlast))"
      "(command \"LINE\" '(3 -1) '(3 1)) (setq c1 (entlast))"
      "(command \"LINE\" '(6 -1) '(6 1)) (setq c2 (entlast))";
  const Case cases[] = {
      {kCross, "(command \"TRIM\" c1 c2 \"\" '(4.5 0) \"\")",
       "LINE (0,0)-(3,0); LINE (3,-1)-(3,1); LINE (6,-1)-(6,1); LINE (6,0)-(10,0)"},
      {kCross, "(command \"TRIM\" c1 c2 '(4.5 0))", "LINE (0,0)-(10,0); LINE (3,-1)-(3,1); LINE (6,-1)-(6,1)"},
      {kCross, "(command \"TRIM\" \"\" '(4.5 0))", "LINE (0,0)-(10,0); LINE (3,-1)-(3,1); LINE (6,-1)-(6,1)"},
      {kCross, "(command \"TRIM\" c1 \"\" '(1 0))", "LINE (3,0)-(10,0); LINE (3,-1)-(3,1); LINE (6,-1)-(6,1)"},
      {kCross, "(command \"TRIM\" c1 \"\" '(8 0))", "LINE (0,0)-(3,0); LINE (3,-1)-(3,1); LINE (6,-1)-(6,1)"},
      // Parallel edge: no cut.
      {"(command \"LINE\" '(0 0) '(10 0)) (command \"LINE\" '(0 1) '(10 1)) (setq c (entlast))",
       "(command \"TRIM\" c \"\" '(5 0))", "LINE (0,0)-(10,0); LINE (0,1)-(10,1)"},
      {"(command \"ARC\" '(0 0) 5 0 180) (setq e (entlast)) (command \"LINE\" '(0 -1) '(0 10)) (setq c (entlast))",
       "(command \"TRIM\" c \"\" '(-5 0.1))", "ARC (0,0) 5 0 1.570796; LINE (0,-1)-(0,10)"},
      {"(command \"LINE\" '(0 0) '(5 0)) (command \"LINE\" '(8 -1) '(8 1)) (setq b (entlast))",
       "(command \"EXTEND\" b \"\" '(4 0))", "LINE (0,0)-(8,0); LINE (8,-1)-(8,1)"},
      {"(command \"LINE\" '(0 0) '(5 0)) (command \"LINE\" '(-3 -1) '(-3 1)) (setq b (entlast))",
       "(command \"EXTEND\" b \"\" '(1 0))", "LINE (-3,0)-(5,0); LINE (-3,-1)-(-3,1)"},
      {"(command \"ARC\" '(0 0) 5 0 90) (command \"LINE\" '(-10 1) '(10 1)) (setq b (entlast))",
       "(command \"EXTEND\" b \"\" '(0 5))", "ARC (0,0) 5 0 2.940235; LINE (-10,1)-(10,1)"},
  };
  run_cases(cases);
}

TEST(LispArrayBridge, Cases) {
  constexpr const char* kPoint = "(command \"POINT\" '(1 0)) (setq e (entlast))";
  const auto points = [](const Document& doc) {
    std::vector<std::pair<std::uint64_t, std::string>> all;
    for (const auto& [id, e] : doc.entities()) {
      const auto b = e->bounds();
      std::ostringstream s;
      s << std::round(b.min.x * 1e6) / 1e6 + 0.0 << "," << std::round(b.min.y * 1e6) / 1e6 + 0.0;
      all.emplace_back(id.value, s.str());
    }
    std::sort(all.begin(), all.end());
    std::string out;
    for (const auto& [id, s] : all) out += (out.empty() ? "" : " ") + s;
    return out;
  };
  struct ArrayCase {
    const char* call;
    const char* want;
  };
  const ArrayCase cases[] = {
      {"(command \"ARRAY\" e \"\" \"R\" 2 3 10 20)", "1,0 21,0 41,0 1,10 21,10 41,10"},
      {"(command \"ARRAY\" e \"r\" 3)", "1,0 1,0 1,0"},
      {"(command \"ARRAY\" e \"R\" 1 1 5 5)", "1,0"},
      {"(command \"ARRAY\" e \"R\" 2.9 0)", "1,0 1,0"},
      {"(command \"ARRAY\" e \"P\" '(0 0) 4 180)", "1,0 0.707107,0.707107 0,1 -0.707107,0.707107"},
      {"(command \"ARRAY\" e \"p\" \"0,0\" \"X\")", "1,0 -1,0"},
      {"(command \"ARRAY\" \"R\" 2 2)", "; error: command ARRAY: no entities selected"},
      {"(command \"ARRAY\" e \"\" \"\")", "; error: command ARRAY: need array type (R or P)"},
      {"(command \"ARRAY\" e 5)", "; error: command ARRAY: expected R or P"},
      {"(command \"ARRAY\" e \"q\")", "; error: command ARRAY: unknown mode 'Q', use R or P"},
      {"(command \"ARRAY\" e \"P\" '(0 0))", "; error: command ARRAY P: need center and count"},
      {"(command \"ARRAY\" e \"P\" 5 5)", "; error: command ARRAY P: invalid center"},
      {"(command \"ARRAY\" e \"P\" '(0 0) 1e18)", "; error: command ARRAY: too many copies"},
  };
  for (const auto& c : cases) {
    Document doc("d");
    const auto r = run_lisp(doc, std::string(kPoint) + " " + c.call);
    EXPECT_EQ(r.ok ? points(doc) : r.result, c.want) << c.call;
  }
}

TEST(LispArrayBridge, CopiesGoOnTheCurrentLayerWithTheSourceProperties) {
  Document doc("d");
  orvo::core::document::Layer cur;
  cur.name = "Cur";
  doc.layers.add(cur);
  ASSERT_TRUE(run_lisp(doc,
                       "(entmake '((0 . \"CIRCLE\") (8 . \"Walls\") (62 . 3) (10 0 0) (40 . 1)))"
                       "(setvar \"CLAYER\" \"Cur\")"
                       "(command \"ARRAY\" (entlast) (entlast) \"R\" 1 2 0 5)")
                  .ok);
  std::size_t copies = 0;
  for (const auto& [id, e] : doc.entities()) {
    if (e->properties().layer != "Cur") continue;
    ++copies;
    EXPECT_EQ(e->properties().color, (ent::EntityColor{ent::ColorIndex{3}}));
  }
  EXPECT_EQ(copies, 2u);  // the entity named twice is copied twice
}

}  // namespace

namespace {

TEST(LispCreationBridges, InsertRayXlineDonutSolid) {
  Document doc("d");
  orvo::core::document::BlockDefinition door;
  door.name = "DOOR";
  doc.blocks.emplace("DOOR", door);
  struct TypesCase {
    const char* call;
    const char* want;  // the types made, or the error
  };
  const TypesCase cases[] = {
      {"(command \"INSERT\" \"***DOOR\" '(1 2) 2 \"x\" 45)", "INSERT"},
      {"(command \"INSERT\" \"door\" '(0 0))", "; error: command INSERT: block \"door\" is not defined"},
      {"(command \"INSERT\" \"A=B\" '(0 0))",
       "; error: command INSERT: defining a block from a file (NAME=path) is not available"},
      {"(command \"INSERT\" \"DOOR\" \"0,0\")", "; error: command INSERT: expected an insertion point"},
      {"(command \"INSERT\" 5)", "; error: command INSERT: expected a block name"},
      {"(command \"RAY\" '(0 0) '(1 0) '(0 1))", "RAY RAY"},
      {"(command \"XL\" '(0 0) \"s\" '(1 1))", "XLINE"},
      {"(command \"XLINE\" '(0 0))", "; error: command XLINE/RAY: need two points"},
      {"(command \"DONUT\" 0 10 '(5 5))", "LWPOLYLINE"},
      {"(command \"DONUT\" 2 4)", "; error: command DONUT: need a centre point"},
      {"(command \"DONUT\" 2)", "; error: command DONUT: need an inside and an outside diameter"},
      {"(command \"SOLID\" '(0 0) '(1 0) '(0 1))", "SOLID"},
      {"(command \"SOLID\" '(0 0) \"1,0\" '(0 1))", "; error: command SOLID: need at least three points"},
  };
  for (const auto& c : cases) {
    Document fresh("d");
    fresh.blocks.emplace("DOOR", door);
    const auto r = run_lisp(fresh, c.call);
    std::string types;
    std::vector<std::pair<std::uint64_t, std::string>> all;
    for (const auto& [id, e] : fresh.entities()) all.emplace_back(id.value, orvo::core::lisp::dxf_type_name(*e));
    std::sort(all.begin(), all.end());
    for (const auto& [id, t] : all) types += (types.empty() ? "" : " ") + t;
    EXPECT_EQ(r.ok ? types : r.result, c.want) << c.call;
  }
  const auto r = run_lisp(doc,
                          "(command \"INSERT\" \"*DOOR\" '(1 2) 2 \"x\" 45)"
                          "(mapcar '(lambda (c) (cdr (assoc c (entget (entlast))))) '(2 41 42 50))");
  EXPECT_EQ(r.result, "(\"DOOR\" 2.0 2.0 0.785398)");
  const auto ring = run_lisp(doc, "(command \"DONUT\" 4 2 '(0 0)) (entget (entlast))");
  EXPECT_NE(ring.result.find("(10 -1.5 0.0 0.0) (40 . 1.0) (41 . 1.0) (42 . 1.0)"), std::string::npos) << ring.result;
}

TEST(LispCollectionBridges, GroupUngroupOopsPurge) {
  Document doc("d");
  const auto r = run_lisp(doc,
                          "(command \"LINE\" '(0 0) '(1 1)) (setq e (entlast))"
                          "(list (command \"GROUP\" \"A\" e e) (command \"UNGROUP\" \"a\") (command \"UNGROUP\" \"B\")"
                          "      (command \"OOPS\"))");
  EXPECT_EQ(r.result, "(nil T nil nil)");
  EXPECT_TRUE(doc.groups.empty());
  EXPECT_EQ(run_lisp(doc, "(command \"GROUP\" 5)").result, "; error: command GROUP: expected a group name");
  EXPECT_EQ(run_lisp(doc, "(command \"GROUP\" \"A\")").result, "; error: command GROUP: no entities selected");
  ASSERT_TRUE(run_lisp(doc, "(command \"GROUP\" \"G1\" (entlast) (entlast))").ok);
  ASSERT_EQ(doc.groups.size(), 1u);
  EXPECT_EQ(doc.groups.begin()->second.size(), 1u);

  // A referenced by an insert and holding B; C unreferenced holding D.
  const auto block_with = [](std::string name, std::optional<std::string> inner) {
    orvo::core::document::BlockDefinition def;
    def.name = name;
    if (inner) {
      orvo::core::document::block::Insert in;
      in.block_name = *inner;
      def.entities.push_back(in);
    }
    return def;
  };
  doc.blocks.emplace("A", block_with("A", "B"));
  doc.blocks.emplace("B", block_with("B", std::nullopt));
  doc.blocks.emplace("C", block_with("C", "D"));
  doc.blocks.emplace("D", block_with("D", std::nullopt));
  orvo::core::document::Layer unused;
  unused.name = "Unused";
  doc.layers.add(unused);
  orvo::core::document::Layer current;
  current.name = "Current";
  doc.layers.add(current);
  doc.layers.current = "Current";
  ASSERT_TRUE(run_lisp(doc, "(command \"INSERT\" \"A\" '(0 0)) (command \"PURGE\")").ok);
  std::vector<std::string> blocks;
  for (const auto& [name, def] : doc.blocks) blocks.push_back(name);
  EXPECT_EQ(blocks, (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(doc.layers.get("Unused"), nullptr);
  EXPECT_NE(doc.layers.get("Current"), nullptr);
  EXPECT_NE(doc.layers.get("0"), nullptr);
}

}  // namespace

namespace {

TEST(LispExplodeBridge, PolylinesAndCircles) {
  const Case cases[] = {
      {"(command \"PLINE\" '(0 0) '(10 0) '(10 10))", "(command \"EXPLODE\" (entlast))",
       "LINE (0,0)-(10,0); LINE (10,0)-(10,10)"},
      {"(command \"PLINE\" '(0 0) '(10 0) '(10 10) \"C\")", "(command \"X\" (entlast))",
       "LINE (0,0)-(10,0); LINE (10,0)-(10,10); LINE (10,10)-(0,0)"},
      {"(entmake '((0 . \"LWPOLYLINE\") (10 0 0) (42 . 1) (10 10 0)))", "(command \"EXPLODE\" (entlast))",
       "ARC (5,0) 5 3.141593 0"},
      {"(entmake '((0 . \"LWPOLYLINE\") (10 0 0) (42 . -1) (10 10 0)))", "(command \"EXPLODE\" (entlast))",
       "ARC (5,0) 5 0 3.141593"},
      {"(command \"CIRCLE\" '(1 1) 2)", "(command \"EXPLODE\" (ssget \"X\"))",
       "ARC (1,1) 2 0 3.141593; ARC (1,1) 2 3.141593 6.283185"},
      {"(command \"TEXT\" '(0 0) \"t\")", "(command \"EXPLODE\" (entlast))", "Text"},
      {"(command \"CIRCLE\" '(1 1) 2)", "(command \"EXPLODE\" \"\")", "CIRCLE (1,1) 2"},
  };
  run_cases(cases);
}

}  // namespace

namespace {

TEST(LispPathBridges, DivideMeasureLengthen) {
  const Case cases[] = {
      {kLine, "(command \"DIVIDE\" e 5)", "LINE (0,0)-(10,0); Point; Point; Point; Point"},
      {kLine, "(command \"DIVIDE\" e 32768)", "; error: command DIVIDE: 32768 segments is beyond the limit of 32767"},
      {kLine, "(command \"DIVIDE\" e \"x\")", "; error: command DIVIDE: invalid count"},
      {kLine, "(command \"DIVIDE\" (ssadd) 3)", "; error: command DIVIDE: empty selection set"},
      {kLine, "(command \"MEASURE\" e 2.5)", "LINE (0,0)-(10,0); Point; Point; Point"},
      {kLine, "(command \"MEASURE\" e 10)", "LINE (0,0)-(10,0)"},
      {kLine, "(command \"MEASURE\" e 0.0001)",
       "; error: command MEASURE: a segment length of 0.0001 would mark this entity into more than 32767 pieces"},
      {kLine, "(command \"MEASURE\" e 0)", "; error: command MEASURE: segment length must be positive"},
      {kLine, "(command \"LENGTHEN\" \"t\" 15 e)", "LINE (0,0)-(15,0)"},
      {kLine, "(command \"LENGTHEN\" \"P\" 50 e)", "LINE (0,0)-(5,0)"},
      {kLine, "(command \"LENGTHEN\" \"DE\" -2 e)", "LINE (0,0)-(8,0)"},
      {"(command \"ARC\" '(0 0) 1 0 90) (setq e (entlast))", "(command \"LENGTHEN\" \"DE\" (/ pi 2) e)",
       "ARC (0,0) 1 0 3.141593"},
      {"(command \"ARC\" '(0 0) 1 0 90) (setq e (entlast))", "(command \"LENGTHEN\" \"T\" 2 e)",
       "; error: command LENGTHEN T: not supported for this entity"},
      {kLine, "(progn (entdel e) (command \"LENGTHEN\" \"X\" 1 e))", "; error: command LENGTHEN: entity not found"},
  };
  run_cases(cases);
  Document doc("d");
  const auto r = run_lisp(doc,
                          "(command \"CIRCLE\" '(0 0) 1) (command \"DIVIDE\" (entlast) 4)"
                          "(mapcar '(lambda (e) (cdr (assoc 10 (entget e)))) (list (entnext (entnext)) (entnext (entnext (entnext))) (entlast)))");
  EXPECT_EQ(r.result, "((6.12323e-17 1.0 0.0) (-1.0 1.22465e-16 0.0) (-1.83697e-16 -1.0 0.0))");
}

}  // namespace

namespace {

TEST(LispPolylineBridges, JoinPeditStretch) {
  const Case cases[] = {
      {"(command \"LINE\" '(0 0) '(1 0)) (command \"LINE\" '(1 0) '(1 1)) (command \"LINE\" '(2 2) '(3 3))",
       "(command \"JOIN\" (ssget \"X\"))", "LINE (2,2)-(3,3); PL (0,0,0) (1,0,0) (1,1,0)"},
      {"(command \"LINE\" '(1 0) '(0 0)) (command \"LINE\" '(1 0) '(2 0))", "(command \"J\" (ssget \"X\"))",
       "PL (2,0,0) (1,0,0) (0,0,0)"},
      {"(command \"ARC\" '(0 0) 1 0 90) (command \"ARC\" '(0 0) 1 180 270)", "(command \"JOIN\" (ssget \"X\"))",
       "ARC (0,0) 1 0 4.712389"},
      {"(command \"PLINE\" '(0 0) '(1 0)) (command \"LINE\" '(1.0000005 0) '(2 0))",
       "(command \"JOIN\" (ssget \"X\"))", "PL (0,0,0) (1,0,0) (2,0,0)"},
      {"(command \"PLINE\" '(0 0) '(1 0)) (command \"LINE\" '(1.000002 0) '(2 0))",
       "(command \"JOIN\" (ssget \"X\"))", "PL (0,0,0) (1,0,0); LINE (1.000002,0)-(2,0)"},
      {"(command \"PLINE\" '(0 0) '(1 0)) (command \"PLINE\" '(2 0) \"S\" '(1.5 0.5) '(1 0))",
       "(command \"JOIN\" (ssget \"X\"))", "PL (0,0,0) (1,0,-1) (2,0,0)"},
      {"(command \"LINE\" '(0 0) '(5 0))", "(command \"PEDIT\" \"L\" \"C\")", "PL (0,0,0) (5,0,0)"},
      {"(command \"PLINE\" '(0 0) '(5 0) '(5 5))", "(command \"PE\" (entlast) \"C\" \"W\" \"O\")",
       "PL (0,0,0) (5,0,0) (5,5,0) closed"},
      {"(command \"PLINE\" '(0 0) '(5 0)) (setq p (entlast)) (command \"LINE\" '(5 0) '(5 5))",
       "(command \"PEDIT\" p \"J\" (entlast) \"\" \"C\")", "PL (0,0,0) (5,0,0) (5,5,0)"},
      {"(command \"PLINE\" '(0 0) '(5 0))", "(command \"PEDIT\" (entlast) \"S\")", "Spline"},
      {"(command \"TEXT\" '(0 0) \"t\")", "(command \"PEDIT\" (entlast))", "; error: command PEDIT: entity is not a polyline"},
      {"(command \"LINE\" '(1 1) '(20 1))", "(command \"STRETCH\" \"C\" '(0 0) '(5 5) '(0 0) '(10 0))",
       "LINE (11,1)-(20,1)"},
      {"(command \"LINE\" '(1 1) '(2 2)) (command \"CIRCLE\" '(4 4) 10)",
       "(command \"STRETCH\" \"crossing\" '(0 0) '(5 5) 3 4)", "LINE (4,5)-(5,6); CIRCLE (7,8) 10"},
      {"(command \"LINE\" '(1 1) '(2 2))", "(command \"STRETCH\" \"CR\" '(0 0) '(5 5))",
       "; error: command STRETCH: no entities selected"},
      {"(command \"TEXT\" '(0 0) \"t\")", "(command \"STRETCH\" (entlast) '(0 0) 3)",
       "; error: command STRETCH: invalid displacement"},
  };
  run_cases(cases);
  Document doc("d");
  EXPECT_EQ(run_lisp(doc, "(command \"LINE\" '(1 1) '(20 1)) (command \"STRETCH\" \"_c\" '(0 0) '(5 5) 1 2 3)").result,
            "1");
  EXPECT_EQ(run_lisp(doc, "(cdr (assoc 10 (entget (entlast))))").result, "(3.0 4.0 0.0)");
}

}  // namespace

namespace {

TEST(LispExplodeBridge, BlockReferenceBecomesItsMembers) {
  Document doc("d");
  orvo::core::document::BlockDefinition def;
  def.name = "B";
  def.base_point = {1, 0};
  orvo::core::document::block::Line line;
  line.start = {1, 0};
  line.end = {2, 0};
  line.layer = "";
  line.color = 0;  // ByBlock: the reference's colour
  def.entities.push_back(line);
  orvo::core::document::block::Circle circle;
  circle.center = {1, 1};
  circle.radius = 1;
  circle.layer = "Inner";
  circle.color = 3;
  def.entities.push_back(circle);
  doc.blocks.emplace("B", def);
  const auto r = run_lisp(doc,
                          "(entmake '((0 . \"INSERT\") (2 . \"B\") (8 . \"Ref\") (62 . 5) (10 10 10) (41 . 2) (42 . 2)"
                          " (50 . 1.5707963267948966)))"
                          "(command \"EXPLODE\" (entlast))");
  ASSERT_TRUE(r.ok) << r.result;
  EXPECT_EQ(describe(doc), "LINE (10,10)-(10,12); CIRCLE (8,10) 2");
  for (const auto& [id, e] : doc.entities()) {
    if (ent::entity_cast<ent::Line>(*e)) {
      EXPECT_EQ(e->properties().layer, "Ref");
      EXPECT_EQ(e->properties().color, (ent::EntityColor{ent::ColorIndex{5}}));
    } else {
      EXPECT_EQ(e->properties().layer, "Inner");
      EXPECT_EQ(e->properties().color, (ent::EntityColor{ent::ColorIndex{3}}));
    }
  }
}

}  // namespace

namespace {

TEST(LispRegionBridges, RegionAndBooleans) {
  struct RegionCase {
    const char* source;
    const char* want;  // the last result, then the region areas in id order
  };
  const RegionCase cases[] = {
      {"(command \"RECTANGLE\" '(0 0) '(4 4)) (command \"REGION\" (entlast))", "1 | 16"},
      {"(command \"PLINE\" '(0 0) '(4 0) '(4 4)) (command \"REGION\" (entlast))",
       "; error: command REGION: no closed profile in selection (Rectangle, closed Polyline, Circle)"},
      {"(command \"REGION\")", "; error: command REGION: need a closed profile"},
      {"(command \"RECTANGLE\" '(0 0) '(4 4)) (command \"REGION\" (entlast)) (setq a (entlast))"
       "(command \"RECTANGLE\" '(2 0) '(6 4)) (command \"REGION\" (entlast)) (setq b (entlast))"
       "(command \"SUBTRACT\" b a)",
       "1 | 8"},
      {"(command \"RECTANGLE\" '(0 0) '(4 4)) (command \"REGION\" (entlast)) (setq a (entlast))"
       "(command \"RECTANGLE\" '(2 0) '(6 4)) (command \"REGION\" (entlast)) (setq b (entlast))"
       "(command \"UNION\" a b)",
       "1 | 24"},
      {"(command \"RECTANGLE\" '(0 0) '(1 1)) (command \"REGION\" (entlast)) (setq a (entlast))"
       "(command \"RECTANGLE\" '(5 5) '(6 6)) (command \"REGION\" (entlast)) (setq b (entlast))"
       "(command \"INTERSECT\" a b)",
       "0 | "},
      {"(command \"LINE\" '(0 0) '(1 1)) (setq l (entlast)) (command \"RECTANGLE\" '(0 0) '(1 1))"
       "(command \"REGION\" (entlast)) (command \"UNION\" (entlast) l)",
       "; error: command: region booleans work on REGION entities"},
  };
  for (const auto& c : cases) {
    Document doc("d");
    const auto r = run_lisp(doc, c.source);
    std::string got = r.result;
    if (r.ok) {
      std::vector<std::pair<std::uint64_t, double>> areas;
      for (const auto& [id, e] : doc.entities())
        if (const auto* reg = ent::entity_cast<ent::Region>(*e)) areas.emplace_back(id.value, reg->area());
      std::sort(areas.begin(), areas.end());
      got += " |";
      for (const auto& [id, a] : areas) got += " " + std::to_string(static_cast<int>(std::round(a)));
      if (areas.empty()) got += " ";
    }
    EXPECT_EQ(got, c.want) << c.source;
  }
}

}  // namespace

namespace {

TEST(LispPointCloudBridges, CropUncropAndAttachErrors) {
  Document doc("d");
  auto cloud = std::make_unique<ent::PointCloud>(doc.next_entity_id());
  cloud->insertion = {100, 0, 0};
  cloud->rotation = M_PI / 2;
  cloud->scale_factor = 2;
  doc.add_entity(std::move(cloud));
  EXPECT_EQ(run_lisp(doc, "(command \"POINTCLOUDCROP\" '(100 10))").result,
            "; error: command POINTCLOUDCROP: need two corner points (x1,y1 x2,y2)");
  ASSERT_TRUE(run_lisp(doc, "(command \"LINE\" '(0 0) '(1 1)) (command \"POINTCLOUDCROP\" (entlast) \"100,10\" '(100 0))").ok);
  const ent::PointCloud* pc = nullptr;
  for (const auto& [id, e] : doc.entities())
    if (const auto* p = ent::entity_cast<ent::PointCloud>(*e)) pc = p;
  ASSERT_NE(pc, nullptr);
  ASSERT_TRUE(pc->crop.has_value());
  EXPECT_NEAR(pc->crop->max_x, 5.0, 1e-12);
  EXPECT_NEAR(pc->crop->min_x, 0.0, 1e-12);
  EXPECT_NEAR(pc->crop->max_y, 0.0, 1e-12);
  ASSERT_TRUE(run_lisp(doc, "(command \"POINTCLOUDUNCROP\")").ok);
  EXPECT_FALSE(pc->crop.has_value());

  Document empty("e");
  EXPECT_EQ(run_lisp(empty, "(command \"POINTCLOUDUNCROP\")").result,
            "; error: command POINTCLOUDUNCROP: no point clouds in the drawing");
  EXPECT_EQ(run_lisp(empty, "(command \"POINTCLOUDATTACH\" 5)").result,
            "; error: command POINTCLOUDATTACH: need the .las path as a string");
  EXPECT_EQ(run_lisp(empty, "(command \"POINTCLOUDATTACH\" 5 \"/no/such.las\" \"x\")").result,
            "; error: command POINTCLOUDATTACH: cannot read '/no/such.las' (LAS formats 0-5)");
  EXPECT_TRUE(empty.entities().empty());
}

}  // namespace
