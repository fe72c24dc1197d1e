// Which candidate a replay is drawn over: the one rule for the command line, the batch and the
// page.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "examples/bundled_examples.h"
#include "platform/file_source.h"
#include "platform/path_text.h"
#include "request/describe.h"
#include "request/replay_level.h"
#include "test_files.h"

namespace velmora::request {
namespace {

namespace fs = std::filesystem;

// Checks which of several candidate files FindReplayLevel picks for a replay, and which files
// LevelFilesBeside offers as candidates. A version 131 replay stores its level's name, so a
// matching file of that name wins, and another file with the right identifier is taken only with a
// warning. A version 120 replay is matched by identifier alone. The fixtures are real level and
// replay bytes written to a temporary folder.
TEST(FindReplayLevel, TheStoredNameFirstThenTheFirstOfItsIdentifierWithAWarning) {
  using namespace samples;
  TempDir dir;
  fs::create_directories(dir.path() / "a");
  // Two folders keep ride131.lev and RIDE131.LEV apart even on a file system that ignores case.
  fs::create_directories(dir.path() / "b");
  const std::string ride = Pot14Bytes(Ride131Example());
  const std::string across = Pot06Bytes(AcrossExample());
  const fs::path right = dir.Write("b/RIDE131.LEV", ride);       // the name, any case
  const fs::path copy = dir.Write("a/copy.lev", ride);           // its identifier, another name
  const fs::path impostor = dir.Write("a/ride131.lev", across);  // the name, not the level
  const fs::path across_level = dir.Write("a/across.lev", across);
  const OpenedReplay r131(SharedFiles(), dir.Write("r131.rec", ReplayBytes(Ride131Replay())));
  const OpenedReplay r120(SharedFiles(), dir.Write("r120.rec", ReplayBytes(Across120Replay())));
  ASSERT_TRUE(r131.Readable() && r120.Readable());

  struct Case {
    const char* Label;
    const OpenedReplay& Replay;
    std::vector<fs::path> Candidates;
    std::optional<fs::path> Chosen;
    bool Warned;
    std::optional<fs::path> Tried;
  };
  // In the second case the impostor has the name but another level's content, and the copy has the
  // content but another name; the search still goes on to the third file, which has both, and
  // gives no warning. Tried is set only when a file of the name failed and nothing else matched.
  const Case cases[] = {
      {"the name wins over an earlier copy", r131, {copy, right}, right, false, {}},
      {"a failing name, then the copy", r131, {impostor, copy, right}, right, false, {}},
      {"no passing name: the copy, said", r131, {impostor, copy}, copy, true, {}},
      {"nothing of the name: the copy, said", r131, {across_level, copy}, copy, true, {}},
      {"a failing name alone", r131, {across_level, impostor}, {}, false, impostor},
      {"nothing at all", r131, {}, {}, false, {}},
      {"120: the first that passes", r120, {copy, across_level, impostor}, across_level, false, {}},
      {"120: none passes", r120, {copy, right}, {}, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Label);
    const LevelChoice choice = FindReplayLevel(c.Replay, c.Candidates);
    EXPECT_EQ(choice.Level, c.Chosen);
    EXPECT_EQ(choice.Chosen.has_value(), c.Warned);
    EXPECT_EQ(choice.Tried, c.Tried);
    if (c.Tried) {
      EXPECT_EQ(choice.TriedMatch.Result, LevelMatch::Differs);
    }
  }
  // The warning names the replay, the file of its name that failed, and the one drawn.
  const LevelChoice said = FindReplayLevel(r131, std::vector<fs::path>{impostor, copy});
  ASSERT_TRUE(said.Chosen);
  EXPECT_EQ(Describe(*said.Chosen, Language::English),
            r131.Name() + ": warning: " + Utf8OfPath(impostor) +
                " is not the level the replay was recorded on; " + Utf8OfPath(copy) +
                ", which has its identifier, is drawn instead");
}

TEST(FindReplayLevel, TheFilesBesideAReplayAreItsFoldersLevelsInNameOrder) {
  TempDir dir;
  fs::create_directories(dir.path() / "sub.lev");  // a folder, whatever its name
  // The files are written out of order, b before a, so the sorted result cannot come from the
  // order of creation. The extensions .lev, .leb and .vel count as levels in either case; the
  // replay itself and the text file do not.
  const fs::path b = dir.Write("b.LEB", "x");
  const fs::path a = dir.Write("a.lev", "x");
  const fs::path c = dir.Write("c.vel", "x");
  dir.Write("d.rec", "x");
  dir.Write("e.txt", "x");
  EXPECT_EQ(LevelFilesBeside(dir.path() / "d.rec"), (std::vector<fs::path>{a, b, c}));
}

}  // namespace
}  // namespace velmora::request
