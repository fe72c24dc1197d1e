// The map file write against writing the same number of bytes to a file in one go, for the map
// of the big synthetic level at the default scale and at the limit. Both create a new file in
// a folder under the system's temporary folder; the file of the previous iteration is removed
// outside the timing, so that neither pays for freeing the last one.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "examples/synthetic_level.h"
#include "formats/map_writer.h"
#include "level/nesting.h"
#include "render/map_renderer.h"
#include "render/raster_canvas.h"
#include "scratch_folder.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

const fs::path& Folder() { return bench::ScratchFolder("velmora-bmp-bench"); }

// The drawn map of the big level at the scale.
const Bitmap& Map(double scale) {
  static LevelModel model = [] {
    LevelModel m = samples::SyntheticModel(samples::SyntheticSize::Big);
    ComputeNesting(m);
    return m;
  }();
  static Bitmap at_4_8, at_24;
  Bitmap& b = scale < 10 ? at_4_8 : at_24;
  if (b.Empty()) {
    MapStyle style;
    style.Scale = scale;
    b = Bitmap::CreateUninitialised(MapWidth(model, scale), MapHeight(model, scale));
    RasterCanvas canvas(b);
    DrawMap(model, style, canvas);
    b.ClearPadding();
  }
  return b;
}

void SaveMapFileBench(benchmark::State& state, double scale) {
  const Bitmap& b = Map(scale);
  const fs::path target = Folder() / "map.bmp";
  for (auto _ : state) {
    state.PauseTiming();
    std::error_code ignored;
    fs::remove(target, ignored);
    state.ResumeTiming();
    SaveMapFile(b, target, MapFormat::Bmp);
  }
  std::error_code ignored;
  fs::remove(target, ignored);  // no gigabyte left behind for the other benchmark's writes
  state.SetBytesProcessed(state.iterations() * (54 + static_cast<std::int64_t>(b.DataSize())));
}

// The floor: the file's bytes written with one unbuffered fwrite to a new file.
void PlainWriteBench(benchmark::State& state, double scale) {
  const Bitmap& b = Map(scale);
  const fs::path target = Folder() / "plain.bin";
  const std::size_t bytes = 54 + b.DataSize();
  std::string data(bytes, '\0');
  for (auto _ : state) {
    state.PauseTiming();
    std::error_code ignored;
    fs::remove(target, ignored);
    state.ResumeTiming();
    std::FILE* f = std::fopen(target.string().c_str(), "wb");
    if (f == nullptr) {
      state.SkipWithError("cannot create the file");
      break;
    }
    std::setvbuf(f, nullptr, _IONBF, 0);
    const std::size_t written = std::fwrite(data.data(), 1, bytes, f);
    std::fclose(f);
    if (written != bytes) {
      state.SkipWithError("short write");
      break;
    }
  }
  std::error_code ignored;
  fs::remove(target, ignored);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
}

BENCHMARK_CAPTURE(SaveMapFileBench, big_4_8, 4.8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(PlainWriteBench, big_4_8, 4.8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(SaveMapFileBench, big_24, 24.0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(PlainWriteBench, big_24, 24.0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace velmora

BENCHMARK_MAIN();
