/*
 * Checks how a file gets from its name to a drawn map. The last extension, lowered, chooses
 * between the level reader, the replay reader and neither, and the map is then redrawn from
 * whatever the model holds. The tests follow this through the button, through FileOpened and
 * through the command line, and check what stays in the window when a step fails. Two kinds of
 * failure differ: an unrecognised level gives a message and still redraws, while an error thrown
 * inside a reader skips the redraw. Dialog answers are queued on the scripted desktop before the
 * click that uses them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "level/file_kind.h"
#include "window_fixture.h"

namespace velmora {
namespace {

const std::string kNotALevel =
    "Файл не соответствует ни одному из поддерживаемых форматов уровней.";

struct ExtensionCase {
  const char* path;
  const char* extension;
};

class Extensions : public ::testing::TestWithParam<ExtensionCase> {};

TEST_P(Extensions, TheLastDotCountsOnlyWhenNoSeparatorFollowsIt) {
  EXPECT_EQ(ExtensionOf(GetParam().path), GetParam().extension);
}

// The separators are the slash, the backslash and the colon. In a.b:c the colon follows the dot,
// so there is no extension, while in C:.lev the dot comes after it and .lev counts. A dot at the
// very end gives an extension of the dot alone.
INSTANTIATE_TEST_SUITE_P(
    Paths, Extensions,
    ::testing::Values(ExtensionCase{"LEVEL.LEV", ".LEV"}, ExtensionCase{"LEVEL.Rec", ".Rec"},
                      ExtensionCase{"C:\\maps.old\\track", ""},
                      ExtensionCase{"/tmp/maps.old/track", ""}, ExtensionCase{"C:track", ""},
                      ExtensionCase{"C:.lev", ".lev"}, ExtensionCase{"a.b:c", ""},
                      ExtensionCase{"track", ""}, ExtensionCase{"", ""},
                      ExtensionCase{"level.lev.txt", ".txt"}, ExtensionCase{"level.", "."},
                      ExtensionCase{"d/.lev", ".lev"}, ExtensionCase{"maps.old/", ""}));

// Creates the window without arguments before each test, so a test starts with no file read and no
// map drawn.
class Opening : public WindowTest {
 protected:
  void SetUp() override { Create(); }

  std::string LevelFile(const std::string& name, double width = 10, double height = 5) {
    return dir.Write(name, Pot14WithExtent(width, height, "Title")).string();
  }

  // The map's size and whether every pixel is the ground colour.
  void ExpectGroundMap(std::int32_t width, std::int32_t height) {
    const auto& map = window.Map.Picture();
    // A fatal assertion in this helper ends the helper and not the calling test; it keeps the
    // pixel loop below from running on a missing or wrongly sized map.
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->Width(), width);
    ASSERT_EQ(map->Height(), height);
    EXPECT_EQ(window.Map.Width(), width);
    EXPECT_EQ(window.Map.Height(), height);
    const Color ground = window.MapColors[kGround];
    for (std::int32_t y = 0; y < height; ++y) {
      for (std::int32_t x = 0; x < width; ++x) ASSERT_EQ(map->Pixel(x, y), ground);
    }
  }
};

struct Routed {
  const char* name;
  bool read_as_level;
};

class Routing : public Opening, public ::testing::WithParamInterface<Routed> {};

TEST_P(Routing, TheLoweredExtensionChoosesTheReaderAndTheMapIsAlwaysRedrawn) {
  // Every file holds a valid level, so only the extension decides whether it is read as one.
  std::filesystem::path path = dir.path() / GetParam().name;
  // The name maps.old/track needs its folder made first, since a rename creates none.
  std::filesystem::create_directories(path.parent_path());
  {
    // Written under a plain name and then renamed, so that the odd names go through the file
    // system just once, as whole paths.
    const auto written = dir.Write("source", Pot14WithExtent(10, 5, "Title"));
    std::filesystem::rename(written, path);
  }
  desktop.open_answers.push_back(path.string());
  window.SelectFile.Click();
  // The label names the last level read, so while it is empty no level has been read in this
  // window.
  EXPECT_EQ(window.Label10.Caption().empty(), !GetParam().read_as_level);
  if (GetParam().read_as_level) {
    EXPECT_EQ(window.Label10.Caption(), "Файл: " + path.string());
    EXPECT_EQ(window.Label11.Caption(), "Заголовок: Title");
    EXPECT_EQ(window.Map.Picture()->Width(), 49);  // round(10 * 4.8) + 1
    EXPECT_EQ(window.Map.Picture()->Height(), 25);
  } else {
    // With no earlier level there is no extent to draw, and the redraw gives a single pixel.
    ExpectGroundMap(1, 1);
  }
  EXPECT_TRUE(window.SaveMap.Enabled());
  // An extension that is not known is passed over silently, unlike a level file whose contents are
  // not recognised.
  EXPECT_TRUE(desktop.messages.empty());
  EXPECT_TRUE(desktop.errors.empty());
}

// The names without a level extension include one replay, LEVEL.Rec, whose bytes are a level: the
// replay reader finds nothing to read in it and asks no question.
INSTANTIATE_TEST_SUITE_P(Names, Routing,
                         ::testing::Values(Routed{"LEVEL.LEV", true}, Routed{"x.LeB", true},
                                           Routed{"amle.VEL", true}, Routed{"level.lev", true},
                                           Routed{"LEVEL.Rec", false},
                                           Routed{"C:\\maps.old\\track", false},
                                           Routed{"maps.old/track", false},
                                           Routed{"level.txt", false},
                                           Routed{"level.lev.txt", false}, Routed{"level", false}));

// Stale values are put in every text property first, so a property that the click failed to set
// would show up in the recorded dialog.
TEST_F(Opening, TheOpenDialogIsSetUpEachTime) {
  window.OpenFile.Filter = "left|behind";
  window.OpenFile.Title = "old";
  window.OpenFile.FileName = "old.rec";
  window.OpenFile.InitialDir = "/replays";  // a replay's question leaves its folder
  desktop.open_answers.push_back(std::nullopt);
  window.SelectFile.Click();
  ASSERT_EQ(desktop.open_shown.size(), 1u);
  EXPECT_EQ(desktop.open_shown[0].Filter,
            "Все поддерживаемые типы|*.lev;*.leb;*.vel;*.rec|Экстернал (*.lev)|*.lev|"
            "Интернал (*.leb)|*.leb|Amle экстернал (*.vel)|*.vel|Запись (*.rec)|*.rec");
  EXPECT_EQ(desktop.open_shown[0].Title, "Выберите файл...");
  EXPECT_EQ(desktop.open_shown[0].FileName, "");
  EXPECT_EQ(desktop.open_shown[0].InitialDir, "");  // where the last file dialog was left
  EXPECT_EQ(desktop.open_shown[0].Options, kHideReadOnly | kEnableSizing);
}

TEST_F(Opening, CancelReadsNothingAndDoesNotRedraw) {
  window.FileOpened(LevelFile("first.lev"));
  const auto drawn = window.Map.Picture();
  desktop.open_answers.push_back(std::nullopt);
  window.SelectFile.Click();
  // The same picture object is still there, which shows that no new one was drawn.
  EXPECT_EQ(window.Map.Picture(), drawn);
  EXPECT_EQ(desktop.cursor_changes.size(), 2u);  // only the first read's
}

TEST_F(Opening, AReadLevelCompletesTheWindow) {
  // A size typed by the user is set up first, to show that reading a level replaces it with the
  // size at the default scale.
  window.SetSize.Click();
  Retype(window.WidthEdit, "241");
  window.Level.PathHigh = 5;  // a replay's path read before
  window.Level.ReplayPath.resize(6);
  const std::string path =
      dir.Write("t.lev", Pot14WithExtent(100, 50, "\xCA\xE0\xF0\xF2\xE0")).string();
  // ReadLevel is called without the click on SelectFile, so the focus is put there by hand.
  window.SelectFile.SetFocus();
  window.ReadLevel(path);
  EXPECT_EQ(window.Scale, 4.8);
  // 100 * 4.8 + 1 = 481 wide and 50 * 4.8 + 1 = 241 high.
  EXPECT_EQ(window.WidthEdit.Text(), "481");
  EXPECT_EQ(window.HeightEdit.Text(), "241");
  EXPECT_EQ(window.Label10.Caption(), "Файл: " + path);
  EXPECT_EQ(window.Label11.Caption(), "Заголовок: Карта");  // the title's Windows-1251 bytes
  // The High fields hold the last index, so -1 means that the path of six points is gone.
  EXPECT_EQ(window.Level.PathHigh, -1);
  EXPECT_TRUE(window.SetSize.Checked());
  EXPECT_EQ(desktop.cursor_changes, (std::vector<Cursor>{Cursor::Hourglass, Cursor::Default}));
}

// What each failed opening leaves, after a 10 x 5 level was shown.
struct Failure {
  const char* name;
  std::string (*bytes)();  // null: the file does not exist
  bool message;
};

// The fixture pads a level to 962 bytes, so this one is a single byte short.
std::string TooShort() { return Pot14WithExtent(10, 5).substr(0, 961); }
// The rest of the file is valid, so the signature's letter case alone makes it unrecognised.
std::string LowerCaseSignature() {
  std::string b = Pot14WithExtent(10, 5);
  b.replace(0, 5, "pot14");
  return b;
}
// A valid level of another size: had notes.txt been read, the map would be 30 * 4.8 + 1 = 145
// pixels wide and not 49.
std::string Level30By20() { return Pot14WithExtent(30, 20); }

class FailedOpening : public Opening, public ::testing::WithParamInterface<Failure> {};

TEST_P(FailedOpening, LeavesTheLevelAndRedrawsIt) {
  const std::string shown = LevelFile("shown.lev");
  desktop.open_answers.push_back(shown);
  window.SelectFile.Click();
  // The path is put in after the first map was drawn, so its colour in the picture at the end
  // shows that the map was drawn again.
  window.Level.ReplayPath = {{1, 1}, {8, 3}};
  window.Level.PathHigh = 1;
  const LevelModel before = window.Level;
  const std::string label10 = window.Label10.Caption();
  const std::string width = window.WidthEdit.Text();

  const std::filesystem::path path = dir.path() / GetParam().name;
  if (GetParam().bytes != nullptr) dir.Write(GetParam().name, GetParam().bytes());
  desktop.open_answers.push_back(path.string());
  window.SelectFile.Click();

  // Only the .txt case stays silent: its extension keeps it from the level reader, which reports
  // the other three, the missing file included.
  EXPECT_EQ(desktop.messages,
            GetParam().message ? std::vector<std::string>{kNotALevel} : std::vector<std::string>{});
  EXPECT_TRUE(desktop.errors.empty());
  EXPECT_EQ(window.Level.PolygonHigh, before.PolygonHigh);
  EXPECT_EQ(window.Level.ObjectHigh, before.ObjectHigh);
  EXPECT_EQ(window.Level.PathHigh, 1);
  EXPECT_EQ(window.Level.LevelWidth, before.LevelWidth);
  EXPECT_EQ(window.Label10.Caption(), label10);
  EXPECT_EQ(window.WidthEdit.Text(), width);
  EXPECT_EQ(window.Map.Picture()->Width(), 49);
  // The path starts at pixel (round(1 * 4.8), round(1 * 4.8)), drawn over the polygon.
  EXPECT_EQ(window.Map.Picture()->Pixel(5, 5), MapColors::Defaults()[kFlower]);
  EXPECT_TRUE(window.SaveMap.Enabled());
  EXPECT_EQ(desktop.cursor, Cursor::Default);
}

INSTANTIATE_TEST_SUITE_P(Rows, FailedOpening,
                         ::testing::Values(Failure{"notes.txt", Level30By20, false},
                                           Failure{"short.lev", TooShort, true},
                                           Failure{"lower.lev", LowerCaseSignature, true},
                                           Failure{"missing.lev", nullptr, true}));

// The replay reader empties the model before it finds that it cannot read the file, but the extent
// stays, so the map keeps its 49 x 25 size with nothing on the ground.
TEST_F(Opening, AReplayThatReadsNothingLeavesThePreviousExtentInGround) {
  window.FileOpened(LevelFile("shown.lev"));
  const std::string label10 = window.Label10.Caption();
  Bytes replay;
  replay.I32(1).I32(119).I32(0).I32(0).F32(1).F32(1);  // a version no game wrote
  window.FileOpened(dir.Write("ride.rec", replay).string());
  EXPECT_EQ(window.Level.PolygonHigh, -1);
  EXPECT_EQ(window.Level.ObjectHigh, -1);
  EXPECT_EQ(window.Level.PathHigh, -1);
  EXPECT_EQ(window.Label10.Caption(), label10);
  EXPECT_EQ(window.WidthEdit.Text(), "49");
  ExpectGroundMap(49, 25);
  EXPECT_TRUE(window.SaveMap.Enabled());
  EXPECT_TRUE(desktop.messages.empty());
}

TEST_F(Opening, AnUnrecognisedFileShowsItsMessageUnderTheHourglass) {
  // The signature is right but the file ends after it, so it is refused as a level.
  window.FileOpened(dir.Write("bad.lev", "POT14").string());
  EXPECT_EQ(desktop.messages, std::vector<std::string>{kNotALevel});
  EXPECT_EQ(desktop.cursor_at_box, std::vector<Cursor>{Cursor::Hourglass});
  EXPECT_EQ(desktop.cursor, Cursor::Default);
}

TEST_F(Opening, BeforeAnythingWasReadAFailureGivesAOnePixelGroundMap) {
  for (const char* name : {"first.txt", "missing.leb"}) {
    SCOPED_TRACE(name);
    // Disabled again on each pass, so that the button's state at the end comes from this opening's
    // redraw and not from the one before.
    window.SaveMap.SetEnabled(false);
    desktop.open_answers.push_back((dir.path() / name).string());
    window.SelectFile.Click();
    ExpectGroundMap(1, 1);
    EXPECT_TRUE(window.SaveMap.Enabled());
  }
}

TEST_F(Opening, AReadersErrorEndsTheOpeningWithoutARedraw) {
  window.FileOpened(LevelFile("shown.lev"));
  const auto drawn = window.Map.Picture();
  // A redraw enables SaveMap, so if it is still disabled at the end, none took place.
  window.SaveMap.SetEnabled(false);
  // A polygon that is kept but claims a negative number of vertices.
  Bytes broken;
  // The signature and the full 962 bytes let the file pass as a level; the error comes later, at
  // the vertex count of -1.
  broken.Text("POT14").PadTo(130).F64(1).I32(0).I32(-1).PadTo(962);
  desktop.open_answers.push_back(dir.Write("broken.lev", broken).string());
  window.SelectFile.Click();
  ASSERT_EQ(desktop.errors.size(), 1u);
  EXPECT_EQ(desktop.errors[0], "Range check error");
  EXPECT_EQ(desktop.cursor_at_box.back(), Cursor::Default);  // restored before the box
  EXPECT_EQ(window.Map.Picture(), drawn);
  EXPECT_FALSE(window.SaveMap.Enabled());
  // The label is still the earlier level's, as the failed reading did not get as far as changing
  // it.
  EXPECT_EQ(window.Label10.Caption(), "Файл: " + (dir.path() / "shown.lev").string());
}

// Creates no window in advance, because each test passes its own arguments.
class CommandLine : public WindowTest {};

TEST_F(CommandLine, OneArgumentOpensTheFileBeforeTheWindowIsShown) {
  const std::string path = dir.Write("start.lev", Pot14WithExtent(10, 5)).string();
  Create({path});
  ASSERT_NE(window.Map.Picture(), nullptr);
  EXPECT_EQ(window.Map.Picture()->Width(), 49);
  EXPECT_TRUE(window.SaveMap.Enabled());
  EXPECT_TRUE(window.ShowMap.Enabled());
  EXPECT_EQ(window.Label10.Caption(), "Файл: " + path);
  EXPECT_EQ(window.MapColors, MapColors::Defaults());
}

// Two arguments open nothing even though both name a valid level; the window still gets its
// default scale and its colour samples.
TEST_F(CommandLine, NoneOrTwoArgumentsOpenNothing) {
  const std::string path = dir.Write("start.lev", Pot14WithExtent(10, 5)).string();
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{}, std::vector<std::string>{path, path}}) {
    // Each pass has its own desktop and window, so nothing carries over. The desktop is declared
    // first and so outlives the window that was given it.
    ScriptedDesktop fresh_desktop;
    TVelmora fresh(fresh_desktop);
    fresh.FormCreate(arguments);
    EXPECT_EQ(fresh.Map.Picture(), nullptr);
    EXPECT_FALSE(fresh.SaveMap.Enabled());
    EXPECT_FALSE(fresh.ShowMap.Enabled());
    EXPECT_TRUE(fresh.Label10.Caption().empty());
    EXPECT_EQ(fresh.Scale, 4.8);
    EXPECT_NE(fresh.SampleColors.Picture(), nullptr);
  }
}

TEST_F(CommandLine, AReadersErrorIsShownAndTheWindowStillOpens) {
  Bytes broken;
  broken.Text("POT14").PadTo(130).F64(1).I32(0).I32(-1).PadTo(962);
  Create({dir.Write("broken.lev", broken).string()});
  EXPECT_EQ(desktop.errors, std::vector<std::string>{"Range check error"});
  EXPECT_EQ(window.Scale, 4.8);
  EXPECT_EQ(window.MapColors, MapColors::Defaults());
  // The error stops the opening before a map is drawn, while the scale and the colours checked
  // above are still set.
  EXPECT_EQ(window.Map.Picture(), nullptr);
}

}  // namespace
}  // namespace velmora
