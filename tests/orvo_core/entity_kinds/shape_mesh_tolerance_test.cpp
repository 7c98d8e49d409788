// Shape, polyface and polygon mesh, and tolerance frames.
#include <orvo/cad/entities/polyface_mesh.hpp>
#include <orvo/cad/entities/polygon_mesh.hpp>
#include <orvo/cad/entities/shape.hpp>
#include <orvo/cad/entities/tolerance.hpp>
#include <orvo/cad/shx/shx.hpp>
#include <orvo/core/paint/recording_painter.hpp>

#include <gtest/gtest.h>

#include <numbers>

namespace orvo::cad::entities {
namespace {

namespace op = core::paint::op;
using core::paint::RecordingPainter;
using core::paint::ScreenMap;
using shx::ShapeCmd;

constexpr double kEps = 1e-9;

shx::ShxFont font_with(std::string name, std::vector<ShapeCmd> commands) {
  shx::ShxFont f;
  f.is_shapes_file = true;
  shx::ShxGlyph g;
  g.name = std::move(name);
  g.code = 135;
  g.commands = std::move(commands);
  f.glyphs.emplace(g.code, g);
  return f;
}

TEST(ShapeEntity, StrokesFromCommands) {
  Shape s(EntityId{1}, {10, 0}, 2, "BOX");
  s.width_factor = 0.5;
  const auto f = font_with("box", {ShapeCmd::Line{4, 0}, ShapeCmd::Push{}, ShapeCmd::Line{0, 4}, ShapeCmd::Pop{},
                                   ShapeCmd::Pop{}, ShapeCmd::Move{1, 0}, ShapeCmd::Line{1, 0}});
  const auto strokes = s.strokes_in(f);
  ASSERT_TRUE(strokes);
  ASSERT_EQ(strokes->size(), 2u);  // the pop ends the first stroke; no end command keeps the last
  EXPECT_EQ((*strokes)[0][1], (Point2{14, 0}));  // (4, 0): 2 * 4 * 0.5
  EXPECT_EQ((*strokes)[0][2], (Point2{14, 8}));
  EXPECT_EQ((*strokes)[1][0], (Point2{15, 0}));  // popped back to (4, 0), the empty pop keeps it, then moved
  EXPECT_FALSE(s.strokes_in(font_with("other", {})));

  const auto arcs = [&](float sweep) {
    const auto st = s.strokes_in(font_with("box", {ShapeCmd::Arc{1, 0, 3.14159265f, sweep, 1}}));
    return (*st)[0].size() - 1;
  };
  EXPECT_EQ(arcs(static_cast<float>(std::numbers::pi / 2)), 8u);
  EXPECT_EQ(arcs(0.1f), 4u);

  Shape r(EntityId{2}, {0, 0}, 1, "BOX");
  r.rotate({0, 0}, std::numbers::pi / 2);
  EXPECT_NEAR(r.rotation, 90, kEps);
  const auto turned = r.strokes_in(font_with("box", {ShapeCmd::Line{1, 0}}));
  EXPECT_NEAR((*turned)[0][1].x, 0, kEps);
  EXPECT_NEAR((*turned)[0][1].y, 1, kEps);
  r.mirror({0, 0}, {1, 0});
  r.mirror({0, 0}, {1, 0});
  EXPECT_NEAR(r.rotation, 90, kEps);
}

TEST(ShapeEntity, PlaceholderWithoutItsFile) {
  Shape s(EntityId{1}, {5, 5}, 2, "NOSUCHSHAPE");
  s.shape_file = "not_loaded_anywhere.shx";
  EXPECT_FALSE(s.strokes());
  EXPECT_EQ(s.bounds(), (Bounds2D{{4, 4}, {6, 6}}));
  EXPECT_TRUE(s.hit_test({6.5, 5}, 0.5));
  EXPECT_FALSE(s.hit_test({6.6, 5}, 0.5));
  RecordingPainter p;
  s.draw(p, ScreenMap(), {255, 255, 255, 255}, false);
  ASSERT_EQ(p.ops().size(), 2u);
  EXPECT_EQ(std::get<op::Circle>(p.ops()[0]).r, 8.0f);
  EXPECT_EQ(std::get<op::Text>(p.ops()[1]).text, "NOSUCHSHAPE");
  EXPECT_EQ(s.grip_points(), (std::vector<SnapPoint>{{SnapPointKind::Insertion, 5, 5}}));
  s.scale({0, 0}, -2);
  EXPECT_EQ(s.size, 4);
  EXPECT_TRUE(s.move_grip(0, {1, 1}));
  EXPECT_FALSE(s.move_grip(1, {1, 1}));
}

TEST(PolyfaceMesh, FacesAndHiddenEdges) {
  const std::vector<Point2> sq{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  struct Case { std::vector<std::int16_t> face; std::size_t edges; };
  const Case cases[] = {{{1, 2, 3, 4}, 4}, {{1, -2, 3, 4}, 3}, {{1, 2, 3, 0}, 3},
                        {{1, 2, 0, 0}, 2}, {{5, 0, 0, 0}, 0},  {{1, 2, 9, 4}, 2}};
  for (const Case& c : cases) {
    EXPECT_EQ(PolyfaceMesh::build_edges(sq, {c.face}).size(), c.edges) << c.face[0] << "," << c.face[1];
  }
  PolyfaceMesh m(EntityId{1}, sq, {{1, 2, 3, 4}});
  EXPECT_EQ(m.type_name(), "Polyface Mesh");
  EXPECT_EQ(m.bounds(), (Bounds2D{{0, 0}, {10, 10}}));
  EXPECT_TRUE(m.hit_test({5, 0.05}, 0.1));
  EXPECT_FALSE(m.hit_test({5, 5}, 0.1));
  EXPECT_TRUE(m.move_grip(2, {20, 20}));
  EXPECT_EQ(m.bounds(), (Bounds2D{{0, 0}, {10, 10}}));  // nothing rebuilt until a transform
  m.translate(0, 0);
  EXPECT_EQ(m.bounds(), (Bounds2D{{0, 0}, {20, 20}}));
  m.edges_3d = {{{0, 0, 1}, {1, 1, 1}}};
  m.translate(5, 0);
  EXPECT_EQ(m.edges_3d[0].first, (kit::Vec3{0, 0, 1}));
  EXPECT_EQ(m.edges[0].first, (Point2{5, 0}));
}

TEST(PolygonMesh, RunsColumnsAndShortLists) {
  std::vector<Point2> grid;
  for (int r = 0; r < 2; ++r) for (int c = 0; c < 3; ++c) grid.push_back({c * 1.0, r * 1.0});
  EXPECT_EQ(PolygonMesh::build_edges(3, 2, grid, false, false).size(), 4u + 3u);
  EXPECT_EQ(PolygonMesh::build_edges(3, 2, grid, true, false).size(), 9u);
  EXPECT_EQ(PolygonMesh::build_edges(3, 2, grid, false, true).size(), 4u + 6u);
  EXPECT_TRUE(PolygonMesh::build_edges(4, 2, grid, false, false).empty());
  // Counts whose product overflows are not a grid.
  EXPECT_TRUE(PolygonMesh::build_edges(std::uint64_t{1} << 33, std::uint64_t{1} << 33, grid, false, false).empty());
  const PolygonMesh short_list(EntityId{1}, 4, 2, grid, false, false);
  EXPECT_FALSE(short_list.hit_test({0.5, 0}, 0.1));
  EXPECT_EQ(short_list.snap_points().size(), 6u);
  std::vector<Point2> many(150, Point2{1, 1});
  EXPECT_EQ(PolygonMesh(EntityId{2}, 150, 1, many, false, false).grip_points().size(), 100u);
  PolygonMesh m(EntityId{3}, 3, 2, grid, false, false);
  m.rotate({0, 0}, std::numbers::pi);
  EXPECT_NEAR(m.bounds().min.x, -2, kEps);
  m.mirror({0, 0}, {0, 0});  // skipped, yet rebuilt
  EXPECT_NEAR(m.edges[0].second.x, -1, kEps);
  RecordingPainter p;
  m.draw(p, ScreenMap(), {255, 255, 255, 255}, true);
  EXPECT_EQ(p.ops().size(), 7u);
  EXPECT_EQ(std::get<op::Line>(p.ops()[0]).stroke.width, 2.0f);
}

TEST(ToleranceEntity, FrameBoxesAndKey) {
  Tolerance t(EntityId{1}, {0, 0});
  t.text_height = 2;
  t.tolerance1 = "0.1";
  EXPECT_EQ(t.bounds(), (Bounds2D{{0, 0}, {10, 3.6}}));
  t.tolerance2 = "M";
  t.datum1 = "A";
  t.datum2 = "B";
  t.datum3 = "C";
  EXPECT_NEAR(t.bounds().max.x, 30, kEps);
  const std::uint64_t key = t.cache_key();
  Tolerance other = t;
  other.symbol = GeometricSymbol::Runout;
  other.text_height = 9;
  EXPECT_EQ(other.cache_key(), key);
  for (std::string Tolerance::*field : {&Tolerance::tolerance1, &Tolerance::tolerance2, &Tolerance::datum1,
                                        &Tolerance::datum2, &Tolerance::datum3}) {
    Tolerance changed = t;
    changed.*field += "x";
    EXPECT_NE(changed.cache_key(), key);
  }
  const auto snaps = t.snap_points();
  ASSERT_EQ(snaps.size(), 5u);
  EXPECT_EQ(snaps[4].kind, SnapPointKind::Midpoint);
  EXPECT_NEAR(snaps[4].x, 15, kEps);
  EXPECT_EQ(geometric_symbol_from_number(14), std::nullopt);
  EXPECT_EQ(geometric_symbol_from_keyword("TOTALRUNOUT"), GeometricSymbol::TotalRunout);
  EXPECT_EQ(geometric_symbol_character(GeometricSymbol::Position), "\u2316");
}

TEST(ToleranceEntity, DrawsTextsOrAMarkLine) {
  Tolerance t(EntityId{1}, {0, 0});
  t.text_height = 2;
  t.tolerance1 = "0.1";
  t.datum2 = "B";  // tolerance2 and datum1 empty: datum2 takes the third box
  RecordingPainter big;
  t.draw(big, ScreenMap::plan({0, 0}, 10.0, 400, 400), {255, 255, 255, 255}, false);
  std::vector<std::string> texts;
  for (const auto& o : big.ops()) {
    if (const auto* tx = std::get_if<op::Text>(&o)) texts.push_back(tx->text);
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"\u2316", "0.1", "B"}));
  EXPECT_NEAR(t.bounds().max.x, 15, kEps);

  // Half the frame's screen height is 1 px: one line at 0.75 of the colour.
  RecordingPainter small;
  t.draw(small, ScreenMap::plan({0, 0}, 2.0 / 3.6, 400, 400), {200, 100, 40, 255}, false);
  ASSERT_EQ(small.ops().size(), 5u);
  const auto& mark = std::get<op::Line>(small.ops()[4]);
  EXPECT_NEAR(mark.stroke.width, 1.0f, 1e-4);
  EXPECT_EQ(mark.stroke.color, (core::paint::Rgba8{150, 75, 30, 191}));
  RecordingPainter tiny;
  t.draw(tiny, ScreenMap::plan({0, 0}, 0.2 / 3.6, 400, 400), {200, 100, 40, 255}, false);
  EXPECT_EQ(tiny.ops().size(), 4u);

  Tolerance m = t;
  m.mirror({0, 0}, {0, 1});
  EXPECT_EQ(m.direction, (Point2{1, 0}));
  m.rotate({0, 0}, std::numbers::pi / 2);
  EXPECT_NEAR(m.direction.y, 1, kEps);
  m.scale({0, 0}, -2);
  EXPECT_EQ(m.text_height, 4);
}

}  // namespace
}  // namespace orvo::cad::entities
