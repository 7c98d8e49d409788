#include <orvo/cad/hatch/hatch_render.hpp>
#include <orvo/core/paint/recording_painter.hpp>

#include <gtest/gtest.h>

#include <cmath>

namespace orvo::cad::hatch {
namespace {

using core::paint::RecordingPainter;
namespace op = core::paint::op;

kit::Vec2f identity(Point2 p) { return {static_cast<float>(p.x), static_cast<float>(p.y)}; }

entities::HatchLoop square(double x0, double y0, double size) {
  entities::HatchLoop l;
  l.vertices = {{x0, y0, 0}, {x0 + size, y0, 0}, {x0 + size, y0 + size, 0}, {x0, y0 + size, 0}};
  return l;
}

entities::Hatch island_hatch(std::string name) {
  entities::Hatch h(entities::EntityId{1}, std::move(name));
  h.loops = {square(0, 0, 10), square(3, 3, 4)};
  return h;
}

double mesh_area(const op::Triangles& t) {
  double sum = 0.0;
  for (std::size_t i = 0; i + 2 < t.idx.size(); i += 3) {
    const auto a = t.verts[t.idx[i]].pos, b = t.verts[t.idx[i + 1]].pos, c = t.verts[t.idx[i + 2]].pos;
    sum += 0.5 * std::abs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
  }
  return sum;
}

TEST(PaintHatch, SolidGradientAndPattern) {
  RecordingPainter solid;
  paint_hatch(solid, identity, island_hatch("SOLID"), Rgba8{9, 8, 7, 100});
  ASSERT_EQ(solid.ops().size(), 1u);
  const auto& mesh = std::get<op::Triangles>(solid.ops()[0]);
  EXPECT_NEAR(mesh_area(mesh), 100 - 16, 1e-9);
  EXPECT_EQ(mesh.verts[0].color, (Rgba8{9, 8, 7, 255}));

  entities::Hatch grad = island_hatch("GRADIENT");
  grad.gradient = entities::HatchGradientFill{};
  grad.gradient->color1 = 0xFF0000FF;  // red
  grad.gradient->color2 = 0xFFFF0000;  // blue
  RecordingPainter g;
  paint_hatch(g, identity, grad, Rgba8{});
  const auto& gm = std::get<op::Triangles>(g.ops().at(0));
  EXPECT_NEAR(mesh_area(gm), 84, 1e-9);
  EXPECT_EQ(gm.verts[0].color, (Rgba8{255, 0, 0, 255}));
  EXPECT_EQ(gm.verts[1].color, (Rgba8{0, 0, 255, 255}));

  entities::Hatch pat = island_hatch("LINES");
  pat.pattern_lines = {{0, {0, 0.5}, {0, 1}, {}}};  // horizontal lines y = k + 0.5
  RecordingPainter p;
  paint_hatch(p, identity, pat, Rgba8{1, 2, 3, 255});
  double length = 0.0;
  for (const auto& o : p.ops()) {
    const auto& l = std::get<op::Line>(o);
    length += std::hypot(l.b.x - l.a.x, l.b.y - l.a.y);
  }
  EXPECT_EQ(p.ops().size(), 10u + 4u);       // 4 lines are cut in two by the island
  EXPECT_NEAR(length, 100 - 16, 1e-4);       // float screen points
}

TEST(PaintHatch, EntityDrawPaintsThePatternField) {
  entities::Hatch pat = island_hatch("LINES");
  pat.pattern_lines = {{0, {0, 0.5}, {0, 1}, {}}};
  RecordingPainter p;
  pat.draw(p, core::paint::ScreenMap::plan({5, 5}, 10, 200, 200), Rgba8{1, 2, 3, 255}, false);
  std::size_t lines = 0, outlines = 0;
  for (const auto& o : p.ops()) {
    lines += std::holds_alternative<op::Line>(o);
    outlines += std::holds_alternative<op::Polyline>(o);
  }
  EXPECT_EQ(outlines, 2u);
  EXPECT_EQ(lines, 14u);
}

TEST(HatchPick, FillsHitEverywherePatternsOnlyOnLines) {
  EXPECT_TRUE(hatch_pick(island_hatch("SOLID"), {1, 1}, 0.05));
  EXPECT_FALSE(hatch_pick(island_hatch("SOLID"), {5, 5}, 0.05));  // inside the island
  entities::Hatch pat = island_hatch("LINES");
  pat.pattern_lines = {{0, {0, 0.5}, {0, 1}, {}}};
  EXPECT_TRUE(hatch_pick(pat, {1, 1.52}, 0.05));
  EXPECT_FALSE(hatch_pick(pat, {1, 1.0}, 0.05));
  pat.style = 2;  // ignore: the island is filled too
  EXPECT_TRUE(hatch_pick(pat, {5, 5.5}, 0.05));
}

}  // namespace
}  // namespace orvo::cad::hatch
