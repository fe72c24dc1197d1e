// velmora-draw-time: the time of drawing one level's map on one thread, for holding builds for
// different machines (native, wasm under Node) against each other in one run.
//   velmora-draw-time LEVEL SCALE [ROUNDS]
// Reads the level once, then draws it ROUNDS times (default 5) into a fresh bitmap each, as a
// single run of velmora-render does, and prints the first drawing (what that run pays: the
// first touch of the bitmap's memory included), the fastest and the median one, and a hash of
// the pixels, which equal builds share.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <vector>

#include "level/open_level.h"
#include "platform/errors.h"
#include "platform/file_source.h"
#include "render/map_renderer.h"

namespace {

// FNV-1a over the map's bytes.
std::uint64_t PixelHash(const velmora::Bitmap& map) {
  std::uint64_t h = 14695981039346656037ull;
  for (std::size_t i = 0; i < map.DataSize(); ++i) h = (h ^ map.Data()[i]) * 1099511628211ull;
  return h;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace velmora;
  if (argc != 3 && argc != 4) {
    std::cerr << "usage: velmora-draw-time LEVEL SCALE [ROUNDS]\n";
    return 2;
  }
  try {
    LevelModel model;
    const LevelOpened opened = OpenLevel(SharedFiles(), argv[1], model, nullptr, 1);
    if (opened.Refused) throw *opened.Refused;
    MapStyle style;
    style.Scale = std::strtod(argv[2], nullptr);
    const int rounds = argc == 4 ? std::max(1, std::atoi(argv[3])) : 5;
    std::vector<double> ms;
    std::uint64_t hash = 0;
    std::int32_t width = 0, height = 0;
    for (int r = 0; r < rounds; ++r) {
      const auto start = std::chrono::steady_clock::now();
      const Bitmap map = RenderMap(model, style, 1);
      const auto took = std::chrono::steady_clock::now() - start;
      ms.push_back(std::chrono::duration<double, std::milli>(took).count());
      hash = PixelHash(map);
      width = map.Width();
      height = map.Height();
    }
    const double first = ms.front();
    std::sort(ms.begin(), ms.end());
    std::cout << "draw_ms_first " << first << "\ndraw_ms_min " << ms.front() << "\ndraw_ms_median "
              << ms[ms.size() / 2] << "\nrounds " << rounds << "\nmap " << width << 'x' << height
              << "\npixels_fnv1a " << std::hex << hash << '\n';
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "velmora-draw-time: " << e.what() << '\n';
    return 1;
  }
}
