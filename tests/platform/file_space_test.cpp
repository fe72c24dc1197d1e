#include "platform/file_space.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#ifndef _WIN32
#include <unistd.h>
#endif

#include "test_files.h"

namespace velmora {
namespace {

// Reserving space changes nothing that can be read: a file reserved for far more than is then
// written, or for less, holds exactly the bytes written, and its size is theirs.
TEST(ReserveFileSpace, LeavesTheFileAsTheWritesMakeIt) {
  const TempDir dir;
  const std::filesystem::path path = dir.path() / "out.bin";
  for (const std::uint64_t reserved : {0ull, 3ull, 10ull, 8ull << 20}) {
    std::FILE* f = std::fopen(path.string().c_str(), "wb");
    ASSERT_NE(f, nullptr);
    ReserveFileSpace(fileno(f), reserved);
    ASSERT_EQ(std::fwrite("0123456789", 1, 10, f), 10u);
    ASSERT_EQ(std::fclose(f), 0);
    EXPECT_EQ(std::filesystem::file_size(path), 10u) << reserved;
    std::FILE* in = std::fopen(path.string().c_str(), "rb");
    ASSERT_NE(in, nullptr);
    char back[16] = {};
    EXPECT_EQ(std::fread(back, 1, sizeof back, in), 10u);
    std::fclose(in);
    EXPECT_EQ(std::string(back, 10), "0123456789") << reserved;
  }
}

// A pipe is not a regular file: nothing is reserved or written, and the bytes written after
// come through unchanged.
TEST(ReserveFileSpace, LeavesAPipeAlone) {
#if defined(_WIN32)
  GTEST_SKIP() << "nothing is reserved on Windows, for pipes or files";
#else
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  std::FILE* w = fdopen(ends[1], "wb");
  ASSERT_NE(w, nullptr);
  ReserveFileSpace(fileno(w), 1 << 20);
  ASSERT_EQ(std::fwrite("abc", 1, 3, w), 3u);
  ASSERT_EQ(std::fclose(w), 0);
  char back[8] = {};
  EXPECT_EQ(read(ends[0], back, sizeof back), 3);
  EXPECT_EQ(std::string(back), "abc");
  close(ends[0]);
#endif
}

}  // namespace
}  // namespace velmora
