/*
 * Exercises NonSharedFile on files made in a scratch folder: reads advance a position that seeks
 * move, and a read past the end returns a short count. A handle held open must block a second one,
 * and a 600 KiB file must come back byte for byte.
 */
#include "platform/file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "test_files.h"

namespace velmora {
namespace {

TEST(NonSharedFile, ReadsSeeksAndStopsAtTheEnd) {
  TempDir dir;
  const auto path = dir.Write("a.bin", std::string("\x01\x02\x03\x04\x05\x06", 6));
  auto f = NonSharedFile::Open(path);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->Size(), 6);
  std::int32_t v = 0;
  f->ReadValue(v);
  // Bytes 01 02 03 04 load least significant first.
  EXPECT_EQ(v, 0x04030201);
  EXPECT_EQ(f->Position(), 4);
  // Straddling the end: the two bytes that are there, the rest of the destination unchanged.
  std::int32_t w = 0x7F7F7F7F;
  EXPECT_EQ(f->Read(&w, 4), 2u);
  EXPECT_EQ(w, 0x7F7F0605);
  EXPECT_EQ(f->Position(), 6);
  // Beyond the end: nothing.
  std::int32_t z = 42;
  f->Seek(100);
  EXPECT_EQ(f->Read(&z, 4), 0u);
  EXPECT_EQ(z, 42);
  EXPECT_EQ(f->Position(), 100);
  // A seek before the start fails and keeps the position.
  f->Seek(2);
  f->SeekCurrent(-3);
  EXPECT_EQ(f->Position(), 2);
  // Landing exactly on the start is allowed: 2 - 2 = 0, while 2 - 3 = -1 was refused.
  f->SeekCurrent(-2);
  EXPECT_EQ(f->Position(), 0);
  EXPECT_EQ(f->SeekEnd(), 6);
}

TEST(NonSharedFile, HeldOpenFileCannotBeOpenedAgainUntilClosed) {
  TempDir dir;
  const auto path = dir.Write("held.bin", "abc");
  auto first = NonSharedFile::Open(path);
  ASSERT_TRUE(first);
  EXPECT_FALSE(NonSharedFile::Open(path));
  EXPECT_FALSE(NonSharedFile::Open(dir.path() / "." / "held.bin"));
  // The hold lasts as long as the handle, so the last open needs it gone.
  first.reset();
  EXPECT_TRUE(NonSharedFile::Open(path));
}

TEST(NonSharedFile, MissingFilesAndFoldersDoNotOpen) {
  TempDir dir;
  EXPECT_FALSE(NonSharedFile::Open(dir.path() / "missing.lev"));
  EXPECT_FALSE(NonSharedFile::Open(dir.path()));
}

TEST(NonSharedFile, ReadsAcrossBufferBoundaries) {
  TempDir dir;
  std::string data(600 * 1024, '\0');
  // i * 7 alone repeats every 256 bytes; i >> 11 shifts the pattern every 2048, exposing misplaced
  // blocks.
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7 + (i >> 11));
  const auto path = dir.Write("big.bin", data);
  auto f = NonSharedFile::Open(path);
  ASSERT_TRUE(f);
  std::string got(data.size(), '\0');
  std::size_t at = 0;
  // 3 + 262141 stops exactly at 262144; after all five steps 52151 bytes remain for the final
  // read.
  for (std::size_t step : {3u, 262141u, 5u, 300000u, 100u}) {
    at += f->Read(got.data() + at, std::min(step, data.size() - at));
  }
  at += f->Read(got.data() + at, data.size() - at);
  EXPECT_EQ(at, data.size());
  EXPECT_EQ(got, data);
  // Seeks back to one byte before 262144, so the four bytes straddle it.
  f->Seek(262143);
  unsigned char b[4] = {};
  f->Read(b, 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(b[i], static_cast<unsigned char>(data[262143 + i]));
}

}  // namespace
}  // namespace velmora
