// A drilled plate: 100 successive subtractions of small cylinders from one box, then the mesh of
// the result. Reports milliseconds per boolean and per tessellation.
#include <benchmark/benchmark.h>

#include <hovik/boolean/boolean.hpp>
#include <hovik/tess/surface_eval.hpp>
#include <hovik/topo/sample.hpp>

#include <chrono>
#include <cstdlib>

namespace {

using hovik::topo::BodyHandle;
using hovik::topo::Model;


// The plate 20 x 20 x 1 with an n x n grid of through-holes of radius 0.3 (n <= 10).
BodyHandle drilled_plate(Model& m, int n) {
  BodyHandle plate = *hovik::topo::make_box(m, 20, 20, 1, {0, 0, 0});
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      const double x = -8.1 + 1.8 * i, y = -8.1 + 1.8 * j;
      const BodyHandle drill = *hovik::topo::make_cylinder(m, 0.3, 2, {x, y, -1});
      auto r = hovik::boolean::boolean(m, plate, drill, hovik::boolean::BooleanOp::Subtract);
      if (!r) std::abort();  // a benchmark of a failing boolean measures nothing
      plate = *r;
    }
  }
  return plate;
}

void BM_DrilledPlateSubtract(benchmark::State& state) {
  for (auto _ : state) {
    Model m;
    const auto t0 = std::chrono::steady_clock::now();
    const int n = static_cast<int>(state.range(0));
    benchmark::DoNotOptimize(drilled_plate(m, n));
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    state.counters["ms_per_boolean"] = ms / (n * n);
  }
}
BENCHMARK(BM_DrilledPlateSubtract)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_DrilledPlateTessellate(benchmark::State& state) {
  Model m;
  const BodyHandle plate = drilled_plate(m, static_cast<int>(state.range(0)));
  hovik::tess::TessOptions opts;
  opts.chord_tolerance = 0.002;
  std::size_t triangles = 0;
  for (auto _ : state) {
    const hovik::tess::TessMesh mesh = hovik::tess::tessellate_body(m, plate, opts);
    triangles = mesh.triangle_indices.size() / 3;
    benchmark::DoNotOptimize(mesh.positions.data());
  }
  state.counters["triangles"] = static_cast<double>(triangles);
}
BENCHMARK(BM_DrilledPlateTessellate)->Arg(10)->Unit(benchmark::kMillisecond);

}  // namespace
