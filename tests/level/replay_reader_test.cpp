#include "level/replay_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/byte_source.h"
#include "platform/errors.h"
#include "replay_bytes.h"
#include "test_files.h"

namespace velmora {
namespace {

ReplayHeader HeaderOf(std::string_view bytes) {
  OwnedBytes replay{std::string(bytes)};
  return ReadReplayHeader(replay);
}

struct HeaderCase {
  const char* what;
  std::string bytes;
  std::int32_t version;
  std::int32_t id;
  std::string name;
};

TEST(ReplayHeader, ReadsVersionIdentifierAndName) {
  const std::vector<HeaderCase> cases = {
      {"Across", AcrossReplay(0, 77, {}, {}).str(), 120, 77, ""},
      {"Across negative identifier", AcrossReplay(0, -5, {}, {}).str(), 120, -5, ""},
      {"Elma name ends at a zero byte",
       ElmaReplay(0, 123456, std::string("MYLEVEL.LEV\0X", 13), {}, {}).str(), 131, 123456,
       "mylevel.lev"},
      // 12 printable bytes and no terminator; the byte at 32 is printable too and must not
      // be taken.
      {"Elma 12-byte name", ElmaReplay(0, 9, "ABCDEFGHIJKL", {}, {}).At(32, "Z").str(), 131, 9,
       "abcdefghijkl"},
      {"Elma empty name",
       ElmaReplay(0, 9,
                  "\x1F"
                  "ABC",
                  {}, {})
           .str(),
       131, 9, ""},
      {"Elma name ends at any control byte", ElmaReplay(0, 9, "Lev\rX", {}, {}).str(), 131, 9,
       "lev"},
      // Space is the first byte that belongs to a name; bytes above ASCII stay as they are.
      {"Elma space and high bytes kept", ElmaReplay(0, 9, "A b\xC0\xE0Z", {}, {}).str(), 131, 9,
       "a b\xC0\xE0z"},
      {"version 119 reads nothing more", Bytes().I32(0).I32(119).I32(55).I32(66).str(), 119, 0, ""},
      {"empty file", "", 0, 0, ""},
      {"cut inside the version", std::string("\0\0\0\0\x83", 5), 131, 0, ""},
      {"Elma cut inside the name", Bytes().I32(0).I32(131).Zeros(8).I32(4).Text("MYL").str(), 131,
       4, "myl"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ReplayHeader h = HeaderOf(c.bytes);
    EXPECT_EQ(h.Version, c.version);
    EXPECT_EQ(h.LevelId, c.id);
    EXPECT_EQ(h.LevelName, c.name);
  }
}

TEST(ReplayHeader, PathBaseByVersion) {
  EXPECT_EQ(ReplayPathBase(120), 16);
  EXPECT_EQ(ReplayPathBase(131), 36);
  EXPECT_EQ(ReplayPathBase(119), -1);
  EXPECT_EQ(ReplayPathBase(0), -1);
}

struct MatchCase {
  const char* what;
  std::int32_t version;
  std::string level;  // the chosen file's bytes
  bool matches;
};

TEST(ReplayLevelMatch, ChosenFileAgainstIdentifier) {
  constexpr std::int32_t kId = 0x12345678;
  const std::string pot06 = Bytes().Text("POT06").I32(kId).Zeros(20).str();
  const std::vector<MatchCase> cases = {
      {"Across: POT06 and the identifier", 120, pot06, true},
      {"Across: POT06 with another identifier", 120, Bytes().Text("POT06").I32(kId + 1).str(),
       false},
      {"Across: another signature", 120, Bytes().Text("POT14").I32(kId).str(), false},
      {"Across: signature in lower case", 120, Bytes().Text("pot06").I32(kId).str(), false},
      {"Across: identifier at 7 does not count", 120, Bytes().Text("POT06").Zeros(2).I32(kId).str(),
       false},
      {"Across: file shorter than five bytes", 120, "POT0", false},
      {"Elma: identifier at 7, whatever the signature", 131,
       Bytes().Text("POT14").Zeros(2).I32(kId).str(), true},
      {"Elma: identifier at 7 after arbitrary bytes", 131, Bytes().Text("xyzxyzx").I32(kId).str(),
       true},
      {"Elma: another identifier", 131, Bytes().Text("POT14").Zeros(2).I32(kId - 1).str(), false},
      {"Elma: identifier at 5 does not count", 131, pot06, false},
      {"version 119: POT06 and the identifier", 119, pot06, false},
      {"version 119: the identifier at 7", 119, Bytes().Text("POT14").Zeros(2).I32(kId).str(),
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ReplayHeader h;
    h.Version = c.version;
    h.LevelId = kId;
    OwnedBytes level(c.level);
    level.Seek(3);  // the test seeks where it reads, whatever the position was
    EXPECT_EQ(LevelMatches(level, h), c.matches);
  }
}

LevelModel ModelWithOrigin(double ox, double oy) {
  LevelModel m;
  m.OriginX = ox;
  m.OriginY = oy;
  return m;
}

void ReadPath(std::string_view bytes, std::int64_t base, LevelModel& model) {
  OwnedBytes replay{std::string(bytes)};
  ReadReplayPath(replay, base, model);
}

TEST(ReplayPath, WorkedExampleMovesByOriginAndNegatesY) {
  LevelModel m = ModelWithOrigin(-1.0, -8.0);
  ReadPath(AcrossReplay(1, 0, {2.5f}, {3.0f}), 16, m);
  ASSERT_EQ(m.PathHigh, 0);
  ASSERT_EQ(m.ReplayPath.size(), 1u);
  EXPECT_EQ(m.ReplayPath[0].X, 3.5f);
  EXPECT_EQ(m.ReplayPath[0].Y, 5.0f);
}

struct PathCase {
  const char* what;
  std::int64_t base;
  std::string bytes;
  double origin_x, origin_y;
  std::vector<float> xs, ys;  // the file's values, frame 0 first
};

TEST(ReplayPath, AllXThenAllYFromTheBase) {
  const std::vector<float> xs = {0.25f, -7.5f, 1000.0f};
  const std::vector<float> ys = {4.0f, -2.0f, 0.5f};
  const std::vector<PathCase> cases = {
      {"Across", 16, AcrossReplay(3, 1, xs, ys).str(), 10.0, -3.0, xs, ys},
      {"Elma", 36, ElmaReplay(3, 1, "A.LEV", xs, ys).str(), -0.5, 2.25, xs, ys},
      // Extra bytes after the path are not looked at.
      {"trailing bytes",
       16,
       AcrossReplay(1, 1, {1.0f}, {2.0f}).F32(99.0f).F32(98.0f).str(),
       0,
       0,
       {1.0f},
       {2.0f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LevelModel m = ModelWithOrigin(c.origin_x, c.origin_y);
    ReadPath(c.bytes, c.base, m);
    ASSERT_EQ(m.PathHigh, static_cast<std::int32_t>(c.xs.size()) - 1);
    ASSERT_EQ(m.ReplayPath.size(), c.xs.size());
    for (std::size_t i = 0; i < c.xs.size(); ++i) {
      // All values here are exact in single, so the expected points are exact too.
      EXPECT_EQ(m.ReplayPath[i].X, static_cast<float>(c.xs[i] - c.origin_x)) << i;
      EXPECT_EQ(m.ReplayPath[i].Y, static_cast<float>(-c.ys[i] - c.origin_y)) << i;
    }
  }
}

TEST(ReplayPath, SubtractionIsRoundedToSingleOnlyOnce) {
  // 1 - (-(2^-24 + 2^-60)) lies just above the midpoint between 1 and the next single. A
  // difference rounded to double first would land on the midpoint and go to 1 (even); kept in
  // extended it rounds up.
  const double origin = -(std::ldexp(1.0, -24) + std::ldexp(1.0, -60));
  LevelModel m = ModelWithOrigin(origin, origin);
  ReadPath(AcrossReplay(1, 0, {1.0f}, {-1.0f}), 16, m);
  const float above_one = std::nextafter(1.0f, 2.0f);
  EXPECT_EQ(m.ReplayPath.at(0).X, above_one);
  EXPECT_EQ(m.ReplayPath.at(0).Y, above_one);
}

TEST(ReplayPath, ResizeKeepsTheArrayInStepWithTheCount) {
  LevelModel m;
  m.ReplayPath.assign(5, PathPoint{9.0f, 9.0f});
  m.PathHigh = 4;
  ReadPath(AcrossReplay(2, 0, {1.0f, 2.0f}, {3.0f, 4.0f}), 16, m);
  EXPECT_EQ(m.PathHigh, 1);
  ASSERT_EQ(m.ReplayPath.size(), 2u);
  EXPECT_EQ(m.ReplayPath[1].X, 2.0f);
  EXPECT_EQ(m.ReplayPath[1].Y, -4.0f);

  ReadPath(AcrossReplay(0, 0, {}, {}), 16, m);
  EXPECT_EQ(m.PathHigh, -1);
  EXPECT_TRUE(m.ReplayPath.empty());
}

struct BadCountCase {
  const char* what;
  std::string bytes;
  std::int64_t base;
  ErrorKind kind;
};

TEST(ReplayPath, CountsNoFileCouldBackAreRefused) {
  const std::vector<BadCountCase> cases = {
      {"negative", AcrossReplay(-1, 0, {1.0f}, {1.0f}).str(), 16, ErrorKind::Range},
      {"most negative", AcrossReplay(std::numeric_limits<std::int32_t>::min(), 0, {}, {}).str(), 16,
       ErrorKind::Range},
      {"huge", AcrossReplay(std::numeric_limits<std::int32_t>::max(), 0, {1.0f}, {1.0f}).str(), 16,
       ErrorKind::CountBeyondFile},
      // The file ends inside the Y singles: one frame more than the bytes from the base hold.
      {"cut short by one byte", AcrossReplay(2, 0, {1.0f, 2.0f}, {3.0f}).Zeros(3).str(), 16,
       ErrorKind::CountBeyondFile},
      {"Elma base beyond the end", Bytes().I32(1).I32(131).Zeros(10).str(), 36,
       ErrorKind::CountBeyondFile},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LevelModel m;
    m.ReplayPath.assign(3, PathPoint{7.0f, 8.0f});
    m.PathHigh = 2;
    try {
      ReadPath(c.bytes, c.base, m);
      ADD_FAILURE() << "no error";
    } catch (const Error& e) {
      EXPECT_EQ(e.kind(), c.kind);
      // The count stands at the start of the replay.
      EXPECT_EQ(e.detail().Count, "frame count");
      EXPECT_EQ(e.detail().CountOffset, 0);
    }
    EXPECT_EQ(m.PathHigh, -1);
    // The array is not touched; only PathHigh says it holds no path.
    EXPECT_EQ(m.ReplayPath.size(), 3u);
  }
}

TEST(ReplayPath, CountExactlyBackedByTheFileIsRead) {
  LevelModel m;
  const std::string bytes = AcrossReplay(2, 0, {1.0f, 2.0f}, {3.0f, 4.0f}).str();
  ASSERT_EQ(bytes.size(), 16u + 2 * 8);
  ReadPath(bytes, 16, m);
  EXPECT_EQ(m.PathHigh, 1);
  EXPECT_EQ(m.ReplayPath.at(1).Y, -4.0f);
}

TEST(ReplayPath, FileTooShortForTheCountGivesAnEmptyPath) {
  // Fewer than four bytes: the count reads as what is there (here nothing), so zero frames.
  LevelModel m;
  m.PathHigh = 3;
  ReadPath("", 16, m);
  EXPECT_EQ(m.PathHigh, -1);
  EXPECT_TRUE(m.ReplayPath.empty());
}

}  // namespace
}  // namespace velmora
