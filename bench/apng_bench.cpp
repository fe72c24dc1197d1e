// The animated PNG against the static PNG of the same map: the typical synthetic level at 4.8
// drawn once, then 1,800 frames (a minute at 30 a second) of a 5 x 5 bike moving over it and
// its 2-pixel path growing behind it, each frame drawn into a copy of the map. The encode goes
// to a sink that only counts the bytes. The frames are encoded with the changed rectangle told
// (as the ride's drawing knows it) and without, each frame then compared whole. The counters
// give the time and bytes a frame beyond the static PNG's, against the goals of 0.05 ms and 256
// bytes a frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "examples/synthetic_level.h"
#include "formats/apng_encoder.h"
#include "formats/png_encoder.h"
#include "level/nesting.h"
#include "render/map_renderer.h"

namespace velmora {
namespace {

constexpr int kFrames = 1800;
const Color kRider = MakeColor(0xFF, 0x30, 0x30);
const Color kPath = MakeColor(0xFF, 0xD0, 0x00);

const Bitmap& Map() {
  static const Bitmap map = [] {
    LevelModel m = samples::SyntheticModel(samples::SyntheticSize::Typical);
    ComputeNesting(m);
    MapStyle style;
    style.Scale = 4.8;
    style.ArrowApples = true;
    return RenderMap(m, style);
  }();
  return map;
}

class CountingSink final : public ByteSink {
 public:
  void Write(const void*, std::size_t size) override { bytes += size; }
  std::size_t bytes = 0;
};

Bitmap Copy(const Bitmap& b) {
  Bitmap c = Bitmap::CreateUninitialised(b.Width(), b.Height());
  std::memcpy(c.Row(b.Height() - 1), b.Data(), b.DataSize());
  return c;
}

// Paints the w x h rectangle at (x, y), clipped, and returns it clipped.
FrameRect Paint(Bitmap& b, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                Color c) {
  const std::int32_t x0 = std::clamp(x, 0, b.Width()), x1 = std::clamp(x + w, 0, b.Width());
  const std::int32_t y0 = std::clamp(y, 0, b.Height()), y1 = std::clamp(y + h, 0, b.Height());
  for (std::int32_t yy = y0; yy < y1; ++yy)
    for (std::int32_t xx = x0; xx < x1; ++xx) b.SetPixel(xx, yy, c);
  return FrameRect{x0, y0, x1 - x0, y1 - y0};
}

void CopyRect(const Bitmap& from, Bitmap& to, const FrameRect& r) {
  for (std::int32_t y = r.Y; y < r.Y + r.Height; ++y)
    std::memcpy(to.Row(y) + 3 * r.X, from.Row(y) + 3 * r.X, 3 * static_cast<std::size_t>(r.Width));
}

FrameRect Union(const FrameRect& a, const FrameRect& b) {
  if (a.Width == 0) return b;
  if (b.Width == 0) return a;
  const std::int32_t x0 = std::min(a.X, b.X), y0 = std::min(a.Y, b.Y);
  const std::int32_t x1 = std::max(a.X + a.Width, b.X + b.Width);
  const std::int32_t y1 = std::max(a.Y + a.Height, b.Y + b.Height);
  return FrameRect{x0, y0, x1 - x0, y1 - y0};
}

// The bike's place at frame k: a loop round the map's middle, a pixel or so a frame.
void BikeAt(const Bitmap& map, int k, std::int32_t& x, std::int32_t& y) {
  const double t = 2 * 3.14159265358979 * k / kFrames;
  x = static_cast<std::int32_t>(map.Width() / 2 + map.Width() / 3 * std::cos(t));
  y = static_cast<std::int32_t>(map.Height() / 2 + map.Height() / 3 * std::sin(2 * t));
}

void StaticPngBench(benchmark::State& state) {
  const Bitmap& map = Map();
  PngEncoder encoder;
  std::vector<std::uint8_t> png;
  for (auto _ : state) {
    encoder.Encode(map, png);
    benchmark::DoNotOptimize(png.data());
  }
  state.counters["Mpx"] = static_cast<double>(map.Width()) * map.Height() / 1e6;
  state.counters["png_B"] = static_cast<double>(png.size());
}

// tell: the changed rectangle is told with each frame.
void ApngBench(benchmark::State& state, bool tell) {
  const Bitmap& map = Map();
  std::vector<std::uint8_t> png;
  PngEncoder().Encode(map, png);
  std::size_t bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Bitmap path = Copy(map), frame = Copy(map);
    state.ResumeTiming();
    CountingSink sink;
    ApngOptions options;
    options.Frames = kFrames;
    options.Colors = {kRider, kPath};
    ApngEncoder encoder(sink, options);
    FrameRect bike{};
    for (int k = 0; k < kFrames; ++k) {
      std::int32_t x = 0, y = 0;
      BikeAt(map, k, x, y);
      CopyRect(path, frame, bike);  // the old bike off
      const FrameRect step = Paint(path, x - 1, y - 1, 2, 2, kPath);
      CopyRect(path, frame, step);
      const FrameRect old = bike;
      bike = Paint(frame, x - 2, y - 2, 5, 5, kRider);
      if (tell)
        encoder.Add(frame, Union(Union(old, step), bike));
      else
        encoder.Add(frame);
    }
    bytes = sink.bytes;
  }
  // Seconds a frame, shown with its prefix (u: microseconds).
  state.counters["time_per_frame"] = benchmark::Counter(
      kFrames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["apng_B"] = static_cast<double>(bytes);
  state.counters["B_per_frame_over_png"] =
      (static_cast<double>(bytes) - static_cast<double>(png.size())) / kFrames;
}

void Timed(benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond)->UseRealTime(); }

BENCHMARK(StaticPngBench)->Apply(Timed);
BENCHMARK_CAPTURE(ApngBench, typical_1800_told, true)->Apply(Timed);
BENCHMARK_CAPTURE(ApngBench, typical_1800_whole_frames, false)->Apply(Timed);

}  // namespace
}  // namespace velmora

BENCHMARK_MAIN();
