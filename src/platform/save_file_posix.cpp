#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>
#include <system_error>

#include "platform/errors.h"
#include "save_file_parts.h"

namespace velmora {
namespace save_parts {

namespace fs = std::filesystem;

int OpenNew(const fs::path& p) {
  // 0666 before the umask: the mode a new file gets from any program.
  return ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}

long long WriteSome(int fd, const std::uint8_t* data, std::size_t size) {
  constexpr std::size_t kLargestWrite = std::size_t{1} << 30;
  return ::write(fd, data, std::min(size, kLargestWrite));
}

int CloseFd(int fd) { return ::close(fd); }

void KeepModeBits(int fd, unsigned mode) {
  // Best effort: a file system without permission bits refuses, and the map is saved anyway.
  (void)::fchmod(fd, static_cast<mode_t>(mode));
}

std::string ReplaceWith(const fs::path& fresh, const fs::path& target) {
  std::error_code ec;
  fs::rename(fresh, target, ec);
  return ec ? ec.message() : std::string();
}

namespace {

#if !defined(__EMSCRIPTEN__)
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

}  // namespace

void WithPipeSignalHeld(const std::function<void()>& write) {
  const PipeSignalHeld held;
  write();
}

}  // namespace save_parts

namespace {

using namespace save_parts;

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

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

void SaveFile(const fs::path& path, const WriteBytes& write) {
  const std::string shown = Shown(path);
  // The kernel's own links (/dev/stdout, /dev/fd/N, /proc/self/fd/N) read as a text that need
  // not be a path ("pipe:[1234]"). Where the chain of links, read as paths, leads elsewhere
  // than the kernel's open would, the path is opened as given: a pipe or a device is written
  // into as it is.
  struct stat given {};
  const bool there = ::stat(path.c_str(), &given) == 0;
  const fs::path target = FinalTarget(shown, path);
  struct stat st {};
  const bool found = ::stat(target.c_str(), &st) == 0;
  if (there && !S_ISREG(given.st_mode) && !S_ISDIR(given.st_mode) &&
      (!found || !SameFile(given, st))) {
    SaveInto(shown, path, write);
  } else if (!found) {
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
}

void WriteStandardOutput(const WriteBytes& write) { WriteIntoStandardOutput(STDOUT_FILENO, write); }

}  // namespace velmora
