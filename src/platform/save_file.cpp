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

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace velmora {
namespace {

namespace fs = std::filesystem;

std::string Shown(const fs::path& path) {
  const std::u8string s = path.u8string();
  return std::string(s.begin(), s.end());
}

[[noreturn]] void Fail(const std::string& shown, int err) {
  ThrowFileCreateError(shown, std::generic_category().message(err));
}

// ---- The few system calls, for POSIX and for Windows.

#ifdef _WIN32
constexpr std::size_t kLargestWrite = 1u << 30;  // _write takes an unsigned int
int OpenNew(const fs::path& p) {
  return _wopen(p.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
}
long long WriteSome(int fd, const std::uint8_t* data, std::size_t size) {
  return _write(fd, data, static_cast<unsigned>(std::min(size, kLargestWrite)));
}
int CloseFd(int fd) { return _close(fd); }
#else
constexpr std::size_t kLargestWrite = std::size_t{1} << 30;
int OpenNew(const fs::path& p) {
  // 0666 before the umask: the mode a new file gets from any program.
  return ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}
long long WriteSome(int fd, const std::uint8_t* data, std::size_t size) {
  return ::write(fd, data, std::min(size, kLargestWrite));
}
int CloseFd(int fd) { return ::close(fd); }
#endif

#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
// While one lives, a write into a pipe whose reader has gone fails with EPIPE on this thread
// instead of ending the whole process: the save reports it like any other write error.
class PipeSignalHeld {
 public:
  PipeSignalHeld() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    was_pending_ = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &pipe_, &previous_);
  }
  ~PipeSignalHeld() {
    // A SIGPIPE raised by our own write is taken here, before the old mask could deliver it.
    sigset_t pending;
    sigpending(&pending);
    if (!was_pending_ && sigismember(&pending, SIGPIPE) == 1) {
      const timespec no_wait{};
      sigtimedwait(&pipe_, nullptr, &no_wait);
    }
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
  }
  PipeSignalHeld(const PipeSignalHeld&) = delete;
  PipeSignalHeld& operator=(const PipeSignalHeld&) = delete;

 private:
  sigset_t pipe_{};
  sigset_t previous_{};
  bool was_pending_ = false;
};
#else
struct PipeSignalHeld {};
#endif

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
    std::optional<PipeSignalHeld> held;
    if (closed_ == ClosedPipe::Error) held.emplace();
    while (size > 0) {
      const long long n = WriteSome(fd_, data, size);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) Fail(shown_, errno);
      if (n == 0) Fail(shown_, EIO);  // a device that takes nothing would never end
      data += n;
      size -= static_cast<std::size_t>(n);
    }
  }

  int fd_;
  std::string shown_;
  ClosedPipe closed_;
  std::unique_ptr<std::uint8_t[]> buffer_;
  std::size_t used_ = 0;
};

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

// A name beside the target that no other save in this or another process is using.
fs::path TemporaryBeside(const fs::path& target) {
  static std::atomic<std::uint64_t> counter{0};
  const auto stamp =
      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  std::random_device rd;
  fs::path tmp = target;
  tmp += ".velmora-" + std::to_string(stamp) + "-" + std::to_string(counter.fetch_add(1)) + "-" +
         std::to_string(rd()) + ".tmp";
  return tmp;
}

// Saves through a new file beside the target, renamed over it once it is complete. mode: the
// permission bits of the file replaced, none for a file that was not there.
void SaveByRename(const std::string& shown, const fs::path& target, std::optional<unsigned> mode,
                  const WriteBytes& write) {
  fs::path tmp;
  int fd = -1;
  for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
    tmp = TemporaryBeside(target);
    fd = OpenNew(tmp);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) Fail(shown, errno);
  try {
#ifndef _WIN32
    // Best effort: a file system without permission bits refuses, and the map is saved anyway.
    if (mode) (void)::fchmod(fd, static_cast<mode_t>(*mode));
#endif
    WriteAndClose(fd, shown, write);
    std::error_code ec;
    fs::rename(tmp, target, ec);
    if (ec) ThrowFileCreateError(shown, ec.message());
  } catch (...) {
    std::error_code ignored;
    fs::remove(tmp, ignored);
    throw;
  }
}

#ifndef _WIN32
constexpr int kLongestLinkChain = 40;  // as the system's own limit (ELOOP)

// The path a chain of symbolic links ends at: the first that is not a link (or not there).
fs::path FinalTarget(const std::string& shown, const fs::path& path) {
  fs::path p = path;
  for (int hops = 0;; ++hops) {
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(p, ec);
    if (ec || !fs::is_symlink(status)) return p;
    if (hops == kLongestLinkChain) Fail(shown, ELOOP);
    const fs::path next = fs::read_symlink(p, ec);
    if (ec) ThrowFileCreateError(shown, ec.message());
    // A relative link is relative to the folder that holds it.
    p = next.is_absolute() ? next : p.parent_path() / next;
  }
}

// Writes into a device, FIFO or the like, which the system opens as it is.
void SaveInto(const std::string& shown, const fs::path& target, const WriteBytes& write) {
  // A FIFO's open waits for a reader, as any writer's does.
  int fd;
  do {
    fd = ::open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) Fail(shown, errno);
  struct stat st {};
  if (::fstat(fd, &st) == 0 && (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode))) {
    // It became a regular file since it was looked at: that one is saved by rename.
    ::close(fd);
    if (S_ISDIR(st.st_mode)) Fail(shown, EISDIR);
    SaveByRename(shown, target, static_cast<unsigned>(st.st_mode & 07777), write);
    return;
  }
  WriteAndClose(fd, shown, write);
}
#endif

}  // namespace

void SaveFile(const fs::path& path, const WriteBytes& write) {
  const std::string shown = Shown(path);
#ifdef _WIN32
  std::error_code ec;
  if (fs::is_directory(path, ec)) Fail(shown, EISDIR);
  SaveByRename(shown, path, std::nullopt, write);
#else
  const fs::path target = FinalTarget(shown, path);
  struct stat st {};
  if (::stat(target.c_str(), &st) != 0) {
    if (errno != ENOENT) Fail(shown, errno);
    SaveByRename(shown, target, std::nullopt, write);
  } else if (S_ISDIR(st.st_mode)) {
    Fail(shown, EISDIR);
  } else if (S_ISREG(st.st_mode)) {
    // The folder's permission would let the rename replace a file the user may not write.
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) Fail(shown, errno);
    SaveByRename(shown, target, static_cast<unsigned>(st.st_mode & 07777), write);
  } else {
    SaveInto(shown, target, write);
  }
#endif
}

void WriteStandardOutput(const WriteBytes& write) {
  // Whatever the C library holds for standard output goes first.
  std::fflush(stdout);
#ifdef _WIN32
  _setmode(_fileno(stdout), _O_BINARY);
  const int fd = _fileno(stdout);
#else
  const int fd = STDOUT_FILENO;
#endif
  DescriptorSink sink(fd, "standard output", DescriptorSink::ClosedPipe::EndsProcess);
  write(sink);
  sink.Flush();
}

}  // namespace velmora
