// The map drawing on generated levels of realistic shape (an outer sky polygon with a wavy
// outline, islands with holes, objects of every kind), against one memset of a freshly
// allocated buffer of the map's bytes. Both sides start from fresh memory each iteration, so
// both pay for first touching its pages.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

#include "examples/synthetic_level.h"
#include "level/nesting.h"
#include "render/map_renderer.h"
#include "render/raster_canvas.h"

namespace velmora {
namespace {

using samples::SyntheticSize;

const LevelModel& Model(SyntheticSize size) {
  static std::map<SyntheticSize, LevelModel> models;
  auto found = models.find(size);
  if (found == models.end()) {
    LevelModel m = samples::SyntheticModel(size);
    ComputeNesting(m);
    found = models.emplace(size, std::move(m)).first;
  }
  return found->second;
}

MapStyle Style(double scale) {
  MapStyle s;
  s.Scale = scale;
  s.ArrowApples = true;
  return s;
}

void Describe(benchmark::State& state, const LevelModel& m, double scale) {
  const std::int64_t bytes = Bitmap::ImageBytesFor(MapWidth(m, scale), MapHeight(m, scale));
  state.counters["width"] = MapWidth(m, scale);
  state.counters["height"] = MapHeight(m, scale);
  state.counters["MiB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
  state.SetBytesProcessed(state.iterations() * bytes);
}

// The drawing itself: a fresh bitmap, the whole map drawn on it, the bitmap released.
void DrawMapWith(benchmark::State& state, SyntheticSize size, double scale, RasterCanvas::Mode mode,
                 unsigned threads = 0) {
  const LevelModel& m = Model(size);
  const MapStyle style = Style(scale);
  const std::int32_t w = MapWidth(m, scale);
  const std::int32_t h = MapHeight(m, scale);
  for (auto _ : state) {
    Bitmap b = Bitmap::CreateUninitialised(w, h);
    RasterCanvas canvas(b, mode, threads);
    DrawMap(m, style, canvas);
    benchmark::DoNotOptimize(b.Data());
    benchmark::ClobberMemory();
  }
  Describe(state, m, scale);
}

void DrawMapBench(benchmark::State& state, SyntheticSize size, double scale) {
  DrawMapWith(state, size, scale, RasterCanvas::Mode::Deferred);
}

// The same on the calling thread alone (what a renderer drawing many levels at once gets).
void DrawMapOneThreadBench(benchmark::State& state, SyntheticSize size, double scale) {
  DrawMapWith(state, size, scale, RasterCanvas::Mode::Deferred, 1);
}

// The same with every operation painted as it comes, for comparison.
void DrawMapImmediateBench(benchmark::State& state, SyntheticSize size, double scale) {
  DrawMapWith(state, size, scale, RasterCanvas::Mode::Immediate);
}

// The floor: allocate the map's bytes, memset them once, release them.
void MemsetBench(benchmark::State& state, SyntheticSize size, double scale) {
  const LevelModel& m = Model(size);
  const auto bytes =
      static_cast<std::size_t>(Bitmap::ImageBytesFor(MapWidth(m, scale), MapHeight(m, scale)));
  for (auto _ : state) {
    auto* p = static_cast<unsigned char*>(std::malloc(bytes));
    if (p == nullptr) {
      state.SkipWithError("out of memory");
      break;
    }
    std::memset(p, 0x5A, bytes);
    benchmark::DoNotOptimize(p);
    benchmark::ClobberMemory();
    std::free(p);
  }
  Describe(state, m, scale);
}

BENCHMARK_CAPTURE(DrawMapBench, big_4_8, SyntheticSize::Big, 4.8)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MemsetBench, big_4_8, SyntheticSize::Big, 4.8)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DrawMapOneThreadBench, big_4_8, SyntheticSize::Big, 4.8)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DrawMapImmediateBench, big_4_8, SyntheticSize::Big, 4.8)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DrawMapBench, big_24, SyntheticSize::Big, 24.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MemsetBench, big_24, SyntheticSize::Big, 24.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DrawMapOneThreadBench, big_24, SyntheticSize::Big, 24.0)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DrawMapBench, huge_4_8, SyntheticSize::Huge, 4.8)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MemsetBench, huge_4_8, SyntheticSize::Huge, 4.8)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DrawMapOneThreadBench, huge_4_8, SyntheticSize::Huge, 4.8)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora

BENCHMARK_MAIN();
