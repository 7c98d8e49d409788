// The NURBS surface commands and the solid-editing commands through the LISP command function,
// and the plan picks they use.

#include "lisp_fixture.hpp"

#include <orvo/cad/entities/circle.hpp>
#include <orvo/cad/entities/line.hpp>
#include <orvo/cad/entities/surface.hpp>
#include <orvo/cad/modeling/model_solid.hpp>
#include <orvo/cad/modeling/solid_build.hpp>
#include <orvo/core/lisp/solid_picks.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

namespace {

namespace ent = orvo::cad::entities;
namespace mod = orvo::cad::modeling;
using orvo::core::document::Document;
using talvern::test::run_lisp;

std::vector<const ent::SurfaceEntity*> surfaces_of(const Document& doc) {
  std::vector<std::pair<std::uint64_t, const ent::SurfaceEntity*>> found;
  for (const auto& [id, e] : doc.entities())
    if (const auto* s = ent::entity_cast<ent::SurfaceEntity>(*e)) found.emplace_back(id.value, s);
  std::sort(found.begin(), found.end());
  std::vector<const ent::SurfaceEntity*> out;
  for (const auto& [id, s] : found) out.push_back(s);
  return out;
}

std::pair<double, double> z_range(const ent::NurbSurfaceRecord& net) {
  double lo = std::numeric_limits<double>::infinity(), hi = -lo;
  for (const auto& p : net.control_points) {
    lo = std::min(lo, p.z);
    hi = std::max(hi, p.z);
  }
  return {lo, hi};
}

constexpr const char* kTwoCircles =
    "(command \"LAYER\" \"M\" \"Walls\")"
    "(command \"CIRCLE\" '(0 0) 10) (setq a (entlast))"
    "(command \"CIRCLE\" '(0 0) 5) (setq b (entlast))";

TEST(SurfaceBridges, NetworkLoftsCurvesInOrderWithTheSpacing) {
  struct Case {
    const char* spacing;
    double top;
  };
  for (const Case c : {Case{"", 0.0}, Case{" 10", 10.0}, Case{" \"10\"", 0.0}}) {
    Document doc("t");
    const auto r = run_lisp(doc, std::string(kTwoCircles) + "(command \"SURFNETWORK\" a b" + c.spacing + ")");
    ASSERT_TRUE(r.ok) << r.result;
    EXPECT_EQ(r.result, "1");
    const auto surfaces = surfaces_of(doc);
    ASSERT_EQ(surfaces.size(), 1u) << c.spacing;
    const ent::SurfaceEntity& s = *surfaces[0];
    EXPECT_EQ(s.surface.tag, ent::SurfaceTag::Nurbs);
    EXPECT_EQ(s.properties().layer, "0");  // not the current layer
    ASSERT_TRUE(s.surface.nurbs);
    EXPECT_FALSE(s.segments.empty());
    const auto [lo, hi] = z_range(*s.surface.nurbs);
    EXPECT_NEAR(lo, 0.0, 1e-9) << c.spacing;
    EXPECT_NEAR(hi, c.top, 1e-9) << c.spacing;
  }
}

TEST(SurfaceBridges, RefusalsCarryTheirMessages) {
  struct Case {
    const char* call;
    const char* error;
  };
  const Case cases[] = {
      {"(command \"SURFNETWORK\" a)", "command SURFNETWORK: need two or more curves"},
      {"(command \"SURFNETWORK\" a t1)", "command SURFNETWORK: no curves in selection (circles, arcs, polylines, lines)"},
      {"(command \"SURFEXTEND\")", "command SURFEXTEND: no surface selected"},
      {"(command \"SURFEXTEND\" a)", "command SURFEXTEND: need a distance"},
      {"(command \"SURFFILLET\")", "command SURFFILLET: need a radius"},
      {"(command \"SURFFILLET\" a b 2)", "command SURFFILLET: select exactly two NURBS surfaces"},
      {"(command \"SURFBLEND\" a b)", "command SURFBLEND: select exactly two NURBS surfaces"},
      {"(command \"SURFPATCH\")", "command SURFPATCH: select four edge curves, or one closed curve"},
      {"(command \"SURFPATCH\" t1)", "SURFPATCH: select four edge curves, or one closed curve"},
  };
  for (const Case& c : cases) {
    Document doc("t");
    const auto r = run_lisp(doc, std::string(kTwoCircles) + "(command \"TEXT\" '(0 0) \"x\") (setq t1 (entlast))" + c.call);
    EXPECT_FALSE(r.ok) << c.call;
    EXPECT_EQ(r.result, std::string("; error: ") + c.error) << c.call;
    EXPECT_TRUE(surfaces_of(doc).empty()) << c.call;
  }
  Document doc("t");
  EXPECT_EQ(run_lisp(doc, std::string(kTwoCircles) + "(command \"SURFEXTEND\" a b 5)").result, "0");
}

constexpr const char* kTwoNetworks =
    "(command \"LINE\" '(0 0) '(10 0)) (setq l1 (entlast))"
    "(command \"LINE\" '(0 10) '(10 10)) (setq l2 (entlast))"
    "(command \"SURFNETWORK\" l1 l2) (setq s1 (entlast))"
    "(command \"LINE\" '(20 0) '(30 0)) (setq l3 (entlast))"
    "(command \"LINE\" '(20 10) '(30 10)) (setq l4 (entlast))"
    "(command \"SURFNETWORK\" l3 l4 4) (setq s2 (entlast))";

// How far the net reaches outside the 10 x 10 square it was lofted over.
double overhang(const ent::NurbSurfaceRecord& net) {
  double out = 0.0;
  for (const auto& p : net.control_points) out = std::max({out, -p.x, p.x - 10, -p.y, p.y - 10});
  return out;
}

TEST(SurfaceBridges, ExtendBlendAndPatchWorkOnProgramMadeSurfaces) {
  Document doc("t");
  const auto r = run_lisp(doc, std::string(kTwoNetworks) +
                                   "(list (command \"SURFEXTEND\" s1 l1 3) (command \"SURFBLEND\" s1 s2)"
                                   "      (progn (command \"CIRCLE\" '(50 50) 5) (command \"SURFPATCH\" (entlast))))");
  ASSERT_TRUE(r.ok) << r.result;
  EXPECT_EQ(r.result, "(1 1 1)");
  const auto surfaces = surfaces_of(doc);
  ASSERT_EQ(surfaces.size(), 4u);
  EXPECT_GT(overhang(*surfaces[0]->surface.nurbs), 2.0);  // reaches past the square by the extension

  Document three("t");
  const auto refused = run_lisp(three, std::string(kTwoNetworks) + "(command \"SURFBLEND\" s1 s2 s2)");
  EXPECT_EQ(refused.result, "; error: command SURFBLEND: select exactly two NURBS surfaces");
  EXPECT_EQ(surfaces_of(three).size(), 2u);
}

TEST(SolidPicks, XyzTextsAndAngleMarks) {
  struct Case {
    const char* text;
    bool point;
  };
  for (const Case c : {Case{"1,2,3", true}, Case{" 1 , -2.5 ,3e1 ", true}, Case{"1,2", false}, Case{"1,2,3,4", false},
                       Case{"1,,3", false}, Case{"1,a,3", false}, Case{"1,2,inf", false}, Case{"", false}}) {
    EXPECT_EQ(orvo::core::lisp::parse_xyz_text(wirra::Value::str(c.text)).has_value(), c.point) << c.text;
  }
  EXPECT_EQ(*orvo::core::lisp::parse_xyz_text(wirra::Value::str(" 1 , -2.5 ,3e1 ")), (kit::Vec3{1, -2.5, 30}));
  EXPECT_FALSE(orvo::core::lisp::parse_xyz_text(wirra::Value::real(1.0)));
  EXPECT_TRUE(orvo::core::lisp::has_angle_mark("5<30"));
  EXPECT_FALSE(orvo::core::lisp::has_angle_mark("5"));
}

TEST(SolidPicks, TopmostTriangleIsTheHighestContainingThePoint) {
  using T = mod::Triangle3;
  const std::vector<T> tris = {
      T{kit::Vec3{0, 0, 0}, {10, 0, 0}, {0, 10, 0}},  // counter-clockwise, low
      T{kit::Vec3{0, 0, 5}, {0, 10, 5}, {10, 0, 5}},  // clockwise, high
      T{kit::Vec3{20, 0, 9}, {30, 0, 9}, {20, 10, 9}},
  };
  auto pick = orvo::core::lisp::topmost_triangle_at(tris, {2, 2});
  EXPECT_TRUE(pick.found);
  EXPECT_EQ(pick.index, 1u);
  pick = orvo::core::lisp::topmost_triangle_at(tris, {5, 5});  // on the shared edge
  EXPECT_TRUE(pick.found);
  EXPECT_EQ(pick.index, 1u);
  pick = orvo::core::lisp::topmost_triangle_at(tris, {12, 12});
  EXPECT_FALSE(pick.found);
  EXPECT_EQ(pick.index, tris.size());
}

// A box solid of the given corner and size added to the drawing.
void add_box(Document& doc, kit::Vec3 corner, kit::Vec3 size) {
  const mod::SolidRecipe r = mod::make_recipe(mod::recipe::Box{corner, size});
  auto built = mod::build_solid_from_recipe(r);
  ASSERT_TRUE(built) << built.error();
  doc.add_entity(std::make_unique<mod::ModelSolid>(mod::ModelSolid::from_build(std::move(*built), r, {}, doc.next_entity_id())));
}

double top_of(const Document& doc) {
  double top = -std::numeric_limits<double>::infinity();
  for (const auto& [id, e] : doc.entities())
    if (const auto* s = ent::entity_cast<mod::ModelSolid>(*e))
      for (const auto& t : s->mesh.triangles)
        for (const auto& p : t) top = std::max(top, p.z);
  return top;
}

TEST(SolidEditBridges, FaceOffsetAndMoveChangeThePickedFace) {
  struct Case {
    const char* call;
    double top;
  };
  const Case cases[] = {
      {"(command \"SOLIDEDIT\" \"F\" \"O\" \"5,5,0\" 2)", 12},
      {"(command \"SOLIDEDIT\" \"_FACE\" \"EXTRUDE\" \"5,5,99\" \" 3 \")", 13},
      {"(command \"SOLIDEDIT\" \"F\" \"E\" \"5,5,0\" 1.5)", 11.5},
      {"(command \"SOLIDEDIT\" \"F\" \"M\" \"5,5,0\" \"0,0,4\")", 14},
  };
  for (const Case& c : cases) {
    Document doc("t");
    add_box(doc, {0, 0, 0}, {10, 10, 10});
    const auto r = run_lisp(doc, c.call);
    ASSERT_TRUE(r.ok) << c.call << " " << r.result;
    EXPECT_EQ(r.result, "1");
    EXPECT_NEAR(top_of(doc), c.top, 1e-9) << c.call;
  }
}

TEST(SolidEditBridges, EdgeCopyMakesALineOnTheCurrentLayer) {
  Document doc("t");
  add_box(doc, {0, 0, 0}, {10, 10, 10});
  const auto r = run_lisp(doc, "(command \"LAYER\" \"M\" \"Edges\") (command \"SOLIDEDIT\" \"EDGE\" \"COPY\" \"5,0.3,0\")");
  ASSERT_TRUE(r.ok) << r.result;
  const ent::Line* line = nullptr;
  for (const auto& [id, e] : doc.entities())
    if (const auto* l = ent::entity_cast<ent::Line>(*e)) line = l;
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->properties().layer, "Edges");
  EXPECT_NEAR(std::min(line->start.y, line->end.y), 0.0, 1e-9);
  EXPECT_NEAR(std::max(line->start.y, line->end.y), 0.0, 1e-9);
  EXPECT_NEAR(std::abs(line->end.x - line->start.x), 10.0, 1e-9);
  EXPECT_EQ(run_lisp(doc, "(command \"SOLIDEDIT\" \"E\" \"C\" \"50,50,0\")").result,
            "; error: command SOLIDEDIT E C: no straight solid edge near that point");
}

TEST(SolidEditBridges, RefusalsLeaveTheSolidAsItWas) {
  struct Case {
    const char* call;
    const char* error;
  };
  const Case cases[] = {
      {"(command \"SOLIDEDIT\" \"M\" \"5,5,0\" \"0,0,1\")",
       "command SOLIDEDIT: the F M / F O / F E (face move/offset/extrude) forms are bridged"},
      {"(command \"SOLIDEDIT\" \"F\" \"O\" '(5 5 0) 2)", "command SOLIDEDIT: pick point as \"x,y,z\""},
      {"(command \"SOLIDEDIT\" \"F\" \"O\" \"5,5\" 2)", "command SOLIDEDIT: pick point as \"x,y,z\""},
      {"(command \"SOLIDEDIT\" \"F\" \"M\" \"5,5,0\" 4)", "command SOLIDEDIT F M: displacement as \"dx,dy,dz\""},
      {"(command \"SOLIDEDIT\" \"F\" \"O\" \"5,5,0\" \"2<10\")",
       "command SOLIDEDIT: taper is not supported yet — a plain distance only"},
      {"(command \"SOLIDEDIT\" \"F\" \"O\" \"5,5,0\" \"two\")", "command SOLIDEDIT F O/F E: a plain distance"},
      {"(command \"SOLIDEDIT\" \"F\" \"T\" \"5,5,0\" \"0,0,0\" \"10,0,0\")", "command SOLIDEDIT F O/F E: a plain distance"},
      {"(command \"SOLIDEDIT\" \"F\" \"O\" \"50,50,0\" 2)", "command SOLIDEDIT: no solid face at that point"},
      {"(command \"IMPRINT\" (entlast))", "command IMPRINT: select exactly two native solids"},
      {"(progn (command \"LINE\" '(0 0) '(1 1)) (command \"IMPRINT\" (entlast) (ssname (ssget \"X\") 1)))",
       "command IMPRINT: not native solids"},
  };
  for (const Case& c : cases) {
    Document doc("t");
    add_box(doc, {0, 0, 0}, {10, 10, 10});
    const auto r = run_lisp(doc, c.call);
    EXPECT_FALSE(r.ok) << c.call;
    EXPECT_EQ(r.result, std::string("; error: ") + c.error) << c.call;
    EXPECT_NEAR(top_of(doc), 10.0, 1e-12) << c.call;
  }
}

TEST(SolidEditBridges, ImprintSharesOneModelBetweenBothSolids) {
  Document doc("t");
  add_box(doc, {0, 0, 0}, {10, 10, 10});
  add_box(doc, {5, 5, 5}, {10, 10, 10});
  const auto r = run_lisp(doc, "(setq s (ssget \"X\")) (command \"IMPRINT\" (ssname s 0) (ssname s 1))");
  ASSERT_TRUE(r.ok) << r.result;
  EXPECT_NE(r.result, "0");
  std::vector<const mod::ModelSolid*> solids;
  for (const auto& [id, e] : doc.entities())
    if (const auto* s = ent::entity_cast<mod::ModelSolid>(*e)) solids.push_back(s);
  ASSERT_EQ(solids.size(), 2u);
  EXPECT_EQ(solids[0]->model, solids[1]->model);
  EXPECT_NE(solids[0]->body, solids[1]->body);
}

}  // namespace
