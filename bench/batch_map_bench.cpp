// What a batch worker does for each typical level's PNG, in memory and without the file system:
// draw the map of the typical synthetic level at 4.8 and encode it on the worker's own thread,
// either from a bitmap of the whole map (3.2 MB, as before) or recorded and painted band by band
// as the encoder reads it (what velmora-render does for such a map). Each runs on 1, 2, 4, 8 and
// every core at once, each thread with its own bitmap, bands and encoder; items/s over the
// threads against N x the one-thread rate is how far the work itself scales, apart from the disk
// and the processes. Run it with --benchmark_repetitions=5 on a quiet machine.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <thread>

#include "examples/synthetic_level.h"
#include "formats/png_encoder.h"
#include "level/nesting.h"
#include "render/map_bands.h"
#include "render/map_renderer.h"

namespace velmora {
namespace {

const LevelModel& Typical() {
  static const LevelModel level = [] {
    LevelModel m = samples::SyntheticModel(samples::SyntheticSize::Typical);
    ComputeNesting(m);
    return m;
  }();
  return level;
}

// Counts the bytes and keeps none, as a file would take them.
class CountingSink final : public ByteSink {
 public:
  void Write(const void*, std::size_t size) override { bytes += size; }
  std::size_t bytes = 0;
};

void Finish(benchmark::State& state, std::size_t png_bytes) {
  state.SetItemsProcessed(state.iterations());
  state.counters["png_KiB"] =
      benchmark::Counter(static_cast<double>(png_bytes) / 1024.0, benchmark::Counter::kAvgThreads);
}

void FromBitmapBench(benchmark::State& state) {
  const LevelModel& level = Typical();
  const MapStyle style;
  Bitmap map;
  PngEncoder encoder(1);
  CountingSink sink;
  for (auto _ : state) {
    sink.bytes = 0;
    RenderMapInto(level, style, map, 1);
    encoder.Encode(map, sink);
  }
  Finish(state, sink.bytes);
}

void FromBandsBench(benchmark::State& state) {
  const LevelModel& level = Typical();
  const MapStyle style;
  MapBands bands;
  PngEncoder encoder(1);
  CountingSink sink;
  for (auto _ : state) {
    sink.bytes = 0;
    bands.Record(level, style);
    encoder.Encode(bands, sink);
  }
  Finish(state, sink.bytes);
}

void OnThreads(benchmark::internal::Benchmark* b) {
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  for (const unsigned n : {1u, 2u, 4u, 8u})
    if (n < cores) b->Threads(static_cast<int>(n));
  b->Threads(static_cast<int>(cores));
  b->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(FromBitmapBench)->Apply(OnThreads);
BENCHMARK(FromBandsBench)->Apply(OnThreads);

}  // namespace
}  // namespace velmora

BENCHMARK_MAIN();
