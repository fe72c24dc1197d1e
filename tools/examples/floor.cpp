// The physical floor of rendering one level to a map file: read the whole file into memory,
// fill a freshly allocated buffer of the map's bytes once, write that many bytes to a file. The
// whole-process benchmark compares velmora-render with this. On Linux the buffer is asked for in
// huge pages, so that its first touch costs what the memory costs rather than a page fault per
// 4 KiB.
//   velmora-floor LEVEL BYTES OUT
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <vector>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace {

struct FreeBuffer {
  void operator()(char* p) const noexcept { std::free(p); }
};

std::unique_ptr<char[], FreeBuffer> FreshBuffer(std::size_t bytes) {
#ifdef __linux__
  constexpr std::size_t kHugePage = std::size_t{2} << 20;
  const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
  auto* p = static_cast<char*>(std::aligned_alloc(kHugePage, rounded == 0 ? kHugePage : rounded));
  if (p != nullptr) madvise(p, rounded, MADV_HUGEPAGE);
  return std::unique_ptr<char[], FreeBuffer>(p);
#else
  return std::unique_ptr<char[], FreeBuffer>(
      static_cast<char*>(std::malloc(bytes == 0 ? 1 : bytes)));
#endif
}

// The whole file in one read.
bool ReadWhole(const char* path, std::vector<char>& file) {
  std::FILE* in = std::fopen(path, "rb");
  if (!in) return false;
  std::setvbuf(in, nullptr, _IONBF, 0);
  bool ok = std::fseek(in, 0, SEEK_END) == 0;
  const long size = ok ? std::ftell(in) : -1;
  ok = ok && size >= 0 && std::fseek(in, 0, SEEK_SET) == 0;
  if (ok) {
    file.resize(static_cast<std::size_t>(size));
    ok = std::fread(file.data(), 1, file.size(), in) == file.size();
  }
  std::fclose(in);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: velmora-floor LEVEL BYTES OUT\n";
    return 2;
  }
  std::vector<char> file;
  if (!ReadWhole(argv[1], file)) {
    std::cerr << "velmora-floor: cannot read " << argv[1] << '\n';
    return 1;
  }
  const unsigned long long bytes = std::strtoull(argv[2], nullptr, 10);
  const auto size = static_cast<std::size_t>(bytes);
  const auto map = FreshBuffer(size);
  if (!map) {
    std::cerr << "velmora-floor: cannot allocate " << bytes << " bytes\n";
    return 1;
  }
  std::memset(map.get(), file.empty() ? 0 : file.front(), size);
  std::FILE* out = std::fopen(argv[3], "wb");
  if (out) std::setvbuf(out, nullptr, _IONBF, 0);
  if (!out || std::fwrite(map.get(), 1, size, out) != size || std::fclose(out) != 0) {
    std::cerr << "velmora-floor: cannot write " << argv[3] << '\n';
    return 1;
  }
  return 0;
}
