// The solid features on sizeable inputs: extrude of a 1,000-vertex profile, a faceted revolve
// of a 32-vertex ring in 256 steps, and a sweep of a 16-vertex profile along a 100-segment
// helix. Each run builds into a fresh model and reports milliseconds per build.
#include <benchmark/benchmark.h>

#include <dunmo/feature/extrude.hpp>
#include <dunmo/feature/revolve.hpp>
#include <dunmo/feature/sweep.hpp>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

namespace {

using hovik::geom::Point3;
using hovik::topo::Model;

constexpr double kPi = std::numbers::pi;

std::vector<kit::Vec2> circle(int n, double radius, kit::Vec2 centre) {
  std::vector<kit::Vec2> pts;
  pts.reserve(n);
  for (int i = 0; i < n; ++i) {
    const double a = 2 * kPi * i / n;
    pts.push_back({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
  }
  return pts;
}

template <class Build>
void run(benchmark::State& state, Build&& build) {
  std::size_t faces = 0;
  for (auto _ : state) {
    Model m;
    if (!build(m)) std::abort();  // a failing build measures nothing
    faces = m.faces.count();
    benchmark::DoNotOptimize(m.faces.count());
  }
  state.counters["faces"] = static_cast<double>(faces);
}

void BM_Extrude1000(benchmark::State& state) {
  const auto profile = circle(1000, 10, {0, 0});
  run(state, [&](Model& m) { return dunmo::feature::extrude(m, profile, {0, 0, 1}, 5).has_value(); });
}
BENCHMARK(BM_Extrude1000)->Unit(benchmark::kMillisecond);

void BM_Revolve256(benchmark::State& state) {
  const auto profile = circle(32, 2, {10, 0});
  run(state, [&](Model& m) {
    return dunmo::feature::revolve(m, profile, {0, 0, 0}, {0, 0, 1}, 2 * kPi, 256).has_value();
  });
}
BENCHMARK(BM_Revolve256)->Unit(benchmark::kMillisecond);

void BM_Sweep100(benchmark::State& state) {
  const auto profile = circle(16, 0.5, {0, 0});
  std::vector<Point3> path;
  for (int k = 0; k <= 100; ++k) {
    const double t = 2 * kPi * k / 50.0;
    path.push_back({20 * std::cos(t), 20 * std::sin(t), 0.2 * k});
  }
  run(state, [&](Model& m) { return dunmo::feature::sweep(m, profile, path).has_value(); });
}
BENCHMARK(BM_Sweep100)->Unit(benchmark::kMillisecond);

}  // namespace
