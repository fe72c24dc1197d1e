/*
 * Exercises OpenLevel against real files in a temporary folder. Each test builds level bytes from
 * a LevelPlan, writes them out, opens them through a file opener and then inspects both the
 * returned LevelOpened and the model. Failure shows in two ways: a file that cannot be opened or
 * recognised comes back as Refused with the model untouched, while a damaged count inside a
 * recognised level is thrown as an Error. Tests with the non-shared opener can also probe whether
 * the file was released afterwards.
 */
#include "level/open_level.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "level_bytes.h"
#include "model_checks.h"
#include "platform/errors.h"
#include "platform/file_source.h"
#include "platform/path_text.h"
#include "test_files.h"
#include "wasm_skips.h"

namespace velmora {
namespace {

// The smallest useful plan: one polygon and two objects, with no count overridden. Tests that need
// damage change a single field of it.
LevelPlan Square14() {
  LevelPlan plan;
  plan.title = "Square";
  plan.polygons = {{0, Square(0, 0, 10)}};
  plan.objects = {{2, 2, 1, 0}, {5, 5, 4, 0}};
  return plan;
}

// A recognisable starting model, so that a test can tell a replaced model from one left alone.
LevelModel Before() {
  LevelModel m;
  m.LevelTitle = "Before";
  m.LevelWidth = 7;
  m.PathHigh = -1;
  return m;
}

// Opens the file without sharing, which fails while a non-shared handle to it is still held, so
// success means OpenLevel let go of it.
bool FreeAgain(const std::filesystem::path& path) {
  return NonSharedFileOpener().Open(path) != nullptr;
}

TEST(OpenLevel, ReadsTheFileAndClosesIt) {
  TempDir dir;
  const auto path = dir.Write("square.lev", LevelBytes(LevelKind::Pot14, Square14()));
  LevelModel model = Before();
  // Starts at -1 so that the check for a value of at least 0 fails if the read time is never
  // written.
  LevelReadTimings timings{-1, -1};
  const LevelOpened opened = OpenLevel(NonSharedFileOpener(), path, model, &timings);
  EXPECT_EQ(opened.Kind, LevelKind::Pot14);
  EXPECT_FALSE(opened.Refused);
  EXPECT_EQ(opened.CutShortAt, -1);
  EXPECT_EQ(model.LevelTitle, "Square");
  EXPECT_EQ(model.LevelWidth, 12);
  EXPECT_GE(timings.read_ms, 0);
  EXPECT_TRUE(FreeAgain(path));
}

TEST(OpenLevel, AFileThatCannotBeOpenedOrIsNoLevelIsRefusedAndTheModelKept) {
  TempDir dir;
  Bytes short_pot14;
  short_pot14.Text("POT14").PadTo(961);
  const auto held = dir.Write("held.lev", LevelBytes(LevelKind::Pot14, Square14()));
  // Has to live until the loop ends, or the "held open" case would open normally.
  const auto holder = NonSharedFileOpener().Open(held);
  ASSERT_TRUE(holder);
  struct Case {
    const char* what;
    std::filesystem::path path;
    ErrorKind cause;
    std::string reason;
  };
  std::vector<Case> cases = {
      {"missing", dir.path() / "missing.lev", ErrorKind::CannotOpen, "No such file or directory"},
      {"folder", dir.path(), ErrorKind::CannotOpen, "Is a directory"},
      {"too short", dir.Write("short.lev", short_pot14.str()), ErrorKind::NotRecognised, ""},
  };
  if (!kInWasm)  // see kNoFileLocks
    cases.push_back(
        {"held open", held, ErrorKind::CannotOpen, "Held open by another program or by this one"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LevelModel model = Before();
    const LevelOpened opened = OpenLevel(NonSharedFileOpener(), c.path, model);
    EXPECT_EQ(opened.Kind, LevelKind::NotRecognised);
    ASSERT_TRUE(opened.Refused);
    EXPECT_EQ(opened.Refused->kind(), c.cause);
    EXPECT_EQ(opened.Refused->detail().File, Utf8OfPath(c.path));
    EXPECT_EQ(opened.Refused->detail().Reason, c.reason);
    ExpectSameModel(model, Before());
  }
}

TEST(OpenLevel, SharedReadersReadOneLevelTwiceAtOnce) {
  // Two replays of one level drawn at once each read the level while the other holds it.
  TempDir dir;
  const auto path = dir.Write("square.lev", LevelBytes(LevelKind::Pot14, Square14()));
  const auto other_reader = SharedFiles().Open(path);
  ASSERT_TRUE(other_reader);
  LevelModel first, second;
  EXPECT_EQ(OpenLevel(SharedFiles(), path, first).Kind, LevelKind::Pot14);
  EXPECT_EQ(OpenLevel(SharedFiles(), path, second).Kind, LevelKind::Pot14);
  ExpectSameModel(first, second);
}

TEST(OpenLevel, AFileCutShortIsReadAndSaysWhereItEnds) {
  // Two polygons counted, one stored: the second's flag and count are the object count's bytes,
  // and the object count lies beyond the end. The read goes on with zeros, as it always has.
  LevelPlan plan;
  std::vector<Vertex> zigzag;
  // With 16 bytes a vertex, the 51 vertices bring the file to 138 + 8 + 816 + 8 = 970 bytes,
  // longer than the 961-byte file that is refused above.
  for (int k = 0; k < 51; ++k)
    zigzag.push_back({static_cast<double>(k), static_cast<double>(k % 2)});
  plan.polygons = {{0, zigzag}};
  plan.polygon_count = 2;
  plan.pad = false;
  const std::string bytes = LevelBytes(LevelKind::Pot14, plan);
  ASSERT_EQ(bytes.size(), 138u + 8 + 51 * 16 + 8);
  TempDir dir;
  const auto path = dir.Write("cut.lev", bytes);
  LevelModel model;
  const LevelOpened opened = OpenLevel(SharedFiles(), path, model);
  EXPECT_EQ(opened.Kind, LevelKind::Pot14);
  EXPECT_FALSE(opened.Refused);
  // The position reported is the file's length, 970, where the data ran out.
  EXPECT_EQ(opened.CutShortAt, static_cast<std::int64_t>(bytes.size()));
  EXPECT_EQ(model.PolygonHigh, 1);
  EXPECT_EQ(model.ObjectHigh, -1);

  // The same level whole: nothing to say.
  LevelPlan whole = plan;
  // Padding stays off, so this file also ends right after its object count: reaching the end
  // exactly does not count as cut short.
  whole.polygon_count.reset();
  LevelModel again;
  EXPECT_EQ(
      OpenLevel(SharedFiles(), dir.Write("whole.lev", LevelBytes(LevelKind::Pot14, whole)), again)
          .CutShortAt,
      -1);
}

TEST(OpenLevel, AnErrorNamesTheFileAndTheFileIsClosed) {
  LevelPlan plan = Square14();
  plan.object_count = 1e6;
  TempDir dir;
  const auto path = dir.Write("damaged.lev", LevelBytes(LevelKind::Pot14, plan));
  LevelModel model;
  try {
    OpenLevel(NonSharedFileOpener(), path, model);
    ADD_FAILURE() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.kind(), ErrorKind::CountBeyondFile);
    EXPECT_EQ(e.detail().File, Utf8OfPath(path));
    // 130 polygon count, 138 one polygon of 4 vertices (72 bytes), then the object count.
    EXPECT_EQ(e.detail().Count, "object count");
    EXPECT_EQ(e.detail().CountValue, 1000000);
    // 138 + 8 + 4 * 16 = 210, the start of the object count.
    EXPECT_EQ(e.detail().CountOffset, 210);
  }
  // The throw may leave the model partly filled, but its high values must still fit its arrays.
  ExpectHighsWithinArrays(model);
  EXPECT_TRUE(FreeAgain(path));
}

}  // namespace
}  // namespace velmora
