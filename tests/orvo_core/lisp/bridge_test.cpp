// OrvoBridge against a document built here: association lists, entmake/entmod/entdel, entity
// walking, ssget modes and filters, tables, system variables, curve queries and the command bridges.

#include "lisp_fixture.hpp"

#include <orvo/cad/entities/arc.hpp>
#include <orvo/cad/entities/circle.hpp>
#include <orvo/cad/entities/insert.hpp>
#include <orvo/cad/entities/line.hpp>
#include <orvo/cad/entities/polyline.hpp>
#include <orvo/cad/entities/text.hpp>
#include <orvo/core/lisp/entity_alist.hpp>
#include <orvo/core/lisp/selection_filter.hpp>
#include <orvo/core/lisp/table_records.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

namespace {

namespace ent = orvo::cad::entities;
namespace lisp = orvo::core::lisp;
using orvo::core::document::Document;
using talvern::test::run_lisp;

template <class T>
const T* only_entity_of(const Document& doc) {
  const T* found = nullptr;
  for (const auto& [id, e] : doc.entities())
    if (const T* t = ent::entity_cast<T>(*e)) {
      if (found) return nullptr;
      found = t;
    }
  return found;
}

TEST(LispNames, SyntheticNamesMatchTheWorkedValues) {
  EXPECT_EQ(lisp::synthetic_name(lisp::SyntheticKind::BlockRecord, "*MODEL_SPACE", 0), 0xAC7326B76CE00000ULL);
  EXPECT_EQ(lisp::synthetic_name(lisp::SyntheticKind::BlockMember, "", 0), 0xB9210888C9400000ULL);
  // Names differing in ASCII case share their hash.
  EXPECT_EQ(lisp::name_hash("door"), lisp::name_hash("DOOR"));
}

TEST(LispEntget, LineHasExactlyTheCommonHeadAndItsPoints) {
  Document doc("d");
  const auto r = run_lisp(doc, "(entget (entmake '((0 . \"line\") (10 1 2) (11 3 4.5 9))))");
  ASSERT_TRUE(r.ok) << r.result;
  const auto* line = only_entity_of<ent::Line>(doc);
  ASSERT_NE(line, nullptr);
  const std::string id = std::to_string(line->id().value);
  // The model-space owner record prints as an entity name; the lineweight is ByLayer, so no 370.
  EXPECT_EQ(r.result, "((-1 . <Entity name: " + [&] {
              char buf[32];
              std::snprintf(buf, sizeof buf, "%llx", static_cast<unsigned long long>(line->id().value));
              return std::string(buf);
            }() + ">) (0 . \"LINE\") (330 . <Entity name: ac7326b76ce00000>) (5 . \"\") (100 . \"AcDbEntity\") (67 . 0) "
                  "(410 . \"Model\") (8 . \"0\") (210 0.0 0.0 1.0) (100 . \"AcDbLine\") (10 1.0 2.0 0.0) "
                  "(11 3.0 4.5 0.0))");
}

TEST(LispEntget, CommonPairsFollowTheProperties) {
  Document doc("d");
  auto line = std::make_unique<ent::Line>(doc.next_entity_id(), 0, 0, 1, 1);
  auto& p = line->properties_mut();
  p.color = ent::ColorRgb{255, 128, 0};
  p.lineweight = 0.25f;
  p.linetype = "ByLayer";
  p.linetype_scale = 2.0;
  p.transparency = 51;
  const std::uint64_t id = line->id().value;
  doc.add_entity(std::move(line));
  const auto& e = *doc.entity(ent::EntityId{id});
  const auto list = run_lisp(doc, "(setq e (entlast)) (list (assoc 420 (entget e)) (assoc 62 (entget e)) "
                                  "(assoc 370 (entget e)) (assoc 6 (entget e)) (assoc 48 (entget e)) (assoc 440 (entget e)))");
  EXPECT_EQ(list.result, "((420 . 16744448) nil (370 . 25) nil (48 . 2.0) (440 . 33554483))");
  (void)e;
}

TEST(LispEntmake, TableOfListsAndMessages) {
  struct Case {
    const char* list;
    const char* want;  // printed result of (entmake list), or the error text
  };
  const Case cases[] = {
      {"'((0 . \"spline\") (10 0 0))", "; error: entmake: unsupported entity type spline"},
      {"'((10 0 0))", "; error: entmake: missing entity type (group 0)"},
      {"'((0 . \"CIRCLE\") (10 0 0) (40 . \"2\"))", "; error: entmake: missing radius (group 40)"},
      {"'((0 . \"LINE\") (10 0 0))", "; error: expected point (x y [z])"},
      {"'((0 . \"LINE\") (10 0 0) (11 \"a\" 1))", "; error: bad point x"},
      {"'((0 . \"LINE\") (10 0 0) (11 1))", "; error: bad point format"},
      {"'((0 . \"INSERT\") (10 0 0))", "; error: entmake: INSERT needs a block name (group 2)"},
      {"'((0 . \"LWPOLYLINE\") (10 0 0))", "; error: entmake: POLYLINE needs ≥2 vertices"},
  };
  for (const auto& c : cases) {
    Document doc("d");
    const auto r = run_lisp(doc, std::string("(entmake ") + c.list + ")");
    EXPECT_FALSE(r.ok) << c.list;
    EXPECT_EQ(r.result, c.want) << c.list;
    EXPECT_TRUE(doc.entities().empty()) << c.list;
  }
}

TEST(LispEntmake, ValuesLandInTheEntity) {
  Document doc("d");
  const auto r = run_lisp(doc,
                          "(entmake '((0 . \"CIRCLE\") (8 . \"W\") (62 . 1) (420 . 255) (10 1 2) (40 . 2)))"
                          "(entmake '((0 . \"TEXT\") (10 0 0) (1 . \"hi\") (50 . 1.5707963267948966)))"
                          "(entmake '((0 . \"LWPOLYLINE\") (42 . 0.5) (10 0 0) (10 5 0) (42 . 1) (70 . 1)))"
                          "(cdr (assoc 50 (entget (entnext (entnext)))))");
  ASSERT_TRUE(r.ok) << r.result;
  const auto* c = only_entity_of<ent::Circle>(doc);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->radius, 2.0);
  EXPECT_EQ(c->properties().layer, "W");
  EXPECT_EQ(c->properties().color, (ent::EntityColor{ent::ColorRgb{0, 0, 255}}));
  const auto* t = only_entity_of<ent::Text>(doc);
  ASSERT_NE(t, nullptr);
  EXPECT_DOUBLE_EQ(t->rotation, 90.0);
  EXPECT_EQ(r.result, "1.5708");
  const auto* pl = only_entity_of<ent::Polyline>(doc);
  ASSERT_NE(pl, nullptr);
  ASSERT_EQ(pl->vertices.size(), 2u);
  EXPECT_EQ(pl->vertices[0].bulge, 0.0);  // the 42 before the first vertex is ignored
  EXPECT_EQ(pl->vertices[1].bulge, 1.0);
  EXPECT_TRUE(pl->closed);
}

TEST(LispEntmake, RefusedListStillUsesAnId) {
  Document doc("d");
  const auto r = run_lisp(doc,
                          "(setq a (entmake '((0 . \"POINT\") (10 0 0))))"
                          "(vl-catch-all-apply 'entmake (list '((0 . \"POINT\"))))"
                          "(setq b (entmake '((0 . \"POINT\") (10 1 1))))");
  ASSERT_TRUE(r.ok);
  std::vector<std::uint64_t> ids;
  for (const auto& [id, e] : doc.entities()) ids.push_back(id.value);
  std::sort(ids.begin(), ids.end());
  ASSERT_EQ(ids.size(), 2u);
  EXPECT_EQ(ids[1], ids[0] + 2);
}

TEST(LispEntmod, ChangesGeometryOnlyForTheMatchingKind) {
  Document doc("d");
  const auto r = run_lisp(doc,
                          "(setq e (entmake '((0 . \"LINE\") (10 0 0) (11 1 0))))"
                          "(entmod (list (cons -1 e) '(0 . \"CIRCLE\") '(8 . \"L2\") '(40 . 5) '(62 . 3)))"
                          "(entmod (subst '(11 7 7) (assoc 11 (entget e)) (entget e)))");
  ASSERT_TRUE(r.ok) << r.result;
  const auto* line = only_entity_of<ent::Line>(doc);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->properties().layer, "L2");
  EXPECT_EQ(line->properties().color, (ent::EntityColor{ent::ColorIndex{3}}));
  EXPECT_EQ(line->end, (ent::Point2{7, 7}));
}

TEST(LispEntmod, EntdelAndBlockNamesAreRefused) {
  Document doc("d");
  const auto r = run_lisp(doc,
                          "(setq e (entmake '((0 . \"POINT\") (10 0 0))))"
                          "(entdel e) (entdel e)");
  EXPECT_EQ(r.result, "; error: entdel: entity not found");
  const auto b = run_lisp(doc, "(entdel (handent \"x\"))");
  EXPECT_FALSE(b.ok);
  const auto m = run_lisp(doc, "(entmod '((-1 . 5) (0 . \"LINE\")))");
  EXPECT_EQ(m.result, "; error: entmod: missing entity name");
}

TEST(LispEntnext, WalksIdsInOrderAndEntlastIsTheNewest) {
  Document doc("d");
  const auto empty = run_lisp(doc, "(list (entnext) (entlast))");
  EXPECT_EQ(empty.result, "(nil nil)");
  const auto r = run_lisp(doc,
                          "(setq a (entmake '((0 . \"POINT\") (10 0 0))))"
                          "(setq b (entmake '((0 . \"POINT\") (10 1 0))))"
                          "(list (eq (entnext) a) (eq (entnext a) b) (entnext b) (eq (entlast) b))");
  EXPECT_EQ(r.result, "(T T nil T)");
}

TEST(LispSsget, ModesAndFilters) {
  Document doc("d");
  ASSERT_TRUE(run_lisp(doc,
                       "(entmake '((0 . \"LINE\") (8 . \"A1\") (62 . 1) (10 0 0) (11 1 0)))"
                       "(entmake '((0 . \"LINE\") (8 . \"B\") (10 0 0) (11 5 5)))"
                       "(entmake '((0 . \"CIRCLE\") (8 . \"A2\") (62 . 0) (10 20 20) (40 . 1)))"
                       "(entmake '((0 . \"LWPOLYLINE\") (420 . 65280) (10 0 0) (10 2 2)))")
                  .ok);
  struct Case {
    const char* call;
    const char* want;
  };
  const Case cases[] = {
      {"(sslength (ssget \"X\"))", "4"},
      {"(sslength (ssget \"_x\" '((0 . \"line\"))))", "2"},
      {"(sslength (ssget \"X\" '((0 . \"*LINE\"))))", "3"},
      {"(sslength (ssget \"X\" '((0 . \"LINE,CIRCLE\"))))", "3"},
      {"(sslength (ssget \"X\" '((0 . \"~LINE\"))))", "2"},
      {"(sslength (ssget \"X\" '((8 . \"A*\"))))", "2"},
      {"(sslength (ssget \"X\" '((8 . \"~0\"))))", "3"},
      {"(sslength (ssget \"X\" '((62 . 256))))", "2"},  // ByLayer and the true colour
      {"(sslength (ssget \"X\" '((62 . 0))))", "1"},
      {"(sslength (ssget \"X\" '((8 . 5))))", "4"},  // a group of the wrong type is ignored
      {"(ssget \"X\" '((0 . \"ARC\")))", "nil"},
      {"(sslength (ssget \"W\" '(-1 -1) '(3 3)))", "2"},
      {"(sslength (ssget \"C\" '(-1 -1) '(0.5 0.5)))", "3"},
      {"(sslength (ssget \"W\" '(6 6) '(-1 -1) '((0 . \"LINE\"))))", "2"},
      {"(ssget \"W\" '(1 1))", "; error: ssget: W/C mode requires two points"},
      {"(ssget \"W\" '(1 1) \"x\")", "; error: ssget: expected point"},
      {"(ssget \"W\" '(1) '(2 2))", "; error: ssget: bad point format"},
      {"(ssget \"Q\")", "; error: ssget: unsupported mode 'Q'"},
      {"(ssget \"WP\" '((0 0)))", "; error: ssget: unsupported mode 'WP'"},
      {"(progn (ssget \"X\" '((0 . \"CIRCLE\"))) (sslength (ssget \"P\" '((0 . \"LINE\")))))", "1"},
      {"(cdr (assoc 0 (entget (ssname (ssget \"L\") 0))))", "\"LWPOLYLINE\""},
      {"(ssget \":S\")", "nil"},  // no main thread to ask: nothing selected
      {"(progn (setq s (ssadd)) (ssadd (entlast) s) (ssadd (entlast) s) (sslength s))", "1"},
      {"(ssdel (entlast) (ssadd))", "nil"},
      {"(sslength 5)", "; error: sslength: expected selection set"},
  };
  for (const auto& c : cases) EXPECT_EQ(run_lisp(doc, c.call).result, c.want) << c.call;
}

TEST(LispTables, SearchAndWalk) {
  Document doc("d");
  orvo::core::document::Layer walls;
  walls.name = "Walls";
  walls.color = {255, 0, 0};
  walls.on = false;
  walls.frozen = true;
  walls.locked = true;
  doc.layers.add(walls);
  const auto r = run_lisp(doc, "(tblsearch \"layer\" \"WALLS\")");
  EXPECT_EQ(r.result, "((0 . \"LAYER\") (2 . \"Walls\") (70 . 5) (62 . -1) (6 . \"Continuous\"))");
  const auto walk = run_lisp(doc,
                             "(list (cdr (assoc 2 (tblnext \"LAYER\" T))) (cdr (assoc 2 (tblnext \"layer\")))"
                             " (tblnext \"LAYER\") (cdr (assoc 2 (tblnext \"APPID\" T))) (tblsearch \"BLOCK_RECORD\" \"x\"))");
  EXPECT_EQ(walk.result, "(\"0\" \"Walls\" nil \"ACAD\" nil)");
  EXPECT_EQ(lisp::nearest_aci(250, 10, 10), 1);
  EXPECT_EQ(lisp::nearest_aci(255, 255, 255), 7);
  EXPECT_EQ(lisp::nearest_aci(0, 0, 0), 18);
  EXPECT_EQ(run_lisp(doc, "(vports)").result, "((0.0 0.0 1.0 1.0))");
  EXPECT_EQ(run_lisp(doc, "(namedobjdict)").result, "; error: no drawing host: namedobjdict unavailable");
}

TEST(LispSysvars, ReadAndWriteTheDrawingSettings) {
  Document doc("Drawing1");
  struct Case {
    const char* call;
    const char* want;
  };
  const Case cases[] = {
      {"(getvar \"ltscale\")", "1.0"},
      {"(progn (setvar \"LUNITS\" 65538) (getvar \"LUNITS\"))", "2"},
      {"(progn (setvar \"LUNITS\" -1e9) (getvar \"LUNITS\"))", "-32768"},
      {"(setvar \"LUNITS\" \"2\")", "; error: setvar: wrong value type for \"LUNITS\""},
      {"(setvar \"cdate\" 1)", "; error: setvar: \"CDATE\" is read-only"},
      {"(progn (setvar \"GRIDMODE\" 0.5) (getvar \"GRIDMODE\"))", "0"},
      {"(progn (setvar \"PSLTSCALE\" 0.5) (getvar \"PSLTSCALE\"))", "1"},
      {"(progn (setvar \"INSBASE\" '(1 2)) (getvar \"INSBASE\"))", "(1.0 2.0 0.0)"},
      {"(setvar \"INSBASE\" '(1))", "; error: setvar: wrong value type for \"INSBASE\""},
      {"(progn (setvar \"CECOLOR\" \"bylayer\") (getvar \"CECOLOR\"))", "\"BYLAYER\""},
      {"(progn (setvar \"CECOLOR\" \"1\") (setvar \"CECOLOR\" \"red\") (getvar \"CECOLOR\"))", "\"1\""},
      {"(progn (setvar \"CMDECHO\" 0) (getvar \"CMDECHO\"))", "0"},
      {"(getvar \"CMDECHO\")", "1"},  // user values last one evaluation (one bridge)
      {"(progn (setvar \"NOSUCH\" 5) (getvar \"nosuch\"))", "5"},
      {"(getvar \"DWGNAME\")", "\"Drawing1.dwg\""},
      {"(getvar \"DWGPREFIX\")", "\"\""},
      {"(getvar \"DWGTITLED\")", "0"},
      {"(progn (setvar \"MEASUREMENT\" 0) (setvar \"CENTEREXE\" 0.12) (setvar \"MEASUREMENT\" 1) "
       "(getvar \"CENTEREXE\"))",
       "3.5"},
  };
  for (const auto& c : cases) EXPECT_EQ(run_lisp(doc, c.call).result, c.want) << c.call;
  EXPECT_EQ(doc.settings.lunits, -32768);
  EXPECT_EQ(run_lisp(doc, "(getvar \"EXTMIN\")").result, "(1.0e+20 1.0e+20 0.0)");
  run_lisp(doc, "(entmake '((0 . \"LINE\") (10 0 0) (11 10 5)))");
  EXPECT_EQ(run_lisp(doc, "(list (getvar \"EXTMIN\") (getvar \"EXTMAX\"))").result,
            "((0.0 0.0 0.0) (10.0 5.0 0.0))");
  orvo::core::document::Layer walls;
  walls.name = "Walls";
  doc.layers.add(walls);
  run_lisp(doc, "(setvar \"CLAYER\" \"WALLS\")");
  EXPECT_EQ(doc.layers.current, "0");
  run_lisp(doc, "(setvar \"CLAYER\" \"Walls\")");
  EXPECT_EQ(doc.layers.current, "Walls");
}

TEST(LispCurves, LineCircleArcPolyline) {
  Document doc("d");
  ASSERT_TRUE(run_lisp(doc,
                       "(setq l (entmake '((0 . \"LINE\") (10 0 0) (11 10 0))))"
                       "(setq c (entmake '((0 . \"CIRCLE\") (10 0 0) (40 . 2))))"
                       "(setq a (entmake (list '(0 . \"ARC\") '(10 0 0) '(40 . 1) (cons 50 (/ pi 2)) (cons 51 pi))))"
                       "(setq p (entmake '((0 . \"LWPOLYLINE\") (70 . 1) (10 0 0) (10 1 0) (10 1 1) (10 0 1))))"
                       "(setq t1 (entmake '((0 . \"TEXT\") (10 0 0) (1 . \"x\"))))")
                  .ok);
  struct Case {
    const char* call;
    const char* want;
  };
  const Case cases[] = {
      {"(vlax-curve-getPointAtParam l 0.5)", "(5.0 0.0 0.0)"},
      {"(vlax-curve-getPointAtParam l 2.0)", "(10.0 0.0 0.0)"},
      {"(vlax-curve-getParamAtPoint l '(20 5))", "1.0"},
      {"(vlax-curve-getDistAtParam l 0.25)", "2.5"},
      {"(vlax-curve-getFirstDeriv l 0.3)", "(10.0 0.0 0.0)"},
      {"(vlax-curve-getEndParam c)", "6.28319"},
      {"(vlax-curve-getParamAtDist c 20)", "10.0"},
      {"(vlax-curve-getDistAtParam c -1)", "2.0"},
      {"(vlax-curve-getClosestPointTo c '(0 0))", "(2.0 0.0 0.0)"},
      {"(vlax-curve-isClosed c)", "T"},
      {"(vlax-curve-getLength a)", "1.5708"},
      {"(vlax-curve-getParamAtDist a 1)", "; error: vlax-curve-getParamAtDist: not supported"},
      {"(vlax-curve-getEndParam p)", "4.0"},
      {"(vlax-curve-getLength p)", "4.0"},
      {"(vlax-curve-getPointAtParam p 1)", "; error: vlax-curve-getPointAtParam: not supported for this entity"},
      {"(vlax-curve-getLength t1)", "; error: vlax-curve-getLength: not a curve"},
      {"(vlax-curve-isPeriodic t1)", "nil"},
      {"(progn (entdel l) (vlax-curve-getLength l))", "; error: vlax-curve-getLength: entity not found"},
  };
  for (const auto& c : cases) {
    const std::string source = std::string("(setq l (entnext) c (entnext l) a (entnext c) p (entnext a) t1 (entnext p)) ") +
                               c.call;
    EXPECT_EQ(run_lisp(doc, source).result, c.want) << c.call;
  }
}

TEST(LispCommand, DispatcherAndDrawBridges) {
  struct Case {
    const char* call;
    const char* want;
    std::size_t entities;  // after the call
  };
  const Case cases[] = {
      {"(command)", "; error: too few arguments", 0},
      {"(command 5)", "; error: command: expected string, got non-string value", 0},
      {"(command \"RECTANG\" '(0 0) '(1 1))", "; error: command: unknown command \"RECTANG\"", 0},
      {"(command \"  \")", "; error: command: unknown command \"\"", 0},
      {"(command \"ZOOM\" \"E\")", "nil", 0},
      {"(command \"_.line\" '(0 0) '(10 0) \"C\" '(10 10))", "nil", 2},
      {"(command \" line \" '(0 0))", "; error: command LINE: need at least 2 points", 0},
      {"(command \"CIRCLE\" '(0 0) '(3 4))", "nil", 1},
      {"(command \"CIRCLE\" \"\" '(0 0))", "; error: command CIRCLE: need radius", 0},
      {"(command \"ARC\" \"C\" '(0 0) '(1 0) \"A\" 90)", "nil", 1},
      {"(command \"ARC\" '(0 0) 5 0 \"x\")", "; error: command ARC: could not parse arguments", 0},
      {"(command \"ARC\" '(0 0) '(1 1) '(2 2))", "; error: command ARC: points are collinear", 0},
      {"(command \"TEXT\" '(0 0) \"\")", "nil", 0},
      {"(command \"PLINE\" '(0 0) '(10 0) \"SECOND\" '(15 5) '(10 10))", "nil", 1},
      {"(command \"ELLIPSE\" '(0 0) '(4 0) 2)", "nil", 1},
      {"(command \"RECTANGLE\" '(5 1) \"2,4\")", "nil", 1},
      {"(command \"POLYGON\" 2.9 '(0 0) 5)", "; error: POLYGON: need at least 3 sides", 0},
      {"(command \"POLYGON\" 4 \"0,0\" 5)", "; error: POLYGON: expected center point", 0},
      {"(command \"POLYGON\" 6 '(0 0) 10 \"C\")", "nil", 1},
  };
  for (const auto& c : cases) {
    Document doc("d");
    EXPECT_EQ(run_lisp(doc, c.call).result, c.want) << c.call;
    EXPECT_EQ(doc.entities().size(), c.entities) << c.call;
  }
}

TEST(LispCommand, DrawnGeometry) {
  Document doc("d");
  orvo::core::document::Layer cur;
  cur.name = "Cur";
  doc.layers.add(cur);
  doc.layers.current = "Cur";
  ASSERT_TRUE(run_lisp(doc,
                       "(command \"CIRCLE\" '(0 0) '(3 4))"
                       "(command \"ARC\" '(1 0) '(0 1) '(-1 0))"
                       "(command \"PLINE\" '(0 0) '(10 0) \"SECOND\" '(15 5) '(10 10))")
                  .ok);
  const auto* c = only_entity_of<ent::Circle>(doc);
  ASSERT_NE(c, nullptr);
  EXPECT_DOUBLE_EQ(c->radius, 5.0);
  EXPECT_EQ(c->properties().layer, "Cur");
  const auto* a = only_entity_of<ent::Arc>(doc);
  ASSERT_NE(a, nullptr);
  EXPECT_NEAR(a->center.x, 0.0, 1e-12);
  EXPECT_NEAR(a->radius, 1.0, 1e-12);
  EXPECT_NEAR(a->start_angle, 0.0, 1e-12);
  EXPECT_NEAR(a->end_angle, M_PI, 1e-12);
  const auto* pl = only_entity_of<ent::Polyline>(doc);
  ASSERT_NE(pl, nullptr);
  ASSERT_EQ(pl->vertices.size(), 3u);
  EXPECT_NEAR(pl->vertices[1].bulge, 1.0, 1e-12);
}

TEST(LispCommand, ModifyBridges) {
  Document doc("d");
  const auto r = run_lisp(doc,
                          "(command \"POINT\" '(1 0))"
                          "(setq p (entlast))"
                          "(command \"ROTATE\" p \"\" '(0 0) 90)"
                          "(command \"COPY\" p \"\" '(0 0) '(5 0))"
                          "(command \"MIRROR\" (entlast) \"\" '(0 -10) '(0 10))"
                          "(command \"SCALE\" p \"\" '(0 0) 0)");
  EXPECT_EQ(r.result, "; error: command SCALE: factor must be positive");
  EXPECT_EQ(doc.entities().size(), 3u);
  EXPECT_EQ(run_lisp(doc, "(cdr (assoc 10 (entget (entnext))))").result, "(6.12323e-17 1.0 0.0)");
  EXPECT_EQ(run_lisp(doc, "(cdr (assoc 10 (entget (entlast))))").result, "(-5.0 1.0 0.0)");
  EXPECT_EQ(run_lisp(doc, "(command \"MOVE\" (entlast) '(0 0))").result, "; error: expected two points");
  EXPECT_EQ(run_lisp(doc, "(progn (setq s (ssget \"X\")) (command \"ERASE\" s) (sslength s))").result, "0");
  EXPECT_TRUE(doc.entities().empty());
  const auto props = run_lisp(doc,
                              "(command \"LAYER\" \"M\" \"Walls\")"
                              "(command \"LINE\" '(0 0) '(1 1))"
                              "(command \"CHPROP\" (entlast) \"\" \"LA\" 5 \"C\" 2.5 \"LW\" 25 \"Q\" 1 \"T\" 3)"
                              "(entget (entlast))");
  const auto* line = only_entity_of<ent::Line>(doc);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->properties().layer, "Walls");
  EXPECT_EQ(line->properties().color, (ent::EntityColor{ent::ColorIndex{3}}));
  EXPECT_FLOAT_EQ(line->properties().lineweight, 0.25f);
  EXPECT_EQ(line->properties().thickness, 0.0);  // reading stopped at "Q"
  EXPECT_EQ(run_lisp(doc, "(command \"SOLIDEDIT\")").result,
            "; error: command SOLIDEDIT: the F M / F O / F E (face move/offset/extrude) forms are bridged");
}

}  // namespace

namespace {

TEST(LispEntget, ExtendedDataOnlyWhenAskedFor) {
  Document doc("d");
  auto line = std::make_unique<ent::Line>(doc.next_entity_id(), 0, 0, 1, 1);
  ent::XDataGroup acad{"acad", {}};
  acad.values.push_back(ent::XDataValue{1000, std::string("tag")});
  acad.values.push_back(ent::XDataValue{1070, std::int16_t{42}});
  acad.values.push_back(ent::XDataValue{1004, std::vector<std::uint8_t>{0x0A, 0xFF}});
  line->properties_mut().xdata.push_back(acad);
  line->properties_mut().xdata.push_back(ent::XDataGroup{"OTHER", {ent::XDataValue{1040, 2.5}}});
  doc.add_entity(std::move(line));
  struct Case {
    const char* call;
    const char* want;
  };
  const Case cases[] = {
      {"(assoc -3 (entget (entlast)))", "nil"},
      {"(assoc -3 (entget (entlast) '(\"ACAD\")))", "(-3 (\"acad\" (1000 . \"tag\") (1070 . 42) (1004 . \"0AFF\")))"},
      {"(assoc -3 (entget (entlast) '(\"*\")))",
       "(-3 (\"acad\" (1000 . \"tag\") (1070 . 42) (1004 . \"0AFF\")) (\"OTHER\" (1040 . 2.5)))"},
      {"(assoc -3 (entget (entlast) '(\"NONE\")))", "nil"},
      {"(cdr (assoc 2 (tblnext \"APPID\" T)))", "\"ACAD\""},
      {"(cdr (assoc 2 (tblsearch \"APPID\" \"other\")))", "\"OTHER\""},
  };
  for (const auto& c : cases) EXPECT_EQ(run_lisp(doc, c.call).result, c.want) << c.call;
}

}  // namespace

namespace {

TEST(LispNentsel, PicksIntoBlockReferences) {
  Document doc("d");
  orvo::core::document::BlockDefinition def;
  def.name = "B";
  orvo::core::document::block::Line member;
  member.start = {0, 0};
  member.end = {10, 0};
  def.entities.push_back(member);
  doc.blocks.emplace("B", def);
  ASSERT_TRUE(run_lisp(doc,
                       "(entmake '((0 . \"INSERT\") (2 . \"B\") (10 100 0)))"
                       "(entmake '((0 . \"CIRCLE\") (10 0 50) (40 . 1)))")
                  .ok);
  doc.update_fields();  // as after a load: block caches and the pick grid
  // The member of the block, with its placement and the reference as its container.
  const auto r = run_lisp(doc,
                          "(setq n (nentselp \"\" '(105 0)))"
                          "(list (cdr (assoc 0 (entget (car n)))) (cadr n) (caddr n) (eq (car (cadddr n)) (entnext)))");
  EXPECT_EQ(r.result, "(\"LINE\" (105.0 0.0 0.0) ((1.0 0.0 0.0 100.0) (0.0 1.0 0.0 0.0) (0.0 0.0 1.0 0.0) (0.0 0.0 0.0 1.0)) T)");
  const auto plain = run_lisp(doc, "(setq n (nentselp \"\" '(1 50))) (list (eq (car n) (entlast)) (length n))");
  EXPECT_EQ(plain.result, "(T 2)");
  EXPECT_EQ(run_lisp(doc, "(nentselp \"\" '(500 500))").result, "nil");
  EXPECT_EQ(run_lisp(doc, "(nentsel \"Pick: \")").result, "nil");  // nobody to ask
}

}  // namespace

namespace {

// A line, a block reference holding two attributes, and a circle, in that id order.
void add_reference_with_attributes(Document& doc) {
  orvo::core::document::BlockDefinition def;
  def.name = "TAGS";
  orvo::core::document::block::Line member;
  member.end = {10, 0};
  def.entities.push_back(member);
  doc.blocks.emplace("TAGS", def);
  doc.add_entity(std::make_unique<ent::Line>(doc.next_entity_id(), 0, -50, 1, -50));
  auto in = std::make_unique<ent::Insert>(doc.next_entity_id(), "TAGS", 100, 0);
  for (const auto& [tag, value, y] : {std::tuple{"NO", "A-12", 20.0}, std::tuple{"ROOM", "Kitchen", 40.0}}) {
    ent::AttributeRecord a;
    a.tag = tag;
    a.value = value;
    a.insertion = {100, y};
    a.height = 5;
    in->attributes.push_back(a);
  }
  in->has_attributes = true;
  in->properties_mut().layer = "Rooms";
  doc.add_entity(std::move(in));
  doc.add_entity(std::make_unique<ent::Circle>(doc.next_entity_id(), 0, 50, 1.0));
  doc.update_fields();
}

TEST(LispAttributes, EntnextWalksIntoAReferencesAttributesAndEntgetListsThem) {
  Document doc("d");
  add_reference_with_attributes(doc);
  const auto walk = run_lisp(doc,
                             "(setq e (entnext) out nil)"
                             "(while e (setq d (entget e) out (cons (list (cdr (assoc 0 d)) (cdr (assoc 2 d))) out)"
                             "               e (entnext e)))"
                             "(reverse out)");
  EXPECT_EQ(walk.result, "((\"LINE\" nil) (\"INSERT\" \"TAGS\") (\"ATTRIB\" \"NO\") (\"ATTRIB\" \"ROOM\") (\"CIRCLE\" nil))");
  const auto listed = run_lisp(doc,
                               "(setq r (entnext (entnext)) a (entget (entnext r)))"
                               "(list (cdr (assoc 1 a)) (cdr (assoc 8 a)) (eq (cdr (assoc 330 a)) r)"
                               "      (equal (cdr (assoc -1 a)) (entnext r)) (assoc -3 (entget (entnext r) '(\"*\"))))");
  EXPECT_EQ(listed.result, "(\"A-12\" \"Rooms\" T T nil)");
  // A name past the reference's attributes, or of a reference that is gone, names nothing.
  EXPECT_EQ(run_lisp(doc, "(setq r (entnext (entnext))) (entdel r) (entnext r)").result, "nil");
}

TEST(LispAttributes, NentselOnAnAttributeGivesTheAttribute) {
  Document doc("d");
  add_reference_with_attributes(doc);
  const auto r = run_lisp(doc, "(setq n (nentselp \"\" '(102 41))) (list (cdr (assoc 2 (entget (car n)))) (length n))");
  EXPECT_EQ(r.result, "(\"ROOM\" 2)");
  EXPECT_EQ(run_lisp(doc, "(cdr (assoc 2 (entget (car (nentselp \"\" '(101 21))))))").result, "\"NO\"");
}

}  // namespace
