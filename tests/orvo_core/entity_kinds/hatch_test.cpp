#include <orvo/cad/entities/hatch.hpp>
#include <orvo/core/paint/recording_painter.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace orvo::cad::entities {
namespace {

using core::paint::RecordingPainter;
using core::paint::ScreenMap;
namespace op = core::paint::op;

constexpr double kEps = 1e-9;

HatchLoop square(double x0, double y0, double size) {
  HatchLoop l;
  l.vertices = {{x0, y0, 0}, {x0 + size, y0, 0}, {x0 + size, y0 + size, 0}, {x0, y0 + size, 0}};
  return l;
}

// A 10 x 10 square with a 2 x 2 island in the middle.
Hatch island_hatch(std::string name) {
  Hatch h(EntityId{1}, std::move(name));
  h.loops = {square(0, 0, 10), square(4, 4, 2)};
  return h;
}

TEST(HatchEntity, NewSolidByNameAndBounds) {
  EXPECT_TRUE(Hatch(EntityId{1}, "solid").solid_fill);
  EXPECT_TRUE(Hatch(EntityId{1}, "_Solid").solid_fill);
  EXPECT_FALSE(Hatch(EntityId{1}, "ANSI31").solid_fill);
  const Hatch empty(EntityId{1}, "ANSI31");
  EXPECT_EQ(empty.bounds(), (Bounds2D{{0, 0}, {0, 0}}));
  EXPECT_FALSE(empty.hit_test({0, 0}, 1));
  EXPECT_EQ(empty.type_name(), "Hatch");
  EXPECT_EQ(empty.cache_key(), 0u);

  Hatch h = island_hatch("SOLID");
  EXPECT_EQ(h.bounds(), (Bounds2D{{0, 0}, {10, 10}}));
  h.cached_bounds = Bounds2D{{-1, -1}, {1, 1}};  // an imported box stands until a change
  EXPECT_EQ(h.bounds(), (Bounds2D{{-1, -1}, {1, 1}}));
  h.translate(1, 0);
  EXPECT_EQ(h.bounds(), (Bounds2D{{1, 0}, {11, 10}}));
  h.refresh_bounds();
  EXPECT_EQ(h.cached_bounds, (Bounds2D{{1, 0}, {11, 10}}));
}

TEST(HatchEntity, HitTestRegionsIslandsAndPatterns) {
  struct Case { const char* what; Hatch h; Point2 p; bool hit; };
  Hatch lines = island_hatch("ANSI31");
  lines.pattern_lines = {PatternLine{0, {0, 0}, {0, 1}, {}}};  // horizontal lines one unit apart
  Hatch dashed = lines;
  dashed.pattern_lines[0].dashes = {1, -1};
  Hatch ignore = island_hatch("SOLID");
  ignore.style = 2;
  const Case cases[] = {
      {"solid inside", island_hatch("SOLID"), {1, 1}, true},
      {"solid inside the island", island_hatch("SOLID"), {5, 5}, false},
      {"island style ignore fills the island", ignore, {5, 5}, true},
      {"outside", island_hatch("SOLID"), {11, 5}, false},
      {"pattern without lines: anywhere inside", island_hatch("ANSI31"), {1.5, 1.5}, true},
      {"on a pattern line", lines, {1.5, 2.02}, true},
      {"between pattern lines", lines, {1.5, 2.5}, false},
      {"on a dash", dashed, {2.5, 3.0}, true},
      {"on a gap", dashed, {1.5, 3.0}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.h.hit_test(c.p, 0.05), c.hit) << c.what;
}

TEST(HatchEntity, PointsGripsAndArcs) {
  Hatch h(EntityId{1}, "SOLID");
  HatchLoop l;
  l.vertices = {{0, 0, 1}, {2, 0, 0}, {2, 2, 0}};  // a half-circle segment first
  h.loops = {l};
  const auto pts = h.snap_points();
  ASSERT_EQ(pts.size(), 32u + 2u);  // 33 arc points less the shared end, then two vertices
  EXPECT_EQ(pts[0].kind, SnapPointKind::Endpoint);
  EXPECT_EQ(h.grip_points(), pts);
  EXPECT_FALSE(h.move_grip(5, {9, 9}));       // an arc interior point
  EXPECT_TRUE(h.move_grip(32, {3, 0}));       // the second vertex
  EXPECT_EQ(h.loops[0].vertices[1].x, 3.0);
  EXPECT_EQ(h.loops[0].vertices[0].bulge, 1.0);
  EXPECT_TRUE(h.move_grip(0, {0, -1}));
  EXPECT_FALSE(h.move_grip(99, {0, 0}));

  HatchLoop edges;
  edges.vertices.clear();
  edges.edges = {hatch_edge::Line{{0, 0}, {4, 0}},
                 hatch_edge::CircularArc{{4, 2}, 2, 270, 90, true},
                 hatch_edge::Line{{4, 4}, {0, 4}}};
  const auto ep = edges.to_points();
  ASSERT_EQ(ep.size(), 2u + 33u + 2u);
  EXPECT_NEAR(ep[2 + 16].x, 6, kEps);  // the arc's rightmost point
  Hatch e(EntityId{2}, "SOLID");
  e.loops = {edges};
  EXPECT_FALSE(e.move_grip(0, {1, 1}));  // edge loops take no grips
  EXPECT_TRUE(e.hit_test({5.5, 2}, 0.01));
}

TEST(HatchEntity, TransformsLeaveThePatternField) {
  Hatch h = island_hatch("ANSI31");
  h.pattern_lines = {PatternLine{45, {0, 0}, {1, 1}, {}}};
  h.origin = {3, 3};
  h.seed_points = {{5, 5}};
  HatchLoop arcs;
  arcs.edges = {hatch_edge::CircularArc{{0, 0}, 1, 0, 90, true}, hatch_edge::EllipticArc{{0, 0}, {2, 0}, 0.5, 10, 20, true}};
  h.loops.push_back(arcs);
  h.cached_bounds = Bounds2D{};

  Hatch r = h;
  r.rotate({0, 0}, std::numbers::pi / 2);
  EXPECT_FALSE(r.cached_bounds);
  EXPECT_NEAR(r.loops[0].vertices[1].x, 0, kEps);
  EXPECT_NEAR(r.loops[0].vertices[1].y, 10, kEps);
  const auto& ca = std::get<hatch_edge::CircularArc>(r.loops[2].edges[0]);
  EXPECT_NEAR(ca.start_angle, 90, kEps);
  const auto& ea = std::get<hatch_edge::EllipticArc>(r.loops[2].edges[1]);
  EXPECT_NEAR(ea.major_axis.y, 2, kEps);
  EXPECT_EQ(ea.start_angle, 10);
  EXPECT_NEAR(r.pattern_angle, 90, kEps);
  EXPECT_EQ(r.pattern_lines, h.pattern_lines);
  EXPECT_EQ(r.origin, h.origin);
  EXPECT_EQ(r.seed_points, h.seed_points);

  Hatch s = h;
  s.scale({0, 0}, -2);
  EXPECT_EQ(s.loops[0].vertices[1].x, -20);
  EXPECT_EQ(std::get<hatch_edge::CircularArc>(s.loops[2].edges[0]).radius, 2);
  EXPECT_EQ(std::get<hatch_edge::EllipticArc>(s.loops[2].edges[1]).major_axis, (Point2{-4, 0}));
  EXPECT_EQ(s.pattern_scale, 2);

  Hatch m = h;
  m.mirror({1, 1}, {1, 1});
  EXPECT_EQ(m.loops, h.loops);
  m.loops[0].vertices[0].bulge = 0.5;
  m.mirror({0, 0}, {0, 1});  // about the y axis: direction 90 degrees
  EXPECT_EQ(m.loops[0].vertices[1].x, -10);
  EXPECT_EQ(m.loops[0].vertices[0].bulge, -0.5);
  const auto& mc = std::get<hatch_edge::CircularArc>(m.loops[2].edges[0]);
  EXPECT_NEAR(mc.start_angle, 180, kEps);
  EXPECT_NEAR(mc.end_angle, 90, kEps);
  EXPECT_FALSE(mc.counter_clockwise);
  const auto& me = std::get<hatch_edge::EllipticArc>(m.loops[2].edges[1]);
  EXPECT_NEAR(me.start_angle, 350, kEps);
  EXPECT_EQ(me.major_axis, (Point2{-2, 0}));
  EXPECT_EQ(m.pattern_angle, 0.0);
}

TEST(HatchEntity, WindowsAndDrawing) {
  const Hatch h = island_hatch("SOLID");
  EXPECT_TRUE(h.inside_window({0, 0}, {10, 10}));
  EXPECT_FALSE(h.inside_window({0, 0}, {9, 10}));
  EXPECT_TRUE(h.crosses_window({10, 10}, {12, 12}));  // touching counts
  EXPECT_FALSE(h.crosses_window({10.1, 0}, {12, 12}));

  const ScreenMap map = ScreenMap::plan({5, 5}, 10.0, 200, 200);
  RecordingPainter solid;
  h.draw(solid, map, {255, 0, 0, 255}, false);
  // One region filled as one mesh that leaves the island open: (100 - 4) x 10^2 square pixels.
  ASSERT_EQ(solid.ops().size(), 1u);
  const auto& mesh = std::get<op::Triangles>(solid.ops()[0]);
  double area = 0.0;
  for (std::size_t i = 0; i + 2 < mesh.idx.size(); i += 3) {
    const auto a = mesh.verts[mesh.idx[i]].pos, b = mesh.verts[mesh.idx[i + 1]].pos, c = mesh.verts[mesh.idx[i + 2]].pos;
    area += std::abs(double(b.x - a.x) * double(c.y - a.y) - double(c.x - a.x) * double(b.y - a.y)) / 2.0;
  }
  EXPECT_NEAR(area, 9600.0, 1e-3);
  EXPECT_EQ(mesh.verts[0].color, (core::paint::Rgba8{255, 0, 0, 255}));

  RecordingPainter outline;
  island_hatch("ANSI31").draw(outline, map, {255, 0, 0, 255}, true);
  ASSERT_EQ(outline.ops().size(), 2u);  // the boundary and the island
  EXPECT_EQ(std::get<op::Polyline>(outline.ops()[0]).stroke.color, (core::paint::Rgba8{0, 150, 255, 255}));

  RecordingPainter tiny;
  island_hatch("ANSI31").draw(tiny, ScreenMap::plan({5, 5}, 0.1, 200, 200), {255, 0, 0, 255}, false);
  ASSERT_EQ(tiny.ops().size(), 1u);
  EXPECT_EQ(std::get<op::Path>(tiny.ops()[0]).fill.a, 0x50);
}

}  // namespace
}  // namespace orvo::cad::entities
