#include "level/open_replay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level_bytes.h"
#include "model_checks.h"
#include "platform/errors.h"
#include "platform/file_source.h"
#include "platform/path_text.h"
#include "replay_bytes.h"
#include "test_files.h"
#include "wasm_skips.h"

namespace velmora {
namespace {

// Four different bytes, so an identifier read in the wrong byte order or from a shifted place
// cannot match by chance.
constexpr std::int32_t kId = 0x01020304;

std::string Id(std::int32_t id) { return Bytes().I32(id).str(); }

// The level of the worked example: a rectangle from (0, -7) to (10, 3), so its origin is
// (-1, -8), as a "POT06" level of the identifier (for version 120) ...
std::string Pot06Level(std::int32_t id) {
  LevelPlan plan;
  plan.polygons = {{0, {{0, -7}, {10, -7}, {10, 3}, {0, 3}}}};
  std::string bytes = LevelBytes(LevelKind::Pot06, plan);
  // Four bytes replace four, so the fields behind the identifier keep their offsets.
  return bytes.replace(5, 4, Id(id));
}

// ... and as a "POT14" level with the identifier at 7 (for version 131).
std::string Pot14Level(std::int32_t id) {
  LevelPlan plan;
  plan.polygons = {{0, {{0, -7}, {10, -7}, {10, 3}, {0, 3}}}};
  std::string bytes = LevelBytes(LevelKind::Pot14, plan);
  return bytes.replace(7, 4, Id(id));
}

void ExpectWorkedExamplePath(const LevelModel& model) {
  // ASSERT in a helper returns from the helper only, so the calling test goes on after a failure
  // here. The frame is (2.5, 3.0) and the origin (-1, -8): X is 2.5 + 1 = 3.5, and Y, with its
  // sign turned, is -3.0 + 8 = 5.0.
  ASSERT_EQ(model.PathHigh, 0);
  EXPECT_EQ(model.ReplayPath.at(0).X, 3.5f);
  EXPECT_EQ(model.ReplayPath.at(0).Y, 5.0f);
}

TEST(OpenedReplay, AReplayThatCannotBeOpenedOrReadSaysSo) {
  TempDir dir;
  // The constructor does not throw for a missing file; the reason is kept and the name stays
  // available for a message.
  const OpenedReplay missing(SharedFiles(), dir.path() / "missing.rec");
  EXPECT_FALSE(missing.IsOpen());
  EXPECT_FALSE(missing.Readable());
  EXPECT_EQ(missing.Reason(), "No such file or directory");
  EXPECT_EQ(missing.Name(), Utf8OfPath(dir.path() / "missing.rec"));

  const OpenedReplay other(SharedFiles(),
                           dir.Write("119.rec", Bytes().I32(1).I32(119).I32(kId).Zeros(8)));
  // Open and readable are separate: the header of an unsupported version is still parsed, so the
  // version can be reported.
  EXPECT_TRUE(other.IsOpen());
  EXPECT_FALSE(other.Readable());
  EXPECT_EQ(other.Header().Version, 119);
}

TEST(OpenedReplay, ACandidateMatchesByTheIdentifierAndIsClosedAgain) {
  TempDir dir;
  // Declared before the replay, so it is destroyed after it.
  const NonSharedFileOpener non_shared;
  const OpenedReplay replay(non_shared,
                            dir.Write("ride.rec", AcrossReplay(1, kId, {2.5f}, {3.0f})));
  ASSERT_TRUE(replay.Readable());
  const auto right = dir.Write("right.lev", Pot06Level(kId));
  const auto other = dir.Write("other.lev", Pot06Level(kId + 1));

  EXPECT_EQ(replay.Match(right).Result, LevelMatch::Matches);
  // A non-shared open would fail if Match still held the candidate, so this shows that the handle
  // was released.
  EXPECT_TRUE(NonSharedFileOpener().Open(right));
  EXPECT_EQ(replay.Match(other).Result, LevelMatch::Differs);
  // A missing candidate is a result with a reason, not an exception.
  const LevelMatch missing = replay.Match(dir.path() / "missing.lev");
  EXPECT_EQ(missing.Result, LevelMatch::CannotOpen);
  EXPECT_EQ(missing.Reason, "No such file or directory");
}

TEST(OpenedReplay, TheReplayItselfMatchesOnlyWhereFilesAreShared) {
  VELMORA_SKIP_IN_WASM(kNoFileLocks);
  // A version 131 replay whose identifier also stands at 7, as a level's would; its low byte is
  // zero, the version's high byte it overwrites.
  constexpr std::int32_t kSelfId = 0x01020300;
  Bytes bytes = ElmaReplay(0, kSelfId, "SELF.REC", {}, {});
  bytes.At(7, Id(kSelfId));
  TempDir dir;
  const auto path = dir.Write("self.rec", bytes);
  {
    // The scope closes the non-shared replay before the shared one opens the same file.
    const NonSharedFileOpener non_shared;
    const OpenedReplay held(non_shared, path);
    // Makes sure that the bytes put at 7 left the header's own identifier intact; otherwise the
    // results below would prove nothing.
    ASSERT_EQ(held.Header().LevelId, kSelfId);
    // The replay's own handle blocks the second open, so the file is never compared.
    EXPECT_EQ(held.Match(path).Result, LevelMatch::CannotOpen);
  }
  const OpenedReplay shared(SharedFiles(), path);
  EXPECT_EQ(shared.Match(path).Result, LevelMatch::Matches);
}

TEST(ReadWithLevel, ReadsTheLevelAndThenThePathOverItsOrigin) {
  TempDir dir;
  struct Case {
    const char* what;
    std::string replay, level;
  };
  const Case cases[] = {
      {"Across", AcrossReplay(1, kId, {2.5f}, {3.0f}).str(), Pot06Level(kId)},
      {"Elma", ElmaReplay(1, kId, "RIGHT.LEV", {2.5f}, {3.0f}).str(), Pot14Level(kId)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each pass overwrites ride.rec; the replay of the pass before was destroyed at the end of its
    // loop body.
    OpenedReplay replay(SharedFiles(), dir.Write("ride.rec", c.replay));
    LevelModel model;
    const ReplayWithLevel read = ReadWithLevel(replay, dir.Write("right.lev", c.level), model);
    EXPECT_TRUE(read.Match.IsMatch());
    EXPECT_FALSE(read.Level.Refused);
    EXPECT_EQ(model.PolygonHigh, 0);
    // The origin lies one unit outside the smallest coordinates: 0 - 1 = -1 and -7 - 1 = -8.
    EXPECT_EQ(model.OriginX, -1.0);
    EXPECT_EQ(model.OriginY, -8.0);
    ExpectWorkedExamplePath(model);
  }
}

TEST(ReadWithLevel, AnotherLevelReadsNothingAndLeavesTheListsEmpty) {
  TempDir dir;
  OpenedReplay replay(SharedFiles(), dir.Write("ride.rec", AcrossReplay(1, kId, {2.5f}, {3.0f})));
  LevelModel model;
  // Fills the model first, so that the -1 values below show lists being emptied and not just a
  // fresh model.
  OpenLevel(SharedFiles(), dir.Write("before.lev", Pot14Level(0)), model);
  ASSERT_EQ(model.PolygonHigh, 0);
  const ReplayWithLevel read =
      ReadWithLevel(replay, dir.Write("other.lev", Pot06Level(kId + 1)), model);
  EXPECT_EQ(read.Match.Result, LevelMatch::Differs);
  EXPECT_EQ(model.PolygonHigh, -1);
  EXPECT_EQ(model.ObjectHigh, -1);
  EXPECT_EQ(model.PathHigh, -1);
  // 10 units of rectangle and a margin of 1 on both sides.
  EXPECT_EQ(model.LevelWidth, 12);  // the extent stays
}

TEST(ReadWithLevel, AMatchingFileOfNoLayoutLeavesTheModelAndThePathIsReadAllTheSame) {
  TempDir dir;
  LevelModel model;
  OpenLevel(SharedFiles(), dir.Write("before.lev", Pot14Level(0)), model);
  OpenedReplay replay(SharedFiles(),
                      dir.Write("ride.rec", ElmaReplay(1, kId, "X.LEV", {2.5f}, {3.0f})));
  const ReplayWithLevel read =
      ReadWithLevel(replay, dir.Write("x.lev", std::string("NOTLEV\0", 7) + Id(kId)), model);
  EXPECT_TRUE(read.Match.IsMatch());
  // ASSERT, because the next line dereferences the optional.
  ASSERT_TRUE(read.Level.Refused);
  EXPECT_EQ(read.Level.Refused->kind(), ErrorKind::NotRecognised);
  EXPECT_EQ(model.PolygonHigh, -1);
  ExpectWorkedExamplePath(model);  // over the origin the earlier level left
}

TEST(ReadWithLevel, TwoReplaysOfOneLevelAreReadAtOnce) {
  TempDir dir;
  const auto level = dir.Write("right.lev", Pot06Level(kId));
  OpenedReplay first(SharedFiles(), dir.Write("one.rec", AcrossReplay(1, kId, {2.5f}, {3.0f})));
  OpenedReplay second(SharedFiles(), dir.Write("two.rec", AcrossReplay(1, kId, {2.5f}, {3.0f})));
  // Both are held open, and the level is held by a third reader, while each reads it.
  const auto holder = SharedFiles().Open(level);
  // Separate models, so the second read cannot lean on anything the first left behind.
  LevelModel a, b;
  EXPECT_TRUE(ReadWithLevel(first, level, a).Match.IsMatch());
  EXPECT_TRUE(ReadWithLevel(second, level, b).Match.IsMatch());
  ExpectSameModel(a, b);
  ExpectWorkedExamplePath(b);
}

TEST(ReadWithLevel, AnErrorInThePathNamesTheReplay) {
  TempDir dir;
  // The count claims 0x7FFFFFFF frames while one is stored. It is checked against the file's size
  // when the path is read, which is after the level has been read.
  const auto path = dir.Write("ride.rec", AcrossReplay(0x7FFFFFFF, kId, {2.5f}, {3.0f}));
  OpenedReplay replay(SharedFiles(), path);
  LevelModel model;
  try {
    ReadWithLevel(replay, dir.Write("right.lev", Pot06Level(kId)), model);
    ADD_FAILURE() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.kind(), ErrorKind::CountBeyondFile);
    // Two files are involved in this read, so the error must name the replay and not the level.
    EXPECT_EQ(e.detail().File, Utf8OfPath(path));
    EXPECT_EQ(e.detail().Count, "frame count");
  }
  EXPECT_EQ(model.PolygonHigh, 0);  // the level stays read
  EXPECT_EQ(model.PathHigh, -1);
}

TEST(FindNamedLevel, TheFileOfTheNameBesideTheReplay) {
  TempDir dir;
  const auto replay = dir.Write("ride.rec", "");
  EXPECT_FALSE(FindNamedLevel(replay, "ride131.lev"));
  EXPECT_FALSE(FindNamedLevel(replay, ""));

  dir.Write("RIDE131.LEV", "");
  EXPECT_EQ(FindNamedLevel(replay, "ride131.lev")->filename(), "RIDE131.LEV");
  // A file system that ignores case (Windows) holds one file of all these names.
  if (!std::filesystem::exists(dir.path() / "ride131.lev")) {
    dir.Write("Ride131.lev", "");
    // Of the names that match when lowered, the first in name order.
    EXPECT_EQ(FindNamedLevel(replay, "ride131.lev")->filename(), "RIDE131.LEV");
    // A name exactly so wins.
    dir.Write("ride131.lev", "");
    EXPECT_EQ(FindNamedLevel(replay, "ride131.lev")->filename(), "ride131.lev");
  }
  // A folder of the name is not a level file.
  std::filesystem::create_directory(dir.path() / "other.lev");
  EXPECT_FALSE(FindNamedLevel(replay, "other.lev"));
  // The stored bytes are Windows-1251.
  dir.Write("\xD0\x9F\xD1\x83\xD1\x82\xD1\x8C.lev", "");
  EXPECT_TRUE(FindNamedLevel(replay, "\xCF\xF3\xF2\xFC.lev"));
}

}  // namespace
}  // namespace velmora
