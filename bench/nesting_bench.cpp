// The nesting step on generated levels of realistic shape (an outer polygon with a wavy outline,
// islands, holes in the islands, small islands in the holes): the pruned step on all three
// sizes, and the plain double loop that it must beat on the same levels. The plain loop on the
// huge level takes tens of seconds, so it runs a single iteration.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <numeric>
#include <random>
#include <vector>

#include "examples/synthetic_level.h"
#include "exchange_sort.h"
#include "level/nesting.h"

namespace velmora {
namespace {

using samples::SyntheticSize;

const LevelModel& Model(SyntheticSize size) {
  static std::map<SyntheticSize, LevelModel> models;
  auto found = models.find(size);
  if (found == models.end()) found = models.emplace(size, samples::SyntheticModel(size)).first;
  return found->second;
}

void Describe(benchmark::State& state, const LevelModel& model) {
  std::int64_t vertices = 0;
  for (std::int32_t i = 0; i <= model.PolygonHigh; ++i)
    vertices += model.Polygons[i].VertexHigh + 1;
  state.counters["polygons"] = model.PolygonHigh + 1;
  state.counters["vertices"] = static_cast<double>(vertices);
}

// Each iteration starts from the level as read, in file order with every count 0.
void RunNesting(benchmark::State& state, SyntheticSize size, void (*step)(LevelModel&)) {
  const LevelModel& source = Model(size);
  for (auto _ : state) {
    state.PauseTiming();
    LevelModel model = source;
    state.ResumeTiming();
    step(model);
    benchmark::DoNotOptimize(model.Polygons.data());
    state.PauseTiming();
    model = LevelModel();  // the release of the copy is not part of the step
    state.ResumeTiming();
  }
  Describe(state, source);
}

void BM_Nesting(benchmark::State& state, SyntheticSize size) {
  RunNesting(state, size, ComputeNesting);
}
void BM_NestingNaive(benchmark::State& state, SyntheticSize size) {
  RunNesting(state, size, ComputeNestingNaive);
}

BENCHMARK_CAPTURE(BM_Nesting, typical, SyntheticSize::Typical)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Nesting, big, SyntheticSize::Big)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Nesting, huge, SyntheticSize::Huge)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_NestingNaive, typical, SyntheticSize::Typical)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_NestingNaive, big, SyntheticSize::Big)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_NestingNaive, huge, SyntheticSize::Huge)
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

// The ordering alone where it has the most exchanges to make: many polygons of one depth
// before a chain of ever deeper ones, so that every pass rotates a long chain. The plain sort
// makes the same exchanges after n^2 / 2 comparisons.
std::vector<polygon> ChainCounts(std::int32_t n) {
  std::vector<polygon> p(static_cast<std::size_t>(n));
  const std::int32_t half = n / 2;
  for (std::int32_t k = 0; k < n; ++k) p[k].Nesting = k < half ? half : k - half;
  return p;
}

void BM_ExchangeSortChains(benchmark::State& state,
                           void (*sort)(std::vector<polygon>&, std::int32_t)) {
  const std::int32_t n = static_cast<std::int32_t>(state.range(0));
  const std::vector<polygon> source = ChainCounts(n);
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<polygon> p = source;
    state.ResumeTiming();
    sort(p, n - 1);
    benchmark::DoNotOptimize(p.data());
  }
}
// The fast sort with no deadline, in the plain sort's shape.
void ExchangeSortByNestingUnlimited(std::vector<polygon>& polygons, std::int32_t high) {
  ExchangeSortByNesting(polygons, high);
}

BENCHMARK_CAPTURE(BM_ExchangeSortChains, fast, ExchangeSortByNestingUnlimited)
    ->Arg(2'000)
    ->Arg(20'000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ExchangeSortChains, naive, ExchangeSortByNestingNaive)
    ->Arg(2'000)
    ->Arg(20'000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora

BENCHMARK_MAIN();
