#include "platform/save_file.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <system_error>

#include "platform/errors.h"
#include "platform/file_space.h"
#include "platform/path_text.h"
#include "platform/temporary_files.h"
#include "save_file_parts.h"

namespace velmora::save_parts {
namespace {

namespace fs = std::filesystem;

// The bytes of a save, written to an open descriptor. Small pieces are gathered so that an
// encoder that writes a few bytes at a time costs no system call for each; large ones go
// straight through.
class DescriptorSink final : public ByteSink {
 public:
  // closed: whether a reader that has gone is a write error (a save) rather than the end of the
  // process (standard output, as for any program in a pipeline).
  enum class ClosedPipe { Error, EndsProcess };
  DescriptorSink(int fd, std::string shown, ClosedPipe closed = ClosedPipe::Error)
      : fd_(fd), shown_(std::move(shown)), closed_(closed) {}

  void Write(const void* data, std::size_t size) override {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    if (size > kBufferSize - used_) Flush();
    if (size >= kBufferSize) return WriteAll(bytes, size);
    if (!buffer_) buffer_ = std::make_unique<std::uint8_t[]>(kBufferSize);
    std::memcpy(buffer_.get() + used_, bytes, size);
    used_ += size;
  }

  // A file saved in one piece gets its blocks before the write (a regular file only).
  void Reserve(std::uint64_t total_bytes) override { ReserveFileSpace(fd_, total_bytes); }

  void Flush() {
    const std::size_t n = used_;
    used_ = 0;
    if (n > 0) WriteAll(buffer_.get(), n);
  }

 private:
  static constexpr std::size_t kBufferSize = 64 * 1024;

  void WriteAll(const std::uint8_t* data, std::size_t size) {
    const auto all = [&] {
      while (size > 0) {
        const long long n = WriteSome(fd_, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) Fail(shown_, errno);
        if (n == 0) Fail(shown_, EIO);  // a device that takes nothing would never end
        data += n;
        size -= static_cast<std::size_t>(n);
      }
    };
    if (closed_ == ClosedPipe::Error) {
      WithPipeSignalHeld(all);
    } else {
      all();
    }
  }

  int fd_;
  std::string shown_;
  ClosedPipe closed_;
  std::unique_ptr<std::uint8_t[]> buffer_;
  std::size_t used_ = 0;
};

// A name beside the target that no other save in this or another process is using.
fs::path TemporaryBeside(const fs::path& target) {
  static std::atomic<std::uint64_t> counter{0};
  const auto stamp =
      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  // One device a thread: making one asks the processor what it offers, which on a virtual
  // machine costs more than the draw, and a batch saves thousands of small maps.
  thread_local std::random_device rd;
  fs::path tmp = target;
  tmp += ".velmora-" + std::to_string(stamp) + "-" + std::to_string(counter.fetch_add(1)) + "-" +
         std::to_string(rd()) + ".tmp";
  return tmp;
}

}  // namespace

std::string Shown(const fs::path& path) { return Utf8OfPath(path); }

void Fail(const std::string& shown, int err) {
  ThrowFileCreateError(shown, std::generic_category().message(err));
}

// Writes everything into the open descriptor and closes it; a failure of either is the error.
void WriteAndClose(int fd, const std::string& shown, const WriteBytes& write) {
  try {
    DescriptorSink sink(fd, shown);
    write(sink);
    sink.Flush();
  } catch (...) {
    CloseFd(fd);
    throw;
  }
  // A file system may report a failed write only when the file is closed.
  if (CloseFd(fd) != 0) Fail(shown, errno);
}

// Saves through a new file beside the target, renamed over it once it is complete. mode: the
// permission bits of the file replaced, none for a file that was not there.
void SaveByRename(const std::string& shown, const fs::path& target, std::optional<unsigned> mode,
                  const WriteBytes& write) {
  fs::path tmp;
  // Marked before it exists: a signal that ends the process removes it whenever it comes.
  std::optional<TemporaryFileMark> mark;
  int fd = -1;
  for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
    tmp = TemporaryBeside(target);
    mark.emplace(tmp);
    fd = OpenNew(tmp);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) Fail(shown, errno);
  try {
    if (mode) KeepModeBits(fd, *mode);
    WriteAndClose(fd, shown, write);
    const std::string refused = ReplaceWith(tmp, target);
    if (!refused.empty()) ThrowFileCreateError(shown, refused);
  } catch (...) {
    std::error_code ignored;
    fs::remove(tmp, ignored);
    throw;
  }
}

void WriteIntoStandardOutput(int fd, const WriteBytes& write) {
  // Whatever the C library holds for standard output goes first.
  std::fflush(stdout);
  DescriptorSink sink(fd, "standard output", DescriptorSink::ClosedPipe::EndsProcess);
  write(sink);
  sink.Flush();
}

}  // namespace velmora::save_parts
