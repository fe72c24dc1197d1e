/*
 * Checks what becomes of files dropped on the window. FileToOpenOnDrop picks the one path to open,
 * or none, and is tested first without a window. The later tests hand a path to FileDropped and
 * look at the labels, the map, the dialogs and the errors, which should be those of a file chosen
 * in the dialog. The scripted desktop takes its answers from open_answers and lists the dialogs in
 * open_shown, so an answer is queued before the call that asks for it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "level/replay_bytes.h"
#include "window/file_drop.h"
#include "window_fixture.h"

namespace velmora {
namespace {

struct DropCase {
  const char* name;
  std::vector<std::string> files;  // made in the test's folder; a name ending in "/" a folder
  bool opens;
};

class DropRule : public ::testing::TestWithParam<DropCase> {
 protected:
  TempDir dir;
};

TEST_P(DropRule, OneFileOfALevelOrReplayExtensionOpens) {
  std::vector<std::string> paths;
  for (const std::string& name : GetParam().files) {
    const auto path = dir.path() / name;
    if (name.back() == '/') {
      std::filesystem::create_directories(path);
    } else {
      // One byte is no level, so the cases that open show that the choice rests on the name and
      // not on the contents.
      dir.Write(name, "x");
    }
    paths.push_back(path.string());
  }
  const std::optional<std::string> opened = FileToOpenOnDrop(paths);
  ASSERT_EQ(opened.has_value(), GetParam().opens);
  if (opened) {
    EXPECT_EQ(*opened, paths.front());
  }
}

// Letter case in the extension does not matter, and just its last part counts, so a.lev.bak is
// refused. A second file refuses the whole drop, even when the first would open alone.
INSTANTIATE_TEST_SUITE_P(Drops, DropRule,
                         ::testing::Values(DropCase{"level", {"a.lev"}, true},
                                           DropCase{"internal", {"A.LEB"}, true},
                                           DropCase{"amle", {"a.Vel"}, true},
                                           DropCase{"replay", {"r.REC"}, true},
                                           DropCase{"other_extension", {"a.txt"}, false},
                                           DropCase{"no_extension", {"level"}, false},
                                           DropCase{"double_extension", {"a.lev.bak"}, false},
                                           DropCase{"lgr", {"default.lgr"}, false},
                                           DropCase{"two_levels", {"a.lev", "b.lev"}, false},
                                           DropCase{"level_and_other", {"a.lev", "a.txt"}, false},
                                           DropCase{"folder_named_as_level", {"maps.lev/"}, false},
                                           DropCase{"nothing", {}, false}),
                         NameOfCase{});

// The path comes back although nothing exists there, so this step does not refuse a missing file.
TEST(DropRule, AMissingFileIsHandedOnAsATypedNameIs) {
  EXPECT_EQ(FileToOpenOnDrop({"/no/such/folder/x.lev"}),
            std::optional<std::string>("/no/such/folder/x.lev"));
}

class Dropped : public WindowTest {
 protected:
  void SetUp() override { Create(); }
};

TEST_F(Dropped, ALevelOpensAsIfChosenInTheDialog) {
  const auto path = dir.Write("drop.lev", Pot14WithExtent(10, 5, "Dropped")).string();
  // Values left in the dialog beforehand show whether the drop and the later pick replace them.
  window.OpenFile.Filter = "left|over";
  window.OpenFile.InitialDir = "/left/over";
  window.FileDropped(path);

  EXPECT_EQ(window.Label10.Caption(), "Файл: " + path);
  EXPECT_EQ(window.Label11.Caption(), "Заголовок: Dropped");
  ASSERT_NE(window.Map.Picture(), nullptr);
  // The extent is 10 units wide at 4.8 pixels a unit: round(48) + 1 = 49.
  EXPECT_EQ(window.Map.Picture()->Width(), 49);
  EXPECT_TRUE(window.SaveMap.Enabled());
  EXPECT_TRUE(desktop.open_shown.empty());  // no dialog: the drop was the choice

  // The dialog holds what a pick of the file in "Выбрать файл" leaves in it.
  desktop.open_answers.push_back(path);
  window.SelectFile.Click();
  ASSERT_EQ(desktop.open_shown.size(), 1u);
  EXPECT_EQ(window.OpenFile.Filter, desktop.open_shown[0].Filter);
  EXPECT_EQ(window.OpenFile.Title, desktop.open_shown[0].Title);
  EXPECT_EQ(window.OpenFile.FileName, path);
  EXPECT_EQ(window.OpenFile.InitialDir, "");
}

TEST_F(Dropped, AReplayAsksForItsLevelAsAChosenOneDoes) {
  const auto replay = dir.Write("ride.rec", AcrossReplay(1, 7, {2.5f}, {3.0f}));
  // An empty answer stands for the user cancelling the question about the level.
  desktop.open_answers.push_back(std::nullopt);
  window.FileDropped(replay.string());
  ASSERT_EQ(desktop.open_shown.size(), 1u);
  EXPECT_EQ(desktop.open_shown[0].Title, "Укажите уровень");
  EXPECT_TRUE(window.SaveMap.Enabled());  // redrawn after the cancel, as after a chosen replay
}

TEST_F(Dropped, AnErrorInsideTheReaderIsShownAndTheWindowGoesOn) {
  // A negative frame count ends the replay's reading with the framework's range error.
  const auto replay = dir.Write("ride.rec", AcrossReplay(-1, 7, {}, {}));
  Bytes level;
  // The identifier 7 after the signature equals the replay's, so the level is accepted and reading
  // goes on to the frames, where the error arises. The body is one triangle of side 4 and no
  // objects.
  level.Text("POT06").I32(7).PadTo(100).F64(1).I32(3).F64(0).F64(0).F64(4).F64(0).F64(0).F64(4);
  level.F64(0).PadTo(208);
  desktop.open_answers.push_back(dir.Write("a.lev", level.str()).string());
  window.FileDropped(replay.string());
  EXPECT_EQ(desktop.errors, (std::vector<std::string>{"Range check error"}));
}

}  // namespace
}  // namespace velmora
