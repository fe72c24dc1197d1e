#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "level/replay_bytes.h"
#include "level_fixture.h"
#include "platform/file_source.h"
#include "scripted_desktop.h"
#include "test_files.h"
#include "window/replay_level_dialog.h"
#include "window/velmora.h"

namespace velmora {
namespace {

constexpr std::int32_t kId = 0x01020304;
const char* const kNotALevel =
    "Файл не соответствует ни одному из поддерживаемых форматов уровней.";

// A desktop that also lets a test look around while an open dialog is showing.
class ReplayDesktop : public ScriptedDesktop {
 public:
  using ScriptedDesktop::Execute;
  std::function<void(const OpenDialog&)> while_open;
  bool Execute(OpenDialog& dialog) override {
    if (while_open) while_open(dialog);
    return ScriptedDesktop::Execute(dialog);
  }
};

std::string Id(std::int32_t id) { return Bytes().I32(id).str(); }

// The level of the worked example: a rectangle from (0, -7) to (10, 3), so its origin is
// (-1, -8).
const std::vector<Vertex> kRectangle = {{0, -7}, {10, -7}, {10, 3}, {0, 3}};

std::string Pot06Level(std::int32_t id) {
  Bytes b;
  b.Text("POT06").I32(id).PadTo(100).F64(1).I32(static_cast<std::int32_t>(kRectangle.size()));
  for (const Vertex& v : kRectangle) b.F64(v.X).F64(v.Y);
  b.F64(0).PadTo(208);
  return b.str();
}

// A "POT14" level that a version 131 replay names by the int32 at 7.
std::string Pot14Level(std::int32_t id) {
  std::string bytes = Pot14Bytes("", kRectangle);
  return bytes.replace(7, 4, Id(id));
}

// A level of the given extent with one flower inside it.
std::string Pot14WithObject(double width, double height) {
  return Pot14Bytes("Old", {{0, 0}, {width - 2, 0}, {width - 2, height - 2}, {0, height - 2}},
                    {{1, 1, 1}});
}

class ReadRecordTest : public ::testing::Test {
 protected:
  ReadRecordTest() { window.FormCreate({}); }

  // Opens the file as the "Выбрать файл" button does once a file is chosen.
  void Open(const std::filesystem::path& path) {
    window.Guarded([&] { window.FileOpened(path.string()); });
  }

  // Whether a file opens with no sharing: not while the window holds it.
  bool CanOpen(const std::filesystem::path& path) {
    return NonSharedFileOpener().Open(path) != nullptr;
  }

  void ExpectWorkedExamplePath() {
    ASSERT_EQ(window.Level.PathHigh, 0);
    ASSERT_GE(window.Level.ReplayPath.size(), 1u);
    EXPECT_EQ(window.Level.ReplayPath[0].X, 3.5f);
    EXPECT_EQ(window.Level.ReplayPath[0].Y, 5.0f);
  }

  TempDir dir;
  ReplayDesktop desktop;
  TVelmora window{desktop};
};

struct WrongPickCase {
  const char* what;
  bool elma;
  std::string wrong;  // the bytes of the file picked first; empty: the replay itself
};

class WrongPick : public ReadRecordTest, public ::testing::WithParamInterface<WrongPickCase> {};

TEST_P(WrongPick, AskedAgainUntilTheRightLevelIsChosen) {
  const WrongPickCase& c = GetParam();
  const auto replay = dir.Write("ride.rec", c.elma ? ElmaReplay(1, kId, "RIGHT.LEV", {2.5f}, {3.0f})
                                                   : AcrossReplay(1, kId, {2.5f}, {3.0f}));
  const auto right = dir.Write("right.lev", c.elma ? Pot14Level(kId) : Pot06Level(kId));
  const auto wrong = c.wrong.empty() ? replay : dir.Write("wrong.lev", c.wrong);
  desktop.open_answers = {wrong.string(), right.string()};

  std::vector<bool> replay_held, wrong_free;
  desktop.while_open = [&](const OpenDialog&) {
    replay_held.push_back(!CanOpen(replay));
    if (!c.wrong.empty()) wrong_free.push_back(CanOpen(wrong));
  };
  Open(replay);

  ASSERT_EQ(desktop.open_shown.size(), 2u);
  const std::string filter = c.elma ? "right.lev|right.lev" : "Across level file (*.lev)|*.lev";
  const std::string title = c.elma ? "Укажите файл right.lev" : "Укажите уровень";
  for (const OpenDialog& shown : desktop.open_shown) {
    EXPECT_EQ(shown.Filter, filter);
    EXPECT_EQ(shown.Title, title);
  }
  // Set once, on the level the replay names when it lies beside the replay (an Across replay
  // names none); asked again, the dialog opens on the file picked last.
  EXPECT_EQ(desktop.open_shown[0].FileName, c.elma ? right.string() : "");
  EXPECT_EQ(desktop.open_shown[1].FileName, wrong.string());
  for (const OpenDialog& shown : desktop.open_shown)
    EXPECT_EQ(shown.InitialDir, dir.path().string());
  EXPECT_EQ(replay_held, (std::vector<bool>{true, true}));
  // The wrong pick was closed at once: it opens while the dialog is showing again.
  if (!c.wrong.empty()) {
    EXPECT_EQ(wrong_free, (std::vector<bool>{true, true}));
  }

  EXPECT_EQ(window.Label10.Caption(), "Файл: " + right.string());
  EXPECT_EQ(window.Level.PolygonHigh, 0);
  EXPECT_EQ(window.Level.OriginX, -1.0);
  EXPECT_EQ(window.Level.OriginY, -8.0);
  ExpectWorkedExamplePath();
  EXPECT_TRUE(desktop.messages.empty());
  EXPECT_TRUE(desktop.errors.empty());
  EXPECT_EQ(desktop.unexpected_dialogs, 0);
  EXPECT_EQ(desktop.cursor_changes.front(), Cursor::Hourglass);
  EXPECT_EQ(desktop.cursor, Cursor::Default);
  EXPECT_TRUE(CanOpen(replay));
  EXPECT_TRUE(window.SaveMap.Enabled());  // redrawn
}

INSTANTIATE_TEST_SUITE_P(
    Picks, WrongPick,
    ::testing::Values(WrongPickCase{"Across_not_POT06", false, Pot14Level(kId)},
                      WrongPickCase{"Across_POT06_other_identifier", false, Pot06Level(kId + 1)},
                      WrongPickCase{"Across_identifier_at_7_only", false, "POT14xy" + Id(kId)},
                      WrongPickCase{"Across_replay_itself", false, ""},
                      WrongPickCase{"Elma_other_identifier", true, Pot14Level(kId - 1)},
                      WrongPickCase{"Elma_identifier_at_5_only", true, Pot06Level(kId)},
                      WrongPickCase{"Elma_replay_itself", true, ""}),
    [](const auto& p) { return std::string(p.param.what); });

TEST_F(ReadRecordTest, AMissingPickIsAskedAgain) {
  const auto replay = dir.Write("ride.rec", AcrossReplay(1, kId, {2.5f}, {3.0f}));
  const auto right = dir.Write("right.lev", Pot06Level(kId));
  desktop.open_answers = {(dir.path() / "typed-but-missing.lev").string(), right.string()};
  Open(replay);
  EXPECT_EQ(desktop.open_shown.size(), 2u);
  ExpectWorkedExamplePath();
}

struct NameCase {
  const char* what;
  std::string name_field;  // bytes from offset 20 on
  std::string name;        // as the dialog shows it
};

class ElmaName : public ReadRecordTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(ElmaName, FilterAndTitleNameTheLevelFile) {
  const NameCase& c = GetParam();
  const auto replay = dir.Write("ride.rec", ElmaReplay(0, kId, c.name_field, {}, {}));
  desktop.open_answers = {std::nullopt};
  window.OpenFile.FileName = "left over by an earlier use.lev";
  Open(replay);
  ASSERT_EQ(desktop.open_shown.size(), 1u);
  EXPECT_EQ(desktop.open_shown[0].Filter, c.name + "|" + c.name);
  EXPECT_EQ(desktop.open_shown[0].Title, "Укажите файл " + c.name);
  EXPECT_EQ(desktop.open_shown[0].FileName, "");  // no such level beside the replay
  EXPECT_EQ(desktop.open_shown[0].InitialDir, dir.path().string());
}

INSTANTIATE_TEST_SUITE_P(
    Names, ElmaName,
    ::testing::Values(NameCase{"zero_terminated", std::string("MYLEVEL.LEV\0", 12), "mylevel.lev"},
                      // The byte at 32 is printable too, and not part of the name.
                      NameCase{"twelve_bytes", "ABCDEFGHIJKLZ", "abcdefghijkl"},
                      NameCase{"empty", std::string("\0ABC", 4), ""},
                      // Windows-1251 bytes are shown as their letters and not lowered.
                      NameCase{"cyrillic", "\xCF\xF3\xF2\xFC.LEV", "Путь.lev"}),
    [](const auto& p) { return std::string(p.param.what); });

struct StartCase {
  const char* what;
  bool elma;
  std::string beside;     // the level's name in the replay's folder; empty: none there
  std::string elsewhere;  // the level's name in another folder only; empty: none
  bool selected;          // whether the dialog opens on the level
};

class DialogStartsBesideTheReplay : public ReadRecordTest,
                                    public ::testing::WithParamInterface<StartCase> {};

TEST_P(DialogStartsBesideTheReplay, OnTheNamedLevelInAnyCaseSoThatOnePressTakesIt) {
  const StartCase& c = GetParam();
  const auto folder = dir.path() / "replays";
  const auto other = dir.path() / "levels";
  std::filesystem::create_directories(folder);
  std::filesystem::create_directories(other);
  const auto replay = folder / "ride.rec";
  dir.Write("replays/ride.rec",
            c.elma ? ElmaReplay(1, kId, std::string("Right.LEV\0", 10), {2.5f}, {3.0f})
                   : AcrossReplay(1, kId, {2.5f}, {3.0f}));
  const std::string level = c.elma ? Pot14Level(kId) : Pot06Level(kId);
  std::filesystem::path level_path;
  if (!c.beside.empty()) level_path = dir.Write("replays/" + c.beside, level);
  if (!c.elsewhere.empty()) dir.Write("levels/" + c.elsewhere, level);
  // Another file and a folder of the name's letters in other cases must not be taken instead.
  // (A file system that ignores case, as Windows', has the level under that name already.)
  if (!std::filesystem::exists(folder / "RIGHT.lev"))
    std::filesystem::create_directories(folder / "RIGHT.lev");

  // The user presses "Open" on whatever the dialog shows selected.
  desktop.while_open = [&](const OpenDialog& shown) {
    desktop.open_answers.push_back(shown.FileName.empty() ? std::nullopt
                                                          : std::optional(shown.FileName));
  };
  // Opened by a relative path, as a command line may name it.
  const auto cwd = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  Open("replays/ride.rec");
  std::filesystem::current_path(cwd);

  ASSERT_EQ(desktop.open_shown.size(), 1u);
  EXPECT_EQ(desktop.open_shown[0].InitialDir, folder.string());
  if (c.selected) {
    EXPECT_EQ(desktop.open_shown[0].FileName, level_path.string());
    EXPECT_EQ(window.Level.PolygonHigh, 0);  // one press read it, after the identifier test
    ExpectWorkedExamplePath();
  } else {
    EXPECT_EQ(desktop.open_shown[0].FileName, "");
    EXPECT_EQ(window.Level.PolygonHigh, -1);
  }
  EXPECT_TRUE(CanOpen(replay));
}

INSTANTIATE_TEST_SUITE_P(
    Folders, DialogStartsBesideTheReplay,
    ::testing::Values(StartCase{"Elma_same_case", true, "right.lev", "", true},
                      StartCase{"Elma_other_case", true, "RIGHT.LEV", "", true},
                      StartCase{"Elma_mixed_case", true, "rIgHt.LeV", "", true},
                      StartCase{"Elma_only_in_another_folder", true, "", "right.lev", false},
                      StartCase{"Elma_none", true, "", "", false},
                      // An Across replay names no file: only the folder is chosen.
                      StartCase{"Across_level_beside", false, "right.lev", "", false}),
    [](const auto& p) { return std::string(p.param.what); });

TEST_F(ReadRecordTest, ASelectedLevelOfAnotherIdentifierIsAskedAgain) {
  const auto replay = dir.Write("ride.rec", ElmaReplay(1, kId, "RIGHT.LEV", {2.5f}, {3.0f}));
  const auto named = dir.Write("right.lev", Pot14Level(kId + 1));
  // "Open" pressed on the selection twice, then cancel.
  desktop.while_open = [&](const OpenDialog& shown) {
    if (desktop.open_shown.size() < 2) {
      desktop.open_answers.push_back(shown.FileName);
    } else {
      desktop.open_answers.push_back(std::nullopt);
    }
  };
  Open(replay);
  // The named level fails the identifier test; the loop asks again, on the same file, until
  // the user cancels.
  ASSERT_EQ(desktop.open_shown.size(), 3u);
  for (const OpenDialog& d : desktop.open_shown) EXPECT_EQ(d.FileName, named.string());
  EXPECT_EQ(window.Level.PolygonHigh, -1);
  EXPECT_EQ(window.Level.PathHigh, -1);
}

TEST_F(ReadRecordTest, CancelLeavesAnEmptyModelOverThePreviousExtent) {
  const auto before = dir.Write("before.lev", Pot14WithObject(40, 30));
  Open(before);
  ASSERT_EQ(window.Level.PolygonHigh, 0);
  ASSERT_EQ(window.Level.ObjectHigh, 0);
  const std::string label = window.Label10.Caption();
  const std::string width_text = window.WidthEdit.Text();

  const auto replay = dir.Write("ride.rec", AcrossReplay(1, kId, {2.5f}, {3.0f}));
  desktop.open_answers = {std::nullopt};
  Open(replay);

  EXPECT_EQ(desktop.open_shown.size(), 1u);
  EXPECT_EQ(window.Level.PolygonHigh, -1);
  EXPECT_EQ(window.Level.ObjectHigh, -1);
  EXPECT_EQ(window.Level.PathHigh, -1);
  EXPECT_EQ(window.Level.LevelWidth, 40.0);
  EXPECT_EQ(window.Label10.Caption(), label);
  EXPECT_EQ(window.WidthEdit.Text(), width_text);
  EXPECT_EQ(desktop.cursor, Cursor::Default);
  EXPECT_TRUE(CanOpen(replay));

  // The redrawn map is the ground colour alone, at the previous size.
  ASSERT_NE(window.Map.Picture(), nullptr);
  const Bitmap& map = *window.Map.Picture();
  EXPECT_EQ(map.Width(), 40 * 4.8 + 1);
  int other = 0;
  for (std::int32_t y = 0; y < map.Height(); ++y)
    for (std::int32_t x = 0; x < map.Width(); ++x)
      other += map.Pixel(x, y) != window.MapColors[kGround];
  EXPECT_EQ(other, 0);
}

TEST_F(ReadRecordTest, CancelAfterAWrongPickReadsNothing) {
  const auto replay = dir.Write("ride.rec", AcrossReplay(1, kId, {2.5f}, {3.0f}));
  const auto wrong = dir.Write("wrong.lev", Pot06Level(kId + 1));
  desktop.open_answers = {wrong.string(), std::nullopt};
  const std::string label = window.Label10.Caption();
  Open(replay);
  EXPECT_EQ(desktop.open_shown.size(), 2u);
  EXPECT_EQ(window.Level.PolygonHigh, -1);
  EXPECT_EQ(window.Label10.Caption(), label);
  EXPECT_TRUE(CanOpen(replay));
}

struct NothingCase {
  const char* what;
  std::string bytes;  // empty name: no file at all
  bool exists;
};

class NothingRead : public ReadRecordTest, public ::testing::WithParamInterface<NothingCase> {};

TEST_P(NothingRead, NoDialogNoMessageAndAnEmptyModel) {
  const NothingCase& c = GetParam();
  const auto before = dir.Write("before.lev", Pot14WithObject(40, 30));
  Open(before);
  ASSERT_EQ(window.Level.ObjectHigh, 0);
  desktop.cursor_changes.clear();
  const auto replay = c.exists ? dir.Write("ride.rec", c.bytes) : dir.path() / "missing.rec";
  Open(replay);
  EXPECT_TRUE(desktop.open_shown.empty());
  EXPECT_TRUE(desktop.messages.empty());
  EXPECT_TRUE(desktop.errors.empty());
  EXPECT_EQ(window.Level.PolygonHigh, -1);
  EXPECT_EQ(window.Level.ObjectHigh, -1);
  EXPECT_EQ(window.Level.PathHigh, -1);
  EXPECT_EQ(desktop.cursor_changes, (std::vector<Cursor>{Cursor::Hourglass, Cursor::Default}));
  if (c.exists) {
    EXPECT_TRUE(CanOpen(replay));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Replays, NothingRead,
    ::testing::Values(NothingCase{"version_119", Bytes().I32(1).I32(119).I32(kId).Zeros(16).str(),
                                  true},
                      NothingCase{"empty_file", "", true}, NothingCase{"missing_file", "", false}),
    [](const auto& p) { return std::string(p.param.what); });

struct PathErrorCase {
  const char* what;
  std::int32_t frames;
  const char* error;
};

class PathError : public ReadRecordTest, public ::testing::WithParamInterface<PathErrorCase> {};

TEST_P(PathError, TheLevelStaysThePathIsEmptyAndTheMapIsNotRedrawn) {
  const PathErrorCase& c = GetParam();
  const auto replay = dir.Write("ride.rec", AcrossReplay(c.frames, kId, {2.5f}, {3.0f}));
  const auto right = dir.Write("right.lev", Pot06Level(kId));
  desktop.open_answers = {right.string()};
  Open(replay);
  EXPECT_EQ(desktop.errors, (std::vector<std::string>{c.error}));
  // The replay was closed and the cursor restored before the error box.
  ASSERT_EQ(desktop.cursor_at_box.size(), 1u);
  EXPECT_EQ(desktop.cursor_at_box[0], Cursor::Default);
  EXPECT_TRUE(CanOpen(replay));
  EXPECT_EQ(window.Level.PolygonHigh, 0);
  EXPECT_EQ(window.Level.PathHigh, -1);
  // The level's completion disabled saving and the redraw that would enable it did not run.
  EXPECT_FALSE(window.SaveMap.Enabled());
}

INSTANTIATE_TEST_SUITE_P(Counts, PathError,
                         ::testing::Values(PathErrorCase{"negative", -1, "Range check error"},
                                           PathErrorCase{"huge", 0x7FFFFFFF, "Out of memory"}),
                         [](const auto& p) { return std::string(p.param.what); });

TEST_F(ReadRecordTest, ElmaPathIsReadOverAnUnrecognisedLevel) {
  // The earlier level leaves its origin (-1, -8); the chosen file matches by identifier but is
  // of no level layout, so the path is read over the old origin with no level under it.
  Open(dir.Write("before.lev", Pot14Level(0)));
  ASSERT_EQ(window.Level.OriginY, -8.0);
  const auto replay = dir.Write("ride.rec", ElmaReplay(1, kId, "X.LEV", {2.5f}, {3.0f}));
  const auto odd = dir.Write("x.lev", std::string("NOTLEV\0", 7) + Id(kId));
  desktop.open_answers = {odd.string()};
  Open(replay);
  EXPECT_EQ(desktop.messages, (std::vector<std::string>{kNotALevel}));
  EXPECT_EQ(window.Level.PolygonHigh, -1);
  ExpectWorkedExamplePath();
  EXPECT_EQ(desktop.cursor, Cursor::Default);
}

TEST(LevelQuestion, TheQuestionForTheLevelNamesWhatTheReplayNames) {
  TempDir dir;
  const OpenedReplay across(SharedFiles(), dir.Write("a.rec", AcrossReplay(0, kId, {}, {})));
  EXPECT_EQ(QuestionFor(across).Filter, "Across level file (*.lev)|*.lev");
  EXPECT_EQ(QuestionFor(across).Title, "Укажите уровень");
  // The name is stored in Windows-1251 and asked for in UTF-8, its capitals lowered.
  const OpenedReplay elma(SharedFiles(),
                          dir.Write("e.rec", ElmaReplay(0, kId, "\xCF\xF3\xF2\xFC.LEV", {}, {})));
  EXPECT_EQ(QuestionFor(elma).Filter, "Путь.lev|Путь.lev");
  EXPECT_EQ(QuestionFor(elma).Title, "Укажите файл Путь.lev");
}

}  // namespace
}  // namespace velmora
