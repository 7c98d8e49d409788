// Region booleans of two overlapping circles sampled as n-gons: milliseconds per operation for
// growing n (the work grows with the product of the two triangle counts).

#include <orvo/cad/region_boolean.hpp>

#include <kit/stopwatch.hpp>

#include <fmt/format.h>

#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

orvo::cad::RegionLoop circle(double cx, int n) {
  orvo::cad::RegionLoop l;
  for (int i = 0; i < n; ++i) {
    const double t = 2 * std::numbers::pi * i / n;
    l.push_back({cx + std::cos(t), std::sin(t)});
  }
  return l;
}

}  // namespace

int main() {
  using orvo::cad::BooleanOp;
  for (const int n : {32, 64, 128, 256}) {
    const auto a = circle(0, n), b = circle(1, n);
    for (const auto& [op, name] : {std::pair{BooleanOp::Union, "union"}, {BooleanOp::Subtract, "subtract"}, {BooleanOp::Intersect, "intersect"}}) {
      kit::Stopwatch clock;
      const auto shapes = orvo::cad::region_boolean(a, b, op);
      std::fputs(fmt::format("{:4}-gons {:9}: {:8.1f} ms, {} shape(s)\n", n, name, clock.elapsed_ms(), shapes.size()).c_str(), stdout);
    }
  }
  return 0;
}
