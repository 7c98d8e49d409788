// Render-cache and spatial-grid rebuild of a 1,000,000-entity drawing, and 10,000 picks in it,
// each sequential and on the work pool. Figures (wall clock): ms per rebuild, and per pick the
// time in the "per_pick" counter (seconds, shown with its unit suffix).

#include <orvo/cad/entities/text.hpp>
#include <orvo/core/document/document.hpp>

#include <kit/par.hpp>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <random>

namespace {

using orvo::cad::entities::Bounds2D;
using orvo::cad::entities::EntityId;
using orvo::cad::entities::Point2;
using orvo::core::document::BuildMode;
using orvo::core::document::Document;

constexpr std::size_t kEntities = 1'000'000;
constexpr std::size_t kPicks = 10'000;
constexpr double kExtent = 100'000.0;

// A plain segment kind standing in for lines.
class BenchSegment final : public orvo::cad::entities::EntityBase<BenchSegment> {
 public:
  Point2 a, b;
  BenchSegment(EntityId id, Point2 from, Point2 to) : a(from), b(to) { id_ = id; }
  Bounds2D bounds() const override {
    Bounds2D box = Bounds2D::empty();
    box.add(a);
    box.add(b);
    return box;
  }
  std::string_view type_name() const override { return "Line"; }
  void draw(orvo::core::paint::Painter&, const orvo::core::paint::ScreenMap&, orvo::core::paint::Rgba8, bool) const override {}
  bool hit_test(Point2 p, double tol) const override {
    const Point2 d = b - a;
    const double len2 = d.length_squared();
    const double t = len2 < 1e-20 ? 0.0 : std::clamp((p - a).dot(d) / len2, 0.0, 1.0);
    const Point2 c = a + d * t;
    return std::abs(c.x - p.x) <= tol && std::abs(c.y - p.y) <= tol;
  }
  std::vector<orvo::cad::entities::SnapPoint> snap_points() const override { return {}; }
  std::vector<orvo::cad::entities::SnapPoint> grip_points() const override { return {}; }
  bool move_grip(std::size_t, Point2) override { return false; }
  void translate(double, double) override {}
  void rotate(Point2, double) override {}
  void scale(Point2, double) override {}
  void mirror(Point2, Point2) override {}
  bool crosses_window(Point2, Point2) const override { return false; }
  bool inside_window(Point2, Point2) const override { return false; }
};

Document& drawing() {
  static Document doc = [] {
    Document d("bench");
    std::mt19937_64 rng(1234);
    std::uniform_real_distribution<double> pos(0, kExtent), len(1, 60);
    for (std::size_t i = 0; i < kEntities; ++i) {
      const Point2 a{pos(rng), pos(rng)};
      const EntityId id{i + 1};
      if (i % 100 == 0) {
        d.insert_loaded(std::make_unique<orvo::cad::entities::Text>(id, "Label", a, 2.5));
      } else {
        d.insert_loaded(std::make_unique<BenchSegment>(id, a, a + Point2{len(rng), len(rng)}));
      }
    }
    d.update_render_cache(BuildMode::Parallel);
    return d;
  }();
  return doc;
}

std::vector<Point2> pick_points() {
  std::mt19937_64 rng(99);
  std::uniform_real_distribution<double> pos(0, kExtent);
  std::vector<Point2> pts(kPicks);
  for (Point2& p : pts) p = {pos(rng), pos(rng)};
  return pts;
}

void rebuild(benchmark::State& state, BuildMode mode) {
  Document& doc = drawing();
  for (auto _ : state) {
    doc.update_render_cache(mode);
    benchmark::DoNotOptimize(doc.render_cache().data());
  }
  state.counters["records"] = static_cast<double>(doc.render_cache().size());
  state.counters["cells"] = static_cast<double>(doc.spatial_grid()->columns * doc.spatial_grid()->rows);
}

void BM_RebuildSequential(benchmark::State& state) { rebuild(state, BuildMode::Sequential); }
void BM_RebuildParallel(benchmark::State& state) { rebuild(state, BuildMode::Parallel); }

void picks(benchmark::State& state, bool parallel) {
  const Document& doc = drawing();
  const std::vector<Point2> pts = pick_points();
  std::atomic<std::size_t> hits{0};
  for (auto _ : state) {
    if (parallel) {
      kit::par::for_each_index(pts.size(), [&](std::size_t i) {
        hits.fetch_add(doc.pick_entities(pts[i], 2.0, false).size(), std::memory_order_relaxed);
      });
    } else {
      for (const Point2& p : pts) hits.fetch_add(doc.pick_entities(p, 2.0, false).size(), std::memory_order_relaxed);
    }
  }
  state.counters["per_pick"] =
      benchmark::Counter(static_cast<double>(kPicks), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["hits_per_pick"] =
      static_cast<double>(hits.load()) / static_cast<double>(kPicks * static_cast<std::size_t>(state.iterations()));
}

void BM_PickSequential(benchmark::State& state) { picks(state, false); }
void BM_PickParallel(benchmark::State& state) { picks(state, true); }

BENCHMARK(BM_RebuildSequential)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_RebuildParallel)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_PickSequential)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_PickParallel)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace
