// Layered screen strokes (closed rectangles, joins, rounded corners, caps), lineweight widths,
// and the dash generators: centred and plain phases, circles, clockwise bulges, ellipses, and
// the solid fallback of dashed lines.
#include <orvo/ui/app/renderers/dash_patterns.hpp>
#include <orvo/ui/app/renderers/strokes.hpp>

#include <orvo/core/paint/recording_painter.hpp>

#include <gtest/gtest.h>

#include <numbers>

namespace orvo::ui::app::renderers {
namespace {

namespace op = core::paint::op;
using core::paint::RecordingPainter;
using core::paint::Rgba8;

constexpr Rgba8 kA{255, 0, 0, 255}, kB{0, 255, 0, 255}, kClear{0, 0, 0, 0};

std::size_t count_of(const RecordingPainter& p, std::size_t index) {
  std::size_t n = 0;
  for (const auto& o : p.ops()) n += o.index() == index ? 1 : 0;
  return n;
}
constexpr std::size_t kPolyline = 1, kCircle = 3, kFill = 5;

TEST(Strokes, ClosedOpenAndRoundedForms) {
  const StrokeLayer l1{10, kA}, l2{4, kClear}, l3{2, kB};
  // Two points: one path and two caps per visible layer; the transparent layer paints nothing.
  RecordingPainter two;
  const std::vector<kit::Vec2f> seg{{0, 0}, {10, 0}};
  stroke_layered_polyline(two, seg, l1, l2, l3);
  EXPECT_EQ(count_of(two, kPolyline), 2u);
  EXPECT_EQ(count_of(two, kFill), 4u);
  // A rectangle with a corner 0.4 px off: the exact box, four edges and four dots per layer.
  RecordingPainter box;
  const std::vector<kit::Vec2f> rect{{0, 0}, {20, 0}, {20.4f, 10}, {0, 10}, {0, 0}};
  stroke_layered_polyline(box, rect, l1, l2, l3);
  EXPECT_EQ(count_of(box, kPolyline), 8u);
  EXPECT_EQ(count_of(box, kCircle), 8u);
  EXPECT_EQ(std::get<op::Polyline>(box.ops()[0]).pts[1], (kit::Vec2f{20.4f, 0}));
  // 0.6 px off: a general polygon, four edges and four joins per layer all the same.
  RecordingPainter poly;
  const std::vector<kit::Vec2f> skew{{0, 0}, {20, 0}, {20.6f, 10}, {0, 10}, {0, 0}};
  stroke_layered_polyline(poly, skew, l1, l2, l3);
  EXPECT_EQ(std::get<op::Polyline>(poly.ops()[1]).pts[1], (kit::Vec2f{20.6f, 10}));
  // Closing within 0.4 px: three edges and three joins; at 0.5 px an open polyline with caps.
  RecordingPainter closed, open;
  stroke_layered_polyline(closed, std::vector<kit::Vec2f>{{0, 0}, {10, 0}, {10, 10}, {0.4f, 0}}, l1, l2, {2, kClear});
  EXPECT_EQ(count_of(closed, kPolyline), 3u);
  EXPECT_EQ(count_of(closed, kCircle), 3u);
  stroke_layered_polyline(open, std::vector<kit::Vec2f>{{0, 0}, {10, 0}, {10, 10}, {0.5f, 0}}, l1, l2, {2, kClear});
  EXPECT_EQ(count_of(open, kPolyline), 1u);
  EXPECT_EQ(count_of(open, kFill), 2u);
  // A right angle between long segments is rounded with radius 0.3 x 10 = 3: 7 points from (97, 0).
  RecordingPainter corner;
  stroke_layered_polyline(corner, std::vector<kit::Vec2f>{{0, 0}, {100, 0}, {100, 100}}, l1, l2, l3);
  const auto& path = std::get<op::Polyline>(corner.ops()[0]);
  ASSERT_EQ(path.pts.size(), 9u);
  EXPECT_EQ(path.pts[1], (kit::Vec2f{97, 0}));
  EXPECT_EQ(path.pts[7], (kit::Vec2f{100, 3}));
  // A turn of 0.29 radian stays sharp.
  RecordingPainter flat;
  stroke_layered_polyline(flat, std::vector<kit::Vec2f>{{0, 0}, {100, 0}, {200, 100 * std::tan(0.29f)}}, l1, l2, l3);
  EXPECT_EQ(std::get<op::Polyline>(flat.ops()[0]).pts.size(), 3u);
}

TEST(Strokes, LineweightsAndDots) {
  for (const auto& [mm, px] : std::vector<std::pair<float, float>>{{0.25f, 1}, {0.30f, 2}, {0.50f, 5}, {2.11f, 15}, {3.0f, 21}}) {
    EXPECT_EQ(lineweight_to_pixels(mm), px) << mm;
  }
  RecordingPainter p;
  draw_round_end_dot(p, {0, 0}, 1.5f, kA);
  EXPECT_TRUE(p.ops().empty());
  draw_round_end_dot(p, {0, 0}, 2.0f, kA);
  EXPECT_EQ(std::get<op::Circle>(p.ops()[0]).r, 1.0f);
}

std::vector<std::pair<double, double>> spans_x(const std::vector<std::pair<kit::Vec2, kit::Vec2>>& dashes) {
  std::vector<std::pair<double, double>> out;
  for (const auto& [a, b] : dashes) out.emplace_back(a.x, b.x);
  return out;
}

TEST(Dashes, LinesCentredPlainAndShort) {
  const std::vector<DashSegment> pat{{2, true}, {1, false}};
  using Spans = std::vector<std::pair<double, double>>;
  const auto near = [](const Spans& got, const Spans& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_NEAR(got[i].first, want[i].first, 1e-9) << i;
      EXPECT_NEAR(got[i].second, want[i].second, 1e-9) << i;
    }
  };
  near(spans_x(dash_line({0, 0}, {10, 0}, pat, 1.0)), {{0, 1.5}, {2.5, 4.5}, {5.5, 7.5}, {8.5, 10}});
  near(spans_x(dash_line({0, 0}, {11, 0}, pat, 1.0)), {{0, 2}, {3, 5}, {6, 8}, {9, 11}});
  near(spans_x(dash_line({0, 0}, {2.5, 0}, pat, 1.0)), {{0, 2.5}});
  // A pattern that starts with a gap walks from the start.
  const std::vector<DashSegment> gap_first{{1, false}, {2, true}};
  near(spans_x(dash_line({0, 0}, {7, 0}, gap_first, 1.0)), {{1, 3}, {4, 6}});
  EXPECT_TRUE(dash_line({0, 0}, {10, 0}, {}, 1.0).empty());
  EXPECT_TRUE(dash_line({0, 0}, {10, 0}, pat, 0.0).empty());
}

TEST(Dashes, ArcsBulgesAndEllipses) {
  const std::vector<DashSegment> pat{{2, true}, {1, false}};
  // A full circle starts its first dash exactly at the start angle.
  const auto circle = dash_arc({0, 0}, 10, 0, 2 * std::numbers::pi, pat, 1.0);
  ASSERT_FALSE(circle.empty());
  EXPECT_NEAR(circle[0][0].x, 10.0, 1e-9);
  EXPECT_NEAR(circle[0][0].y, 0.0, 1e-9);
  // 359 degrees: centred, so the first dash starts past the start angle.
  const auto arc = dash_arc({0, 0}, 10, 0, 359.0 * std::numbers::pi / 180.0, pat, 1.0);
  ASSERT_FALSE(arc.empty());
  EXPECT_GT(arc[0][0].y, -1e-9);
  // Start 3 and end 1 dash the counter-clockwise arc of 2 pi - 2.
  const auto wrap = dash_arc({0, 0}, 1, 3, 1, std::vector<DashSegment>{{100, true}, {1, false}}, 1.0);
  ASSERT_EQ(wrap.size(), 1u);
  EXPECT_NEAR(std::atan2(wrap[0].back().y, wrap[0].back().x), 1.0, 1e-9);
  // A clockwise half circle is dashed from its end point backwards.
  const auto cw = dash_bulge_segment({0, 0}, {10, 0}, -1.0, std::vector<DashSegment>{{100, true}, {1, false}}, 1.0);
  ASSERT_EQ(cw.size(), 1u);
  EXPECT_NEAR(cw[0].front().x, 10.0, 1e-9);
  EXPECT_NEAR(cw[0].back().x, 0.0, 1e-9);
  // A tiny bulge is a straight line.
  const auto straight = dash_bulge_segment({0, 0}, {5, 0}, 1e-13, pat, 1.0);
  ASSERT_FALSE(straight.empty());
  EXPECT_EQ(straight[0].size(), 2u);
  // Equal ellipse parameters: the whole ellipse.
  const auto ellipse = dash_ellipse_arc({0, 0}, {10, 0}, 0.5, 1.0, 1.0, pat, 1.0);
  ASSERT_FALSE(ellipse.empty());
  double covered = 0.0;
  for (const DashPolyline& pl : ellipse) {
    for (std::size_t i = 1; i < pl.size(); ++i) covered += pl[i - 1].distance(pl[i]);
  }
  EXPECT_NEAR(covered / 48.44, 2.0 / 3.0, 0.02);  // two thirds of the perimeter are dashes
}

TEST(Dashes, GapOnlyPatternPaintsTheLineSolid) {
  core::document::ViewState view;
  view.azimuth = -std::numbers::pi / 2;
  view.elevation = std::numbers::pi / 2;
  view.zoom = 1.0f;
  const ViewProjector project(view, {0, 0});
  RecordingPainter p;
  const std::optional<std::vector<DashSegment>> gaps{{{1, false}, {1, false}}};
  draw_dashed_line_layers(p, project, gaps, 1.0, {0, 0}, {10, 0}, {3, kA}, {2, kClear}, {1, kB});
  ASSERT_EQ(p.ops().size(), 3u);
  EXPECT_EQ(std::get<op::Polyline>(p.ops()[2]).pts[1], (kit::Vec2f{10, 0}));
  EXPECT_EQ(std::get<op::Polyline>(p.ops()[1]).stroke.width, 0.0f);
  RecordingPainter d;
  draw_dashed_line_layers(d, project, std::vector<DashSegment>{{2, true}, {1, false}}, 1.0, {0, 0}, {10, 0}, {3, kA}, {2, kClear},
                          {1, kB});
  EXPECT_EQ(d.ops().size(), 12u);
}

}  // namespace
}  // namespace orvo::ui::app::renderers

#include <orvo/ui/app/renderers/kind_timing.hpp>

namespace orvo::ui::app::renderers {
namespace {

TEST(KindTiming, CountersTakenOnceAndInactiveTimers) {
  take_kind_counters();
  add_kind_time(2, std::chrono::nanoseconds(2'000'001'500));  // 2.0000015 s
  add_kind_time(3, std::chrono::nanoseconds(-5));
  add_kind_time(40, std::chrono::seconds(1));  // no such slot
  stop_kind_timer(KindTimer{});
  const KindCounters first = take_kind_counters();
  EXPECT_EQ(first[2], 2'000'001u);
  EXPECT_EQ(first[3], 0u);
  EXPECT_EQ(take_kind_counters(), KindCounters{});
  if (!kind_profile_enabled()) {
    EXPECT_FALSE(start_kind_timer(1).running);
  }
}

}  // namespace
}  // namespace orvo::ui::app::renderers
