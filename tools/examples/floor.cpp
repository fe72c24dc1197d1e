// The physical floor of rendering one level to a map file: read the whole file into memory,
// fill a freshly allocated buffer of the map's bytes once, write that many bytes to a file. The
// whole-process benchmark compares velmora-render with this.
//   velmora-floor LEVEL BYTES OUT
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: velmora-floor LEVEL BYTES OUT\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << "velmora-floor: cannot open " << argv[1] << '\n';
    return 1;
  }
  std::vector<char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const unsigned long long bytes = std::strtoull(argv[2], nullptr, 10);
  std::unique_ptr<char[]> map(new char[bytes]);
  std::memset(map.get(), file.empty() ? 0 : file.front(), bytes);
  std::FILE* out = std::fopen(argv[3], "wb");
  if (!out || std::fwrite(map.get(), 1, bytes, out) != bytes || std::fclose(out) != 0) {
    std::cerr << "velmora-floor: cannot write " << argv[3] << '\n';
    return 1;
  }
  return 0;
}
