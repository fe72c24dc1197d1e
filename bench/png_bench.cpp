// The PNG map file against a raw write of the same bitmap's bytes, for the maps of the big and
// huge synthetic levels at 4.8: the encode alone (into memory), and the encode with the file's
// write, on one thread and on the threads a large map gets by default. The raw write is one
// unbuffered fwrite of the bitmap's pixel bytes to a new file. Every write creates a new file
// in a folder under the system's temporary folder; the file of the previous iteration is
// removed outside the timing, so that none pays for freeing the last one. The counters give
// the file sizes against the bitmap file's.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "examples/synthetic_level.h"
#include "formats/png_encoder.h"
#include "level/nesting.h"
#include "render/map_renderer.h"
#include "scratch_folder.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using samples::SyntheticSize;

const fs::path& Folder() { return bench::ScratchFolder("velmora-png-bench"); }

// The drawn map of the level at 4.8, drawn once.
const Bitmap& Map(SyntheticSize size) {
  static std::map<SyntheticSize, Bitmap> maps;
  auto found = maps.find(size);
  if (found == maps.end()) {
    LevelModel m = samples::SyntheticModel(size);
    ComputeNesting(m);
    MapStyle style;
    style.Scale = 4.8;
    style.ArrowApples = true;
    found = maps.emplace(size, RenderMap(m, style)).first;
  }
  return found->second;
}

std::int64_t BitmapFileBytes(const Bitmap& b) {
  return 54 + static_cast<std::int64_t>(b.DataSize());
}

// Writes the bytes to a new unbuffered file; false when that fails.
bool WriteNewFile(const fs::path& target, const std::uint8_t* data, std::size_t bytes) {
  std::FILE* f = std::fopen(target.string().c_str(), "wb");
  if (f == nullptr) return false;
  std::setvbuf(f, nullptr, _IONBF, 0);
  const std::size_t written = std::fwrite(data, 1, bytes, f);
  return std::fclose(f) == 0 && written == bytes;
}

void RemoveQuietly(const fs::path& p) {
  std::error_code ignored;
  fs::remove(p, ignored);
}

void Describe(benchmark::State& state, const Bitmap& b, std::size_t png_bytes) {
  state.counters["Mpx"] = static_cast<double>(b.Width()) * b.Height() / 1e6;
  state.counters["bmp_MiB"] = static_cast<double>(BitmapFileBytes(b)) / (1024.0 * 1024.0);
  if (png_bytes != 0) {
    state.counters["png_KiB"] = static_cast<double>(png_bytes) / 1024.0;
    state.counters["png/bmp_%"] =
        100.0 * static_cast<double>(png_bytes) / static_cast<double>(BitmapFileBytes(b));
  }
  state.counters["cores"] = std::thread::hardware_concurrency();
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(b.DataSize()));
}

// The encode into memory; the encoder and the vector are kept, as a batch worker keeps them.
void PngEncodeBench(benchmark::State& state, SyntheticSize size, unsigned threads) {
  const Bitmap& b = Map(size);
  PngEncoder encoder(threads);
  std::vector<std::uint8_t> png;
  for (auto _ : state) {
    encoder.Encode(b, png);
    benchmark::DoNotOptimize(png.data());
  }
  Describe(state, b, png.size());
}

// The encode and the write of the file, as a save does it.
void PngWriteBench(benchmark::State& state, SyntheticSize size, unsigned threads) {
  const Bitmap& b = Map(size);
  const fs::path target = Folder() / "map.png";
  PngEncoder encoder(threads);
  std::vector<std::uint8_t> png;
  for (auto _ : state) {
    state.PauseTiming();
    RemoveQuietly(target);
    state.ResumeTiming();
    encoder.Encode(b, png);
    if (!WriteNewFile(target, png.data(), png.size())) {
      state.SkipWithError("cannot write the file");
      break;
    }
  }
  RemoveQuietly(target);
  Describe(state, b, png.size());
}

// The floor: the bitmap file's bytes written in one go to a new file.
void RawWriteBench(benchmark::State& state, SyntheticSize size) {
  const Bitmap& b = Map(size);
  const fs::path target = Folder() / "raw.bin";
  for (auto _ : state) {
    state.PauseTiming();
    RemoveQuietly(target);
    state.ResumeTiming();
    if (!WriteNewFile(target, b.Data(), b.DataSize())) {
      state.SkipWithError("cannot write the file");
      break;
    }
  }
  RemoveQuietly(target);  // no gigabyte left behind for the other benchmarks' writes
  Describe(state, b, 0);
}

// Every benchmark here: milliseconds of wall time, as a save takes it.
void Timed(benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond)->UseRealTime(); }

BENCHMARK_CAPTURE(RawWriteBench, big_4_8, SyntheticSize::Big)->Apply(Timed);
BENCHMARK_CAPTURE(PngWriteBench, big_4_8_1_thread, SyntheticSize::Big, 1u)->Apply(Timed);
BENCHMARK_CAPTURE(PngWriteBench, big_4_8_threads, SyntheticSize::Big, 0u)->Apply(Timed);
BENCHMARK_CAPTURE(PngEncodeBench, big_4_8_1_thread, SyntheticSize::Big, 1u)->Apply(Timed);
BENCHMARK_CAPTURE(PngEncodeBench, big_4_8_threads, SyntheticSize::Big, 0u)->Apply(Timed);
BENCHMARK_CAPTURE(RawWriteBench, huge_4_8, SyntheticSize::Huge)->Apply(Timed);
BENCHMARK_CAPTURE(PngWriteBench, huge_4_8_1_thread, SyntheticSize::Huge, 1u)->Apply(Timed);
BENCHMARK_CAPTURE(PngWriteBench, huge_4_8_threads, SyntheticSize::Huge, 0u)->Apply(Timed);
BENCHMARK_CAPTURE(PngEncodeBench, huge_4_8_1_thread, SyntheticSize::Huge, 1u)->Apply(Timed);
BENCHMARK_CAPTURE(PngEncodeBench, huge_4_8_threads, SyntheticSize::Huge, 0u)->Apply(Timed);

}  // namespace
}  // namespace velmora

BENCHMARK_MAIN();
