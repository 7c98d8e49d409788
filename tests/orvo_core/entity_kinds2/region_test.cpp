#include <orvo/cad/entities/region.hpp>
#include <orvo/core/paint/recording_painter.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <variant>

namespace orvo::cad::entities {
namespace {

using core::paint::RecordingPainter;
using core::paint::Rgba8;
using core::paint::ScreenMap;
namespace op = core::paint::op;

std::vector<Point2> square(double x0, double y0, double s) { return {{x0, y0}, {x0 + s, y0}, {x0 + s, y0 + s}, {x0, y0 + s}}; }
std::vector<Point2> circle(Point2 c, double r, int n) {
  std::vector<Point2> out;
  for (int i = 0; i < n; ++i) {
    const double a = 2 * std::numbers::pi * i / n;
    out.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
  }
  return out;
}

Region holed() { return *build_region_from_loops(EntityId{1}, square(0, 0, 10), {}, {square(1, 1, 2)}); }

TEST(RegionLoops, AreasAgainstAnalyticValues) {
  struct Case { const char* name; std::vector<Point2> outer; std::vector<std::vector<Point2>> holes; double area; double tol; };
  std::vector<Point2> cw = square(0, 0, 10);
  std::reverse(cw.begin(), cw.end());
  const Case cases[] = {
      {"square", square(0, 0, 10), {}, 100.0, 1e-12},
      {"clockwise square", cw, {}, 100.0, 1e-12},
      {"square with square hole", square(0, 0, 10), {square(1, 1, 2)}, 96.0, 1e-12},
      {"triangle", {{0, 0}, {4, 0}, {0, 3}}, {}, 6.0, 1e-12},
      // A regular 720-gon of radius 5: n/2 r^2 sin(2 pi / n), close to pi r^2.
      {"disc", circle({0, 0}, 5, 720), {}, 360 * 25 * std::sin(2 * std::numbers::pi / 720), 1e-9},
      {"annulus", circle({0, 0}, 5, 720), {circle({0, 0}, 2, 720)},
       360 * 21 * std::sin(2 * std::numbers::pi / 720), 1e-9},
  };
  for (const Case& c : cases) {
    const auto r = build_region_from_loops(EntityId{1}, c.outer, {}, c.holes);
    ASSERT_TRUE(r) << c.name;
    EXPECT_NEAR(r->area(), c.area, c.tol) << c.name;
  }
  EXPECT_NEAR(build_region_from_loops(EntityId{1}, circle({0, 0}, 5, 720), {}, {})->area(), std::numbers::pi * 25, 0.01);
}

TEST(RegionLoops, CleaningAndDegenerateLoops) {
  // A closing repeat and runs of coincident points are removed.
  const auto r = Region::from_loop_points(EntityId{1}, {{0, 0}, {0, 0}, {4, 0}, {4, 0}, {4, 4}, {0, 0}}, {});
  ASSERT_TRUE(r);
  EXPECT_EQ(r->outer, (std::vector<Point2>{{0, 0}, {4, 0}, {4, 4}}));
  EXPECT_FALSE(Region::from_loop_points(EntityId{1}, {{0, 0}, {1, 1}, {2, 2}}, {}));
  EXPECT_FALSE(Region::from_loop_points(EntityId{1}, {{0, 0}, {1e-6, 0}, {0, 2e-7}}, {}));  // area 1e-13
  const auto fewer = build_region_from_loops(EntityId{1}, square(0, 0, 10), {}, {{{1, 1}, {2, 2}, {3, 3}}, square(5, 5, 1)});
  ASSERT_TRUE(fewer);
  EXPECT_EQ(fewer->holes.size(), 1u);
  EXPECT_FALSE(build_region_from_loops(EntityId{1}, {{0, 0}, {1, 1}}, {}, {square(0, 0, 10)}));
}

TEST(RegionLoops, CentreHitTestAndDraw) {
  Region r = holed();
  const auto snaps = r.snap_points();
  ASSERT_EQ(snaps.size(), 5u);
  EXPECT_NEAR(snaps[4].x, 5.125, 1e-12);
  EXPECT_NEAR(snaps[4].y, 5.125, 1e-12);
  EXPECT_EQ(snaps[4].kind, SnapPointKind::Center);
  Region twice = r;
  twice.mirror({0, 0}, {0, 1});
  twice.mirror({0, 0}, {0, 1});
  EXPECT_NEAR(twice.geometric_center().x, 5.125, 1e-12);

  struct Case { Point2 p; bool hit; };
  for (const Case c : {Case{{5, 5}, true}, Case{{2, 2}, false}, Case{{1, 2}, false}, Case{{3.05, 2}, false},
                       Case{{10.05, 5}, true}, Case{{10.2, 5}, false}, Case{{3.2, 2}, true}}) {
    EXPECT_EQ(r.hit_test(c.p, 0.1), c.hit) << c.p.x << "," << c.p.y;
  }
  EXPECT_FALSE(r.move_grip(0, {0, 0}));
  EXPECT_TRUE(r.crosses_window({10, 10}, {20, 20}));
  EXPECT_FALSE(r.inside_window({0, 0}, {9, 10}));

  RecordingPainter rec;
  r.draw(rec, ScreenMap{}, Rgba8{1, 2, 3, 255}, true);
  std::size_t lines = 0, fills = 0;
  for (const auto& o : rec.ops()) {
    if (const auto* l = std::get_if<op::Line>(&o)) {
      ++lines;
      EXPECT_EQ(l->stroke, (core::paint::Stroke{2.0f, Rgba8{0, 150, 255, 255}}));
      EXPECT_EQ(fills, 0u);  // the outline comes first
    } else if (const auto* p = std::get_if<op::Path>(&o)) {
      ++fills;
      EXPECT_EQ(p->fill, (Rgba8{0, 150, 255, 24}));
      EXPECT_EQ(p->pts.size(), 3u);
    }
  }
  EXPECT_EQ(lines, 8u);
  EXPECT_EQ(fills, 8u);  // 8 points, one hole: n + 2h - 2 triangles
}

}  // namespace
}  // namespace orvo::cad::entities
