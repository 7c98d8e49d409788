#include <orvo/cad/hatch/boundary_rings.hpp>
#include <orvo/cad/hatch/pattern_clip.hpp>
#include <orvo/cad/hatch/pattern_lines.hpp>
#include <orvo/cad/hatch/ring_nesting.hpp>
#include <orvo/cad/pat_parser.hpp>

#include <kit/par.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orvo::cad::hatch {
namespace {

constexpr double kSqrt2 = std::numbers::sqrt2;

std::vector<Point2> rect(double x0, double y0, double x1, double y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

HatchLoop polyline(const std::vector<Point2>& pts) {
  HatchLoop l;
  for (const Point2 p : pts) l.vertices.push_back({p.x, p.y, 0});
  return l;
}

// The whole path a pattern hatch takes: loops to rings, rings to regions by island style, and
// each family laid out and cut per region.
std::vector<Segment2> hatch_segments(const std::vector<HatchLoop>& loops, std::uint8_t style, std::span<const PatternLine> lines) {
  const auto rings = boundary_rings(loops, {});
  std::vector<std::vector<Point2>> pts;
  std::vector<std::uint32_t> flags;
  for (const HatchRing& r : rings) {
    pts.push_back(r.points);
    flags.push_back(loops[r.loop_index].path_type);
  }
  std::vector<Segment2> out;
  for (const HatchRegion& region : group_hatch_regions(pts, flags, style)) {
    std::vector<std::vector<Point2>> cut{pts[region.outer]};
    for (const std::size_t h : region.holes) cut.push_back(pts[h]);
    const auto laid = layout_pattern_segments(cut, lines, {});
    out.insert(out.end(), laid.segments.begin(), laid.segments.end());
  }
  return out;
}

double total_length(const std::vector<Segment2>& segs) {
  double sum = 0.0;
  for (const auto& [a, b] : segs) sum += a.distance(b);
  return sum;
}

// An outer square with two nested islands, placed so no pattern line runs through a corner.
std::vector<HatchLoop> nested_islands() {
  return {polyline(rect(1, 0, 11, 10)), polyline(rect(3, 2, 9, 8)), polyline(rect(5, 4, 7, 6))};
}

std::vector<PatternLine> ansi31_at_root2_spacing() {
  PatternMap map;
  (void)parse_pat_text("*ANSI31, ANSI Iron, Brick, Stone masonry\n45, 0,0, 0,.125\n", map);
  // Scaled so the lines are y = x + 2j: 1.414 apart across, offset (-1, 1) in drawing axes.
  return {to_pattern_line(pattern_line_in_drawing(map.at("ANSI31").at(0), 8 * kSqrt2, 0))};
}

TEST(PatternClip, Ansi31InEachIslandStyle) {
  const auto lines = ansi31_at_root2_spacing();
  EXPECT_NEAR(lines[0].offset.x, -1, 1e-12);
  EXPECT_NEAR(lines[0].offset.y, 1, 1e-12);
  // Chord of y = x + c in a square of side w, c measured from its centre: sqrt2 * (w - |c|).
  // Over the lines (centre offsets ±1, ±3, ... odd): side 10 gives 50 sqrt2, side 6 gives 18,
  // side 2 gives 2.
  struct Case {
    std::uint8_t style;
    double length;
    std::size_t pieces;
  };
  for (const Case c : {Case{0, (50 - 18 + 2) * kSqrt2, 18}, Case{1, (50 - 18) * kSqrt2, 16}, Case{2, (50 + 18 + 2) * kSqrt2, 18}}) {
    const auto segs = hatch_segments(nested_islands(), c.style, lines);
    EXPECT_NEAR(total_length(segs), c.length, 1e-9) << int(c.style);
    EXPECT_EQ(segs.size(), c.pieces) << int(c.style);
  }
}

TEST(PatternClip, DashedLinesInEachIslandStyle) {
  // Horizontal lines y = k + 0.5, dashes of 1.5 with gaps of 0.5 starting at x = 1.
  const std::vector<PatternLine> lines{{0, {1, 0.5}, {0, 1}, {1.5, -0.5}}};
  // Per line: span 10 holds 7.5 of dash, span 6 holds 4.5, a span of 2 holds 1.5.
  // Normal: 4 lines of 7.5, 4 of 1.5 + 1.5, 2 of 1.5 + 1.5 + 1.5 = 51.
  struct Case {
    std::uint8_t style;
    double length;
    std::size_t pieces;
  };
  for (const Case c : {Case{0, 51, 34}, Case{1, 48, 32}, Case{2, 105, 50 + 18 + 2}}) {
    const auto segs = hatch_segments(nested_islands(), c.style, lines);
    EXPECT_NEAR(total_length(segs), c.length, 1e-9) << int(c.style);
    EXPECT_EQ(segs.size(), c.pieces) << int(c.style);
    for (const auto& [a, b] : segs) {
      // Every dash lies on the pattern as the hit test sees it.
      EXPECT_TRUE(point_on_hatch_pattern((a + b) * 0.5, 1e-9, false, lines, false));
    }
  }
}

TEST(PatternClip, LayoutMatchesCuttingEachLine) {
  const auto lines = ansi31_at_root2_spacing();
  const auto loops = nested_islands();
  std::vector<std::vector<Point2>> all;
  for (const auto& l : loops) all.push_back(loop_to_points(l));
  const auto laid = layout_pattern_segments(all, lines, {});
  std::vector<Segment2> by_line;
  for (int j = -7; j <= 7; ++j) {
    const Point2 o{-double(j), double(j)};
    for (const auto& s : clip_line_to_loops(o - Point2{50, 50}, o + Point2{50, 50}, all)) by_line.push_back(s);
  }
  ASSERT_EQ(laid.segments.size(), by_line.size());
  EXPECT_NEAR(total_length(laid.segments), total_length(by_line), 1e-9);
}

TEST(PatternClip, SameSegmentsWithOneWorkerOrMany) {
  // A dense dashed family over a wavy ring with a hole: thousands of lines, many chunks.
  std::vector<Point2> wavy;
  for (int i = 0; i < 500; ++i) {
    const double t = 2 * std::numbers::pi * i / 500;
    wavy.push_back({100 * std::cos(t) * (1 + 0.05 * std::sin(9 * t)), 100 * std::sin(t)});
  }
  const std::vector<std::vector<Point2>> region{wavy, rect(-20, -20, 20, 20)};
  const std::vector<PatternLine> lines{{30, {0.3, 0.1}, {0.02, 0.05}, {0.5, -0.25, 0, -0.25}}};
  PatternLayout one, many;
  kit::par::with_thread_count(1, [&] { one = layout_pattern_segments(region, lines, {.double_lines = true}); });
  many = layout_pattern_segments(region, lines, {.double_lines = true});
  EXPECT_GT(one.segments.size(), 100'000u);
  EXPECT_EQ(one.segments, many.segments);
  // The budget cuts the output without changing what comes before the cut.
  const auto capped = layout_pattern_segments(region, lines, {.double_lines = true, .max_segments = 20000});
  EXPECT_TRUE(capped.truncated);
  ASSERT_EQ(capped.segments.size(), 20000u);
  EXPECT_TRUE(std::equal(capped.segments.begin(), capped.segments.end(), many.segments.begin()));
  // A family with more lines than the budget is refused whole, and said so.
  const auto refused = layout_pattern_segments(region, lines, {.max_segments = 100});
  EXPECT_TRUE(refused.truncated);
  EXPECT_TRUE(refused.segments.empty());
}

TEST(ClipLineToLoops, CrossingsHolesAndTouches) {
  const std::vector<std::vector<Point2>> square{rect(0, 0, 4, 4)};
  const auto one = clip_line_to_loops({-1, 2}, {5, 2}, square);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0], (Segment2{{0, 2}, {4, 2}}));
  // Through two opposite corners: each vertex counts once, giving the diagonal.
  const auto diag = clip_line_to_loops({-1, 5}, {5, -1}, square);
  ASSERT_EQ(diag.size(), 1u);
  EXPECT_NEAR(diag[0].first.distance(diag[0].second), 4 * kSqrt2, 1e-12);
  EXPECT_TRUE(clip_line_to_loops({-1, 1}, {1, -1}, square).empty());     // touches the corner only
  const std::vector<std::vector<Point2>> holed{rect(0, 0, 4, 4), rect(1, 1, 3, 3)};
  const auto two = clip_line_to_loops({-1, 2}, {5, 2}, holed);
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(two[1], (Segment2{{3, 2}, {4, 2}}));
  EXPECT_TRUE(clip_line_to_loops({2, 2}, {5, 2}, square).empty());  // starts inside: unpaired
  EXPECT_TRUE(clip_line_to_loops({0, 0}, {1e-11, 0}, square).empty());
  // Crossings closer than 1e-9 of the segment's length give nothing.
  const std::vector<std::vector<Point2>> sliver{rect(0, 0, 1e-10, 1)};
  EXPECT_TRUE(clip_line_to_loops({-1, 0.5}, {1, 0.5}, sliver).empty());
}

TEST(PointOnHatchPattern, DashesGapsDotsAndDouble) {
  const std::vector<PatternLine> h{{0, {0, 0}, {0, 1}, {0.5, -0.5}}};
  struct Case {
    Point2 p;
    bool dbl;
    bool hit;
  };
  const Case cases[] = {
      {{0.25, 2.02}, false, true},   // on a dash
      {{0.75, 2.0}, false, false},   // in a gap
      {{0.25, 2.5}, false, false},   // between lines
      {{2.0, 0.25}, true, true},     // on the turned family
      {{2.0, 0.25}, false, false},
      {{-0.75, -3.0}, false, true},  // negative along-line positions wrap
  };
  for (const Case& c : cases) EXPECT_EQ(point_on_hatch_pattern(c.p, 0.05, false, h, c.dbl), c.hit) << c.p.x << "," << c.p.y;
  const std::vector<PatternLine> dots{{0, {0, 0}, {0, 1}, {0, -1}}};
  EXPECT_FALSE(point_on_hatch_pattern({0, 0}, 0.05, false, dots, false));
  EXPECT_TRUE(point_on_hatch_pattern({0.3, 0.7}, 0.05, true, h, false));  // solid
  EXPECT_TRUE(point_on_hatch_pattern({0.3, 0.7}, 0.05, false, {}, false));
  // Lines of a family shift their dashes along by the offset's along-line part.
  const std::vector<PatternLine> shifted{{0, {0, 0}, {0.5, 1}, {0.5, -0.5}}};
  EXPECT_FALSE(point_on_hatch_pattern({0.25, 1}, 0.01, false, shifted, false));
  EXPECT_TRUE(point_on_hatch_pattern({0.75, 1}, 0.01, false, shifted, false));
}

}  // namespace
}  // namespace orvo::cad::hatch
