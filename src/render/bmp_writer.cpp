#include "render/bmp_writer.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <system_error>

#include "platform/errors.h"
#include "platform/file_space.h"

namespace velmora {

namespace {

constexpr std::size_t kHeaderBytes = 54;
// 2835 pixels per metre is 72 dots per inch, what the map's bitmaps have always carried.
constexpr std::int32_t kPixelsPerMetre = 2835;

void Put16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}
void Put32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

void MakeHeader(const Bitmap& bitmap, std::uint8_t (&h)[kHeaderBytes]) {
  std::memset(h, 0, kHeaderBytes);
  const auto image = static_cast<std::uint32_t>(bitmap.DataSize());
  h[0] = 'B';
  h[1] = 'M';
  Put32(h + 2, static_cast<std::uint32_t>(kHeaderBytes) + image);  // file size
  Put32(h + 10, static_cast<std::uint32_t>(kHeaderBytes));         // offset of the pixels
  Put32(h + 14, 40);                                                // info header size
  Put32(h + 18, static_cast<std::uint32_t>(bitmap.Empty() ? 0 : bitmap.Width()));
  Put32(h + 22, static_cast<std::uint32_t>(bitmap.Empty() ? 0 : bitmap.Height()));  // bottom-up
  Put16(h + 26, 1);   // planes
  Put16(h + 28, 24);  // bits per pixel
  Put32(h + 30, 0);   // uncompressed
  Put32(h + 34, image);
  Put32(h + 38, kPixelsPerMetre);
  Put32(h + 42, kPixelsPerMetre);
}

std::string Reason(int err) { return std::generic_category().message(err); }

// A name beside the target that no other save in this or another process is using.
std::filesystem::path TemporaryBeside(const std::filesystem::path& path) {
  static std::atomic<std::uint64_t> counter{0};
  const auto stamp = static_cast<std::uint64_t>(
      std::chrono::steady_clock::now().time_since_epoch().count());
  const std::uint64_t n = counter.fetch_add(1);
  std::random_device rd;
  std::filesystem::path tmp = path;
  tmp += ".velmora-" + std::to_string(stamp) + "-" + std::to_string(n) + "-" +
         std::to_string(rd()) + ".tmp";
  return tmp;
}

// Creates the file for writing, failing if it exists already.
std::FILE* CreateNew(const std::filesystem::path& p) {
#ifdef _WIN32
  return _wfopen(p.c_str(), L"wbx");
#else
  return std::fopen(p.c_str(), "wbx");
#endif
}

}  // namespace

void SaveBitmapFile(const Bitmap& bitmap, const std::filesystem::path& path) {
  const std::string shown = path.string();
  std::uint8_t header[kHeaderBytes];
  // An empty bitmap (a size below 1 pixel) is written as what it is: a 0 x 0 bitmap with
  // headers only. Many viewers refuse that, but it is exactly the drawn map.
  MakeHeader(bitmap, header);

  std::filesystem::path tmp;
  std::FILE* f = nullptr;
  for (int attempt = 0; attempt < 16 && f == nullptr; ++attempt) {
    tmp = TemporaryBeside(path);
    errno = 0;
    f = CreateNew(tmp);
    if (f == nullptr && errno != EEXIST) break;
  }
  if (f == nullptr) ThrowFileCreateError(shown, Reason(errno));

  // The pixels already have the file's layout: one write for the header, one for the pixels,
  // into space reserved for both.
  std::setvbuf(f, nullptr, _IONBF, 0);
  ReserveFileSpace(f, kHeaderBytes + bitmap.DataSize());
  errno = 0;
  int err = 0;
  if (std::fwrite(header, 1, kHeaderBytes, f) != kHeaderBytes) err = errno ? errno : EIO;
  if (err == 0 && bitmap.DataSize() > 0 &&
      std::fwrite(bitmap.Data(), 1, bitmap.DataSize(), f) != bitmap.DataSize())
    err = errno ? errno : EIO;
  if (std::fclose(f) != 0 && err == 0) err = errno ? errno : EIO;
  if (err != 0) {
    std::error_code ignored;
    std::filesystem::remove(tmp, ignored);
    ThrowFileCreateError(shown, Reason(err));
  }

  std::error_code ec;
  std::filesystem::rename(tmp, path, ec);
  if (ec) {
    std::error_code ignored;
    std::filesystem::remove(tmp, ignored);
    ThrowFileCreateError(shown, ec.message());
  }
}

}  // namespace velmora
