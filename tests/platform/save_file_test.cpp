// The save's rules on what it finds at the target: nothing, a regular file, links, a folder, a
// FIFO and devices. Every link, FIFO and device is made by the test in its own scratch folder.
#include "platform/save_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/errors.h"
#include "test_files.h"
#include "wasm_skips.h"

// Links, FIFOs, device nodes and permission bits are a POSIX file system's: on Windows those
// tests are skipped.
#if !defined(_WIN32)
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#endif

namespace velmora {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

WriteBytes Giving(std::string bytes) {
  return [bytes = std::move(bytes)](ByteSink& sink) { sink.Write(bytes.data(), bytes.size()); };
}

// The names in a folder, sorted.
std::vector<std::string> Listing(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

#if !defined(_WIN32)
unsigned ModeOf(const fs::path& p) {
  struct stat st {};
  EXPECT_EQ(::lstat(p.c_str(), &st), 0) << p;
  return st.st_mode & 07777;
}

#endif

// The text of the error a save ends with, or "saved" when it ends well.
std::string SaveError(const fs::path& p, const WriteBytes& write) {
  try {
    SaveFile(p, write);
  } catch (const Error& e) {
    EXPECT_EQ(e.kind(), ErrorKind::FileCreate);
    return e.what();
  }
  return "saved";
}

#if !defined(_WIN32)
// The mode a file made here by any other writer gets: what the process's umask leaves of 0666.
// Made rather than computed from umask(), which in the wasm build is the module's own and not
// that of the Node process that makes the files.
unsigned DefaultModeIn(const fs::path& dir) {
  const fs::path probe = dir / "mode-probe";
  std::ofstream{probe};
  const unsigned mode = ModeOf(probe);
  fs::remove(probe);
  return mode;
}
#endif

TEST(SaveFile, ANewFileGetsTheBytesAndTheDefaultMode) {
  TempDir dir;
  const fs::path path = dir.path() / "map.bmp";
  SaveFile(path, Giving("new map"));
  EXPECT_EQ(ReadAll(path), "new map");
#if !defined(_WIN32)
  EXPECT_EQ(ModeOf(path), DefaultModeIn(dir.path()));
#endif
  EXPECT_EQ(Listing(dir.path()), std::vector<std::string>{"map.bmp"});
}

TEST(SaveFile, AReplacedFileKeepsItsPermissionBits) {
#if defined(_WIN32)
  GTEST_SKIP() << "Windows files have no permission bits";
#else
  for (const unsigned mode : {0600u, 0640u, 0604u, 0751u, 0666u}) {
    SCOPED_TRACE(mode);
    TempDir dir;
    const fs::path path = dir.Write("map.bmp", "an older, longer map");
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
    SaveFile(path, Giving("new"));
    EXPECT_EQ(ReadAll(path), "new");
    EXPECT_EQ(ModeOf(path), mode);
    EXPECT_EQ(Listing(dir.path()), std::vector<std::string>{"map.bmp"});
  }
#endif
}

TEST(SaveFile, ManySmallPiecesAndLargeOnesArriveInOrder) {
  TempDir dir;
  std::string expected;
  const WriteBytes write = [&expected](ByteSink& sink) {
    // Pieces from 1 byte to past the sink's gathering, so that every path through it is taken.
    for (std::size_t size : {1u, 7u, 65535u, 2u, 70000u, 3u, 65536u, 1u, 300000u, 5u}) {
      std::string piece(size, '\0');
      for (std::size_t i = 0; i < size; ++i)
        piece[i] = static_cast<char>('a' + (expected.size() + i) % 26);
      expected += piece;
      sink.Write(piece.data(), piece.size());
    }
  };
  const fs::path path = dir.path() / "pieces.bin";
  SaveFile(path, write);
  EXPECT_EQ(ReadAll(path), expected);
}

TEST(SaveFile, LinksAreFollowedToTheirFinalTargetAndKept) {
#if defined(_WIN32)
  GTEST_SKIP() << "links are not followed on Windows, where few users may make them";
#else
  struct Case {
    const char* Label;
    std::vector<std::pair<std::string, std::string>> Links;  // name -> what it points to
    const char* Saved;                                       // the name saved through
    const char* Target;                                      // the file that gets the bytes
    bool TargetExists;
  };
  const std::vector<Case> cases = {
      {"relative link", {{"map.bmp", "real.bmp"}}, "map.bmp", "real.bmp", true},
      {"link into another folder", {{"map.bmp", "sub/real.bmp"}}, "map.bmp", "sub/real.bmp", true},
      {"chain of three",
       {{"a", "b"}, {"b", "sub/c"}, {"sub/c", "../sub/real.bmp"}},
       "a",
       "sub/real.bmp",
       true},
      {"dangling link", {{"map.bmp", "sub/later.bmp"}}, "map.bmp", "sub/later.bmp", false},
      {"chain ending dangling", {{"a", "b"}, {"b", "sub/later.bmp"}}, "a", "sub/later.bmp", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Label);
    TempDir dir;
    fs::create_directories(dir.path() / "sub");
    if (c.TargetExists) {
      dir.Write(c.Target, "old target");
      ASSERT_EQ(::chmod((dir.path() / c.Target).c_str(), 0600), 0);
    }
    for (const auto& [name, to] : c.Links) fs::create_symlink(to, dir.path() / name);
    SaveFile(dir.path() / c.Saved, Giving("through the link"));
    for (const auto& [name, to] : c.Links) {
      ASSERT_TRUE(fs::is_symlink(fs::symlink_status(dir.path() / name))) << name;
      EXPECT_EQ(fs::read_symlink(dir.path() / name), fs::path(to)) << name;
    }
    EXPECT_EQ(ReadAll(dir.path() / c.Target), "through the link");
    EXPECT_EQ(ModeOf(dir.path() / c.Target), c.TargetExists ? 0600u : DefaultModeIn(dir.path()));
    // No temporary file left in either folder.
    std::size_t files = 0;
    for (const auto& e : fs::recursive_directory_iterator(dir.path()))
      files += fs::is_regular_file(e.symlink_status());
    EXPECT_EQ(files, 1u);
  }
#endif
}

TEST(SaveFile, AFolderOrAMissingFolderIsAnErrorNamingThePathAndTheReason) {
  TempDir dir;
  fs::create_directories(dir.path() / "folder");
  dir.Write("folder/inside", "keep");
  struct Case {
    fs::path Target;
    const char* Reason;
  };
  std::vector<Case> cases = {
      {dir.path() / "folder", "Is a directory"},
      {dir.path() / "missing" / "map.bmp", "No such file or directory"},
  };
  std::vector<std::string> names = {"folder"};
  if (CanMakeSymlinks()) {
    fs::create_directory_symlink("folder", dir.path() / "link-to-folder");
    cases.push_back({dir.path() / "link-to-folder", "Is a directory"});
    names.push_back("link-to-folder");
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Target);
    const std::string error = SaveError(c.Target, Giving("map"));
    EXPECT_NE(error.find(c.Target.string()), std::string::npos) << error;
    EXPECT_NE(error.find(c.Reason), std::string::npos) << error;
  }
  EXPECT_EQ(Listing(dir.path()), names);
  EXPECT_EQ(Listing(dir.path() / "folder"), std::vector<std::string>{"inside"});
  EXPECT_EQ(ReadAll(dir.path() / "folder" / "inside"), "keep");
}

TEST(SaveFile, AFailedSaveKeepsTheOldFileAndLeavesNothingBesideIt) {
  TempDir dir;
  const fs::path path = dir.Write("map.bmp", "old map");
  const WriteBytes fails_halfway = [](ByteSink& sink) {
    sink.Write("half", 4);
    throw std::runtime_error("the encoder stopped");
  };
  EXPECT_THROW(SaveFile(path, fails_halfway), std::runtime_error);
  EXPECT_EQ(ReadAll(path), "old map");
  EXPECT_EQ(Listing(dir.path()), std::vector<std::string>{"map.bmp"});
}

TEST(SaveFile, WhatThisUserMayNotWriteIsNotReplaced) {
#if defined(_WIN32)
  // Windows: the read-only attribute (a folder's does not keep files out of it).
  TempDir dir;
  const fs::path path = dir.Write("map.bmp", "the old map");
  fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  const std::string error = SaveError(path, Giving("new"));
  EXPECT_NE(error.find("Permission denied"), std::string::npos) << error;
  EXPECT_EQ(ReadAll(path), "the old map");
  EXPECT_EQ(Listing(dir.path()), std::vector<std::string>{"map.bmp"});
  fs::permissions(path, fs::perms::owner_write, fs::perm_options::add);
#else
  VELMORA_SKIP_IN_WASM(kNoUserRights);
  for (const bool read_only_folder : {false, true}) {
    SCOPED_TRACE(read_only_folder ? "a file in a read-only folder" : "a read-only file");
    TempDir dir;
    const fs::path path = dir.Write("map.bmp", "the old map");
    const fs::path locked = read_only_folder ? dir.path() : path;
    const unsigned mode = read_only_folder ? 0555u : 0444u;
    ASSERT_EQ(::chmod(locked.c_str(), mode), 0);
    if (::access(locked.c_str(), W_OK) == 0) {
      ::chmod(dir.path().c_str(), 0700);
      GTEST_SKIP() << "this user may write what is read-only";
    }
    const std::string error = SaveError(path, Giving("new"));
    EXPECT_NE(error.find("Permission denied"), std::string::npos) << error;
    EXPECT_EQ(ReadAll(path), "the old map");
    EXPECT_EQ(ModeOf(locked), mode);
    EXPECT_EQ(Listing(dir.path()), std::vector<std::string>{"map.bmp"});
    ::chmod(dir.path().c_str(), 0700);
  }
#endif
}

#if !defined(_WIN32)
// The reading end of a FIFO, opened before the save so that the save's open finds a reader
// at once, and a save run on its own thread. The reader waits for the first bytes or for the
// save to end, whichever comes first, so that a save that does not write into the FIFO ends
// the test instead of leaving a reader waiting for ever.
class FifoSave {
 public:
  FifoSave(const fs::path& fifo, WriteBytes write)
      : fd_(::open(fifo.c_str(), O_RDONLY | O_NONBLOCK)) {
    EXPECT_GE(fd_, 0) << std::strerror(errno);
    saver_ = std::thread([this, fifo, write = std::move(write)] {
      result_ = SaveError(fifo, write);
      done_ = true;
    });
  }
  ~FifoSave() {
    if (saver_.joinable()) saver_.join();
  }

  // True once there are bytes to read; false when the save ended without writing any.
  bool WaitForBytes() {
    pollfd p{fd_, POLLIN, 0};
    while (!done_) {
      if (::poll(&p, 1, 10) > 0 && (p.revents & POLLIN) != 0) return true;
    }
    return ::poll(&p, 1, 0) > 0 && (p.revents & POLLIN) != 0;
  }
  // Everything up to the save's close.
  std::string ReadToTheEnd() {
    std::string bytes;
    if (!WaitForBytes()) return bytes;
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
    char chunk[4096];
    for (long n; (n = ::read(fd_, chunk, sizeof chunk)) > 0;)
      bytes.append(chunk, static_cast<std::size_t>(n));
    return bytes;
  }
  void CloseReader() { ::close(fd_); }
  // The save's outcome, once it has ended.
  const std::string& Result() {
    saver_.join();
    return result_;
  }

 private:
  int fd_;
  std::thread saver_;
  std::atomic<bool> done_{false};
  std::string result_;
};

fs::path MakeFifo(const TempDir& dir) {
  const fs::path fifo = dir.path() / "map.fifo";
  EXPECT_EQ(::mkfifo(fifo.c_str(), 0600), 0) << std::strerror(errno);
  return fifo;
}
#endif

TEST(SaveFile, AFifoIsWrittenIntoAndStaysAFifo) {
#if defined(_WIN32)
  GTEST_SKIP() << "Windows has no FIFOs in its file system";
#else
  VELMORA_SKIP_IN_WASM(kNoSpecialFiles);
  TempDir dir;
  const fs::path fifo = MakeFifo(dir);
  std::string bytes(200000, 'x');  // more than a pipe holds: the save waits for the reader
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i % 251);
  FifoSave save(fifo, Giving(bytes));
  const std::string received = save.ReadToTheEnd();
  save.CloseReader();
  EXPECT_EQ(save.Result(), "saved");
  EXPECT_EQ(received, bytes);
  EXPECT_TRUE(fs::is_fifo(fs::symlink_status(fifo)));
  EXPECT_EQ(Listing(dir.path()), std::vector<std::string>{"map.fifo"});
#endif
}

TEST(SaveFile, AFifoWhoseReaderLeavesIsAWriteErrorNotTheEndOfTheProcess) {
#if defined(_WIN32)
  GTEST_SKIP() << "Windows has no FIFOs in its file system";
#else
  VELMORA_SKIP_IN_WASM(kNoSpecialFiles);
  TempDir dir;
  const fs::path fifo = MakeFifo(dir);
  FifoSave save(fifo, Giving(std::string(4 << 20, 'm')));
  EXPECT_TRUE(save.WaitForBytes());
  save.CloseReader();  // with most of the bytes still to come
  const std::string& error = save.Result();
  EXPECT_NE(error.find(fifo.string()), std::string::npos) << error;
  EXPECT_NE(error.find("Broken pipe"), std::string::npos) << error;
  EXPECT_TRUE(fs::is_fifo(fs::symlink_status(fifo)));
#endif
}

#if !defined(_WIN32)
// A character device made in the scratch folder, or an empty path when this user may not make
// one or the folder's file system does not open devices.
fs::path CharacterDevice(const TempDir& dir, const char* name, unsigned major_number,
                         unsigned minor_number) {
  const fs::path node = dir.path() / name;
  if (::mknod(node.c_str(), S_IFCHR | 0666,
              static_cast<dev_t>(makedev(major_number, minor_number))) != 0)
    return {};
  const int fd = ::open(node.c_str(), O_WRONLY);
  if (fd < 0) return {};
  ::close(fd);
  return node;
}

bool StillTheDevice(const fs::path& node, unsigned major_number, unsigned minor_number) {
  struct stat st {};
  return ::lstat(node.c_str(), &st) == 0 && S_ISCHR(st.st_mode) &&
         major(st.st_rdev) == major_number && minor(st.st_rdev) == minor_number;
}

#endif

TEST(SaveFile, ADeviceIsWrittenIntoAndItsWriteErrorsAreReported) {
#if defined(_WIN32)
  // The one device every Windows has: it takes everything and stays what it is.
  EXPECT_EQ(SaveError("NUL", Giving("anything")), "saved");
  EXPECT_EQ(SaveError("nul", Giving(std::string(100000, 'm'))), "saved");
#else
  VELMORA_SKIP_IN_WASM(kNoSpecialFiles);
  TempDir dir;
  // 1,7 is the device that is always full, 1,3 the one that takes everything.
  const fs::path full = CharacterDevice(dir, "full", 1, 7);
  const fs::path null = CharacterDevice(dir, "null", 1, 3);
  if (full.empty() || null.empty())
    GTEST_SKIP() << "cannot make devices here (needs root and a folder that allows them)";

  const std::string error = SaveError(full, Giving(std::string(100000, 'm')));
  EXPECT_NE(error.find(full.string()), std::string::npos) << error;
  EXPECT_NE(error.find("No space left on device"), std::string::npos) << error;
  EXPECT_TRUE(StillTheDevice(full, 1, 7));

  EXPECT_EQ(SaveError(null, Giving("anything")), "saved");
  EXPECT_TRUE(StillTheDevice(null, 1, 3));

  // A link to the device: the device is written into, the link stays.
  fs::create_symlink("full", dir.path() / "link-to-full");
  EXPECT_NE(SaveError(dir.path() / "link-to-full", Giving("m")).find("No space left on device"),
            std::string::npos);
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir.path() / "link-to-full")));
  EXPECT_TRUE(StillTheDevice(full, 1, 7));
  EXPECT_EQ(Listing(dir.path()), (std::vector<std::string>{"full", "link-to-full", "null"}));
#endif
}

}  // namespace
}  // namespace velmora
