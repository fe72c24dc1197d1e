/*
 * Checks saving the drawn map as a bitmap file through the window's save dialog. The fixture opens
 * a level so that a map exists, each test queues the dialog's answer and clicks SaveMap, and the
 * result is read back from disk and compared with the picture in memory. Names, cancelling,
 * failing targets and symbolic links each have a test. The last test builds its own window without
 * a level, where no dialog may appear.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "window_fixture.h"

namespace velmora {
namespace {

// Binary mode keeps the bytes as they are on every platform. A file that cannot be opened reads as
// an empty string, which the size check in ExpectSavedMap then catches.
std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Copies the bytes because the offset need not be aligned for an int32. Bitmap headers are
// little-endian, so the result is right only on a little-endian machine. The caller makes sure
// that offset + 4 lies within the string.
std::int32_t I32At(const std::string& bytes, std::size_t offset) {
  std::int32_t v = 0;
  std::memcpy(&v, bytes.data() + offset, 4);
  return v;
}

class SavingTheMap : public WindowTest {
 protected:
  void SetUp() override {
    Create();
    window.FileOpened(dir.Write("level.lev", Pot14WithExtent(10, 5)).string());
    // A fatal failure in SetUp keeps the test body from running, so the tests can rely on the
    // button being enabled.
    ASSERT_TRUE(window.SaveMap.Enabled());
  }

  // The saved file holds exactly the drawn map's pixels.
  void ExpectSavedMap(const std::filesystem::path& path) {
    const std::string file = ReadAll(path);
    // A bitmap's file header and info header take 14 + 40 = 54 bytes. This guards the reads below
    // at offsets 10, 18 and 22, which hold the pixel data's start, the width and the height.
    ASSERT_GE(file.size(), 54u);
    EXPECT_EQ(file.substr(0, 2), "BM");
    const Bitmap& map = *window.Map.Picture();
    EXPECT_EQ(I32At(file, 18), map.Width());
    EXPECT_EQ(I32At(file, 22), map.Height());
    const std::size_t pixels = static_cast<std::size_t>(I32At(file, 10));
    // Nothing may follow the pixels, and the exact size also keeps the memcmp below inside the
    // file.
    ASSERT_EQ(file.size(), pixels + map.DataSize());
    EXPECT_EQ(std::memcmp(file.data() + pixels, map.Data(), map.DataSize()), 0);
    // 49 pixels a row leave one byte of padding, which must be zero, not what memory held.
    ASSERT_NE(map.Stride(), 3 * static_cast<std::size_t>(map.Width()));
    // The memcmp alone would pass if map and file shared the same stray bytes. Rows are padded to
    // a multiple of 4, so 49 pixels take 147 bytes in a stride of 148 and byte 147 must be zero.
    for (std::int32_t y = 0; y < map.Height(); ++y)
      for (std::size_t i = 3 * static_cast<std::size_t>(map.Width()); i < map.Stride(); ++i)
        EXPECT_EQ(file[pixels + static_cast<std::size_t>(y) * map.Stride() + i], '\0')
            << "row " << y;
  }
};

struct SaveName {
  const char* typed;
  const char* saved;
};

class SaveNames : public SavingTheMap, public ::testing::WithParamInterface<SaveName> {};

TEST_P(SaveNames, ANameWithoutExtensionGetsTheDefaultOne) {
  desktop.save_answers.push_back((dir.path() / GetParam().typed).string());
  window.SaveMap.Click();
  ASSERT_TRUE(desktop.errors.empty()) << desktop.errors.front();
  const auto saved = dir.path() / GetParam().saved;
  ExpectSavedMap(saved);
  // The dialog keeps the completed name, not the one typed.
  EXPECT_EQ(window.SaveMapDialog.FileName, saved.string());
}

// Any extension counts as one, in either case, so map.old.png keeps its name although its content
// is still a bitmap.
INSTANTIATE_TEST_SUITE_P(Names, SaveNames,
                         ::testing::Values(SaveName{"overview", "overview.bmp"},
                                           SaveName{"overview.bmp", "overview.bmp"},
                                           SaveName{"MAP.BMP", "MAP.BMP"},
                                           SaveName{"map.old.png", "map.old.png"}));

TEST_F(SavingTheMap, TheDialogAsksBeforeOverwritingAndKeepsTheLastName) {
  desktop.save_answers.push_back((dir.path() / "first").string());
  desktop.save_answers.push_back(std::nullopt);
  window.SaveMap.Click();
  window.SaveMap.Click();
  ASSERT_EQ(desktop.save_shown.size(), 2u);
  EXPECT_EQ(desktop.save_shown[0].Options & kOverwritePrompt, kOverwritePrompt);
  EXPECT_EQ(desktop.save_shown[0].DefaultExt, "bmp");
  EXPECT_EQ(desktop.save_shown[0].Filter, "Elasto Mania Map File (*.bmp) :P|*.bmp");
  EXPECT_EQ(desktop.save_shown[0].Title, "Сохранить...");
  // The desktop records a dialog before answering it, so this is the name the second dialog opened
  // with, extension included.
  EXPECT_EQ(desktop.save_shown[1].FileName, (dir.path() / "first.bmp").string());
}

TEST_F(SavingTheMap, CancelWritesNothing) {
  const std::string existing = "keep me";
  const auto path = dir.Write("old.bmp", existing);
  desktop.save_answers.push_back(std::nullopt);  // the user declined the overwrite
  window.SaveMap.Click();
  EXPECT_EQ(ReadAll(path), existing);
  int files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path()))
    ++files;
  // Counting the files also catches a stray one left under another name.
  EXPECT_EQ(files, 2);  // the level and the old map
}

TEST_F(SavingTheMap, AFailingSaveShowsTheErrorAndKeepsWhatWasThere) {
  // The target is a folder holding a file: nothing can be written in its place.
  const auto folder = dir.path() / "taken.bmp";
  std::filesystem::create_directory(folder);
  const auto inside = folder / "inside";
  std::ofstream(inside) << "kept";
  const auto map = window.Map.Picture();
  // Two ways to fail: the target is itself a folder, or its parent folder does not exist.
  for (const auto& target : {folder, dir.path() / "missing" / "map.bmp"}) {
    SCOPED_TRACE(target.string());
    desktop.errors.clear();
    desktop.save_answers.push_back(target.string());
    window.SaveMap.Click();
    ASSERT_EQ(desktop.errors.size(), 1u);
    // rfind from position 0 can match only at the start, so this tests the prefix and leaves the
    // rest of the message open.
    EXPECT_EQ(desktop.errors[0].rfind("Cannot create file \"", 0), 0u) << desktop.errors[0];
  }
  EXPECT_EQ(ReadAll(inside), "kept");
  // A failed save must not create the missing parent folder.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "missing"));
  EXPECT_EQ(window.Map.Picture(), map);
  EXPECT_TRUE(window.SaveMap.Enabled());
}

TEST_F(SavingTheMap, ThroughALinkTheLinkStaysAndItsTargetGetsTheMap) {
  if (!CanMakeSymlinks()) GTEST_SKIP() << "symbolic links cannot be made here";
  std::filesystem::create_directory(dir.path() / "maps");
  const auto target = dir.Write("maps/real.bmp", "an older map");
  const auto link = dir.path() / "link.bmp";
  // A relative link target is resolved from the link's own folder, so this names the file in maps
  // whatever the working directory is.
  std::filesystem::create_symlink("maps/real.bmp", link);
  desktop.save_answers.push_back(link.string());
  window.SaveMap.Click();
  ASSERT_TRUE(desktop.errors.empty()) << desktop.errors.front();
  // symlink_status looks at the link itself. Had the save replaced the link with a plain file,
  // this would fail.
  EXPECT_TRUE(std::filesystem::is_symlink(std::filesystem::symlink_status(link)));
  ExpectSavedMap(target);
}

TEST(SavingWithoutAMap, AskForNothing) {
  ScriptedDesktop desktop;
  TVelmora window(desktop);
  window.FormCreate({});
  window.SaveMap.Click();  // disabled
  // Calls the handler directly, past the disabled button, so the handler itself has to notice that
  // there is no map.
  window.SaveMapClick();   // and when called all the same
  EXPECT_TRUE(desktop.save_shown.empty());
  EXPECT_TRUE(desktop.errors.empty());
}

}  // namespace
}  // namespace velmora
