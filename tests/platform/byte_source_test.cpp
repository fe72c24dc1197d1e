/*
 * Runs one set of read, seek and end-of-data checks over each entry of kKinds, so a memory source
 * and a file source are held to the same results. Each pass builds its own TempDir and source, so
 * the position and the remembered first short read start fresh. The last test instead constructs a
 * ByteSource directly over a caller's block.
 */
#include "platform/byte_source.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "platform/file_source.h"
#include "test_files.h"

namespace velmora {
namespace {

// The same bytes from memory and from a file must read alike.
struct SourceKind {
  const char* name;
  std::function<std::unique_ptr<ByteSource>(const TempDir&, const std::string&)> make;
};

const SourceKind kKinds[] = {
    {"memory",
     [](const TempDir&, const std::string& bytes) { return std::make_unique<OwnedBytes>(bytes); }},
    {"file",
     [](const TempDir& dir, const std::string& bytes) {
       return SharedFiles().Open(dir.Write("bytes.bin", bytes));
     }},
};

TEST(ByteSource, ReadsSeeksAndStopsAtTheEnd) {
  for (const SourceKind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    TempDir dir;
    // f is declared after dir, so it is destroyed first and the source is gone before the
    // directory object it was made from.
    auto f = kind.make(dir, std::string("\x01\x02\x03\x04\x05\x06", 6));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->Size(), 6);
    std::int32_t v = 0;
    f->ReadValue(v);
    // The first byte in the source is the lowest of the value, so 01 02 03 04 reads as 0x04030201.
    EXPECT_EQ(v, 0x04030201);
    EXPECT_EQ(f->Position(), 4);
    EXPECT_EQ(f->FirstShortRead(), -1);
    // Straddling the end: the two bytes that are there, the rest of the destination unchanged.
    std::int32_t w = 0x7F7F7F7F;
    EXPECT_EQ(f->Read(&w, 4), 2u);
    EXPECT_EQ(w, 0x7F7F0605);
    EXPECT_EQ(f->Position(), 6);
    // This is where the short read began, 4, not where the data ran out; CutShortAt below gives
    // that end, 6.
    EXPECT_EQ(f->FirstShortRead(), 4);
    // Beyond the end: nothing, and the first short read stays the one remembered.
    std::int32_t z = 42;
    f->Seek(100);
    EXPECT_EQ(f->Read(&z, 4), 0u);
    EXPECT_EQ(z, 42);
    // Unlike Read, which left 42 in z, ReadFresh yields 0 when no byte arrives.
    EXPECT_EQ(f->ReadFresh<std::int32_t>(), 0);
    EXPECT_EQ(f->Position(), 100);
    EXPECT_EQ(f->Remaining(), 0);
    EXPECT_EQ(f->FirstShortRead(), 4);
    EXPECT_EQ(CutShortAt(*f), 6);
    // A seek before the start fails and keeps the position.
    f->Seek(2);
    // 2 - 3 would be -1, so the position stays 2; the later step of -2 lands exactly on 0 and is
    // accepted.
    f->SeekCurrent(-3);
    EXPECT_EQ(f->Position(), 2);
    f->Seek(-1);
    EXPECT_EQ(f->Position(), 2);
    f->SeekCurrent(-2);
    EXPECT_EQ(f->Position(), 0);
    EXPECT_EQ(f->SeekEnd(), 6);
    EXPECT_EQ(f->Name().empty(), kind.name == std::string("memory"));
  }
}

TEST(ByteSource, WholeReadsLeaveNoTraceAndEmptyReadsNeverComeUpShort) {
  for (const SourceKind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    TempDir dir;
    auto f = kind.make(dir, "abcdef");
    char out[6] = {};
    EXPECT_EQ(f->Read(out, 6), 6u);
    EXPECT_EQ(std::string(out, 6), "abcdef");
    f->Seek(50);
    // Zero bytes asked for and zero delivered is a complete read, even at 50 in a six-byte source.
    EXPECT_EQ(f->Read(out, 0), 0u);
    EXPECT_EQ(f->FirstShortRead(), -1);
    EXPECT_EQ(CutShortAt(*f), -1);
  }
}

TEST(ByteSource, AnEmptySourceDeliversNothing) {
  for (const SourceKind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    TempDir dir;
    auto f = kind.make(dir, "");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->Size(), 0);
    unsigned char b = 7;
    EXPECT_EQ(f->Read(&b, 1), 0u);
    EXPECT_EQ(b, 7);
    // Offset 0 is a real short read here, distinct from -1, which means none happened.
    EXPECT_EQ(f->FirstShortRead(), 0);
  }
}

TEST(ByteSource, AFileIsReadRightAcrossThePiecesItIsFetchedIn) {
  // Over two and a half pieces of a megabyte, in steps that straddle their boundaries.
  std::string data(2600 * 1024, '\0');
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7 + (i >> 11));
  for (const SourceKind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    TempDir dir;
    auto f = kind.make(dir, data);
    ASSERT_TRUE(f);
    std::string got(data.size(), '\0');
    std::size_t at = 0;
    // The first two steps stop at 1048573, three bytes before the first boundary at 1048576; the
    // 13 bytes cross it, and the 1500000 cross the second at 2097152.
    for (std::size_t step : {3u, 1048570u, 13u, 1500000u, 100u}) {
      at += f->Read(got.data() + at, std::min(step, data.size() - at));
    }
    at += f->Read(got.data() + at, data.size() - at);
    EXPECT_EQ(at, data.size());
    EXPECT_EQ(got, data);
    // Back and forth over a boundary.
    for (std::int64_t position : {1048574, 12, 2097150, 1048575}) {
      // 1048574 and 2097150 leave two bytes on each side of a boundary, 1048575 leaves one before
      // it, and 12 forces a return to the first piece.
      f->Seek(position);
      unsigned char b[4] = {};
      f->Read(b, 4);
      for (int i = 0; i < 4; ++i)
        EXPECT_EQ(b[i], static_cast<unsigned char>(data[static_cast<std::size_t>(position) + i]))
            << position;
    }
    EXPECT_EQ(f->FirstShortRead(), -1);
  }
}

TEST(ByteSource, AMemoryBlockIsReadInPlace) {
  const std::string block = "POT14";
  ByteSource source(block.data(), block.size(), "block");
  char out[5] = {};
  source.Read(out, 5);
  EXPECT_EQ(std::string(out, 5), "POT14");
  EXPECT_EQ(source.Name(), "block");
}

}  // namespace
}  // namespace velmora
