// The 64-bit-significand arithmetic per operation: the x87 long double (where there is one)
// against the software type, on the core's two hot formulas: an edge's crossing with a
// horizontal line compared with a point, and a coordinate's product rounded to an integer.
#include <benchmark/benchmark.h>

#include <cfloat>
#include <cstdint>
#include <random>
#include <vector>

#include "platform/extended.h"
#include "platform/soft_extended.h"

namespace velmora {
namespace {

struct Edge {
  double px, py, kx, ky, y, x;
};

const std::vector<Edge>& Edges() {
  static const std::vector<Edge> edges = [] {
    std::mt19937_64 rng(1);
    std::uniform_real_distribution<double> coordinate(-500, 500);
    std::vector<Edge> out(4096);
    for (Edge& e : out) {
      e = {coordinate(rng), coordinate(rng), coordinate(rng), coordinate(rng), 0, coordinate(rng)};
      e.y = (e.py + e.ky) / 2;
    }
    return out;
  }();
  return edges;
}

template <typename Real>
bool Crosses(const Edge& e) {
  const Real xc = (static_cast<Real>(e.px) - e.kx) * (static_cast<Real>(e.y) - e.ky) /
                      (static_cast<Real>(e.py) - e.ky) +
                  e.kx;
  return xc > e.x;
}

template <typename Real>
void BM_Crossing(benchmark::State& state) {
  const std::vector<Edge>& edges = Edges();
  for (auto _ : state) {
    int inside = 0;
    for (const Edge& e : edges) inside += Crosses<Real>(e) ? 1 : 0;
    benchmark::DoNotOptimize(inside);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(edges.size()));
}

template <typename Real>
void BM_RoundedProduct(benchmark::State& state) {
  const std::vector<Edge>& edges = Edges();
  for (auto _ : state) {
    std::int64_t sum = 0;
    for (const Edge& e : edges) sum += *NearestInt64(static_cast<Real>(e.px) * 4.8);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(edges.size()));
}

#if LDBL_MANT_DIG == 64
BENCHMARK(BM_Crossing<long double>);
BENCHMARK(BM_RoundedProduct<long double>);
#endif
BENCHMARK(BM_Crossing<SoftExtended>);
BENCHMARK(BM_RoundedProduct<SoftExtended>);

}  // namespace
}  // namespace velmora

BENCHMARK_MAIN();
