// Pattern hatch at scale: a 10,000-edge boundary with 20 islands filled with ANSI31 at a scale
// that gives about a million segments. Prints the milliseconds to cut the pattern to the region
// and the milliseconds per painted frame of the cut segments (null painter and recording painter).

#include <orvo/cad/hatch/boundary_rings.hpp>
#include <orvo/cad/hatch/hatch_paint.hpp>
#include <orvo/cad/hatch/pattern_clip.hpp>
#include <orvo/cad/hatch/pattern_lines.hpp>
#include <orvo/cad/hatch/ring_nesting.hpp>
#include <orvo/core/paint/recording_painter.hpp>

#include <kit/par.hpp>
#include <kit/stopwatch.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

using namespace orvo::cad::hatch;
namespace paint = orvo::core::paint;

constexpr int kOuterEdges = 10000;
constexpr int kIslands = 20;
constexpr int kIslandEdges = 64;
constexpr double kRadius = 1000.0;
constexpr int kFrames = 5;

// A wavy circle, so edges are not all alike.
HatchLoop outer_loop() {
  HatchLoop l;
  for (int i = 0; i < kOuterEdges; ++i) {
    const double t = 2 * std::numbers::pi * i / kOuterEdges;
    const double r = kRadius * (1.0 + 0.02 * std::sin(37 * t));
    l.vertices.push_back({r * std::cos(t), r * std::sin(t), 0.0});
  }
  return l;
}

HatchLoop island(int k) {
  const double a = 2 * std::numbers::pi * k / kIslands;
  const double cx = 600 * std::cos(a), cy = 600 * std::sin(a), r = 80;
  HatchLoop l;
  for (int i = 0; i < kIslandEdges; ++i) {
    const double t = 2 * std::numbers::pi * i / kIslandEdges;
    l.vertices.push_back({cx + r * std::cos(t), cy + r * std::sin(t), 0.0});
  }
  return l;
}

// Counts calls without storing them: the cost of producing a frame's paint calls.
class NullPainter final : public paint::Painter {
 public:
  std::size_t calls = 0;
  void line(paint::Vec2f, paint::Vec2f, paint::Stroke) override { ++calls; }
  void polyline(std::span<const paint::Vec2f>, bool, paint::Stroke) override { ++calls; }
  void path(std::span<const paint::Vec2f>, bool, paint::Rgba8, paint::Stroke) override { ++calls; }
  void circle(paint::Vec2f, float, paint::Rgba8, paint::Stroke) override { ++calls; }
  void rect(paint::RectF, paint::Rgba8, paint::Stroke) override { ++calls; }
  void fill_polygon(std::span<const paint::Vec2f>, paint::Rgba8) override { ++calls; }
  void triangles(std::span<const paint::MeshVertex>, std::span<const std::uint32_t>) override { ++calls; }
  void text(paint::Vec2f, paint::Anchor, std::string_view, const paint::FontSpec&, paint::Rgba8) override { ++calls; }
  paint::Vec2f measure_text(std::string_view, const paint::FontSpec&) override { return {}; }
  void image(paint::TextureId, const std::array<paint::Vec2f, 4>&, paint::RectF, paint::Rgba8) override { ++calls; }
  paint::RectF clip_rect() const override { return {{0, 0}, {1e6f, 1e6f}}; }
  void set_clip_rect(paint::RectF) override {}
};

}  // namespace

int main() {
  std::vector<HatchLoop> loops{outer_loop()};
  for (int k = 0; k < kIslands; ++k) loops.push_back(island(k));

  kit::Stopwatch rings_clock;
  const auto rings = boundary_rings(loops, {});
  std::vector<std::vector<Point2>> pts;
  for (const HatchRing& r : rings) pts.push_back(r.points);
  const auto regions = group_hatch_regions(pts, {}, 0);
  const double rings_ms = rings_clock.elapsed_ms();

  // ANSI31: 45 degrees, 0.125 apart, scaled so about a million segments come out.
  constexpr double kScale = 0.0436;
  const tarsk::HatchPatternLine ansi31{45, 0, 0, 0, 0.125, {}};
  const std::vector<PatternLine> lines{to_pattern_line(pattern_line_in_drawing(ansi31, kScale, 0))};

  std::vector<Segment2> segments;
  const auto clip_all = [&] {
    double best = 1e300;
    for (int run = 0; run < 3; ++run) {
      segments.clear();
      kit::Stopwatch clip_clock;
      for (const HatchRegion& region : regions) {
        std::vector<std::vector<Point2>> cut{pts[region.outer]};
        for (const std::size_t h : region.holes) cut.push_back(pts[h]);
        auto laid = layout_pattern_segments(cut, lines, {});
        segments.insert(segments.end(), laid.segments.begin(), laid.segments.end());
      }
      best = std::min(best, clip_clock.elapsed_ms());
    }
    return best;
  };
  double best_clip_one = 0.0;
  kit::par::with_thread_count(1, [&] { best_clip_one = clip_all(); });
  const double best_clip = clip_all();

  const paint::ScreenMap view = paint::ScreenMap::plan({0, 0}, 0.9, 1920, 1080);
  const auto to_screen = [&](Point2 p) { return view(p); };
  NullPainter null_painter;
  kit::Stopwatch null_clock;
  for (int f = 0; f < kFrames; ++f) paint_pattern_segments(null_painter, to_screen, segments, paint::Rgba8{255, 255, 255, 255});
  const double null_ms = null_clock.elapsed_ms() / kFrames;

  double record_ms = 0.0;
  for (int f = 0; f < kFrames; ++f) {
    paint::RecordingPainter rec;
    kit::Stopwatch rec_clock;
    paint_pattern_segments(rec, to_screen, segments, paint::Rgba8{255, 255, 255, 255});
    record_ms += rec_clock.elapsed_ms();
  }
  record_ms /= kFrames;

  std::fputs(fmt::format("boundary: {} edges, {} islands; regions: {}; rings and regions: {:.1f} ms\n", kOuterEdges, kIslands,
                         regions.size(), rings_ms)
                 .c_str(),
             stdout);
  std::fputs(fmt::format("ANSI31 at scale {}: {} segments\n", kScale, segments.size()).c_str(), stdout);
  std::fputs(fmt::format("clip: {:.1f} ms (best of 3; {:.1f} ms on one worker)\n", best_clip, best_clip_one).c_str(), stdout);
  std::fputs(fmt::format("paint frame: {:.1f} ms null painter, {:.1f} ms recording painter ({} calls per frame)\n", null_ms,
                         record_ms, null_painter.calls / kFrames)
                 .c_str(),
             stdout);
  return 0;
}
