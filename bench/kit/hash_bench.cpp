#include <benchmark/benchmark.h>

#include <kit/hash.hpp>

#include <cstdint>
#include <vector>

namespace {

std::vector<std::uint8_t> bytes_of(std::size_t n) {
  std::vector<std::uint8_t> v(n);
  for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<std::uint8_t>(i * 131u + 7u);
  return v;
}

void BM_SipHash13(benchmark::State& state) {
  auto data = bytes_of(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(kit::siphash13(data));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_SipHash13)->Arg(16)->Arg(1024)->Arg(1 << 20);

void BM_Fnv1a64(benchmark::State& state) {
  auto data = bytes_of(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(kit::fnv1a64(data));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_Fnv1a64)->Arg(16)->Arg(1024)->Arg(1 << 20);

}  // namespace
