// The window's way through a replay (FileOpened -> ReadRecord, its dialog, ReadLevel and the
// path) against the core's rule for the same files (OpenedReplay and ReadWithLevel): the same
// model, the same message and the same error, whatever the files hold.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "level/model_checks.h"
#include "level/open_level.h"
#include "level/open_replay.h"
#include "level/replay_bytes.h"
#include "level_fixture.h"
#include "platform/errors.h"
#include "platform/file_source.h"
#include "request/window_texts.h"
#include "window_fixture.h"

namespace velmora {
namespace {

constexpr std::int32_t kId = 0x01020304;

std::string Id(std::int32_t id) { return Bytes().I32(id).str(); }

const std::vector<Vertex> kRectangle = {{0, -7}, {10, -7}, {10, 3}, {0, 3}};

std::string Pot06Level(std::int32_t id, std::size_t size = 208) {
  Bytes b;
  b.Text("POT06").I32(id).PadTo(41).Text("Across").PadTo(100).F64(1).I32(4);
  for (const Vertex& v : kRectangle) b.F64(v.X).F64(v.Y);
  b.F64(0).PadTo(size);
  return b.str().substr(0, size);
}

std::string Pot14Level(std::int32_t id) {
  std::string bytes = Pot14Bytes("Elma", kRectangle, {{2, 2, 1}, {5, -5, 4}});
  return bytes.replace(7, 4, Id(id));
}

struct ChainCase {
  const char* what;
  std::string replay;
  std::string level;  // empty: the user picks the replay itself
  std::optional<ErrorKind> error;
  bool not_a_level;  // the level's message is shown
};

// The framework's text the window shows for each error of these cases.
std::string ShownFor(ErrorKind kind) {
  return kind == ErrorKind::Range ? kRangeErrorText : kOutOfMemoryText;
}

class ReplayChain : public WindowTest, public ::testing::WithParamInterface<ChainCase> {};

TEST_P(ReplayChain, TheWindowReadsAReplayAsTheCoreDoes) {
  const ChainCase& c = GetParam();
  Create();
  // An earlier level, whose extent and origin a replay read over no level keeps.
  const auto before = dir.Write("before.lev", Pot14WithExtent(40, 30, "Before"));
  window.Guarded([&] { window.FileOpened(before.string()); });
  LevelModel core = window.Level;

  const auto replay = dir.Write("ride.rec", c.replay);
  const auto level = c.level.empty() ? replay : dir.Write("level.lev", c.level);
  // A pick that does not match is asked again; the user then cancels.
  desktop.open_answers = {level.string(), std::nullopt};
  window.Guarded([&] { window.FileOpened(replay.string()); });

  const NonSharedFileOpener files;
  OpenedReplay opened(files, replay);
  std::optional<ErrorKind> error;
  bool not_a_level = false;
  try {
    const ReplayWithLevel read = ReadWithLevel(opened, level, core);
    not_a_level = read.Level.Refused.has_value();
  } catch (const Error& e) {
    error = e.kind();
  }

  ExpectSameModel(window.Level, core);
  EXPECT_EQ(error, c.error);
  EXPECT_EQ(not_a_level, c.not_a_level);
  EXPECT_EQ(desktop.messages, not_a_level ? std::vector<std::string>{request::kNotALevelMessage}
                                          : std::vector<std::string>{});
  EXPECT_EQ(desktop.errors,
            error ? std::vector<std::string>{ShownFor(*error)} : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Files, ReplayChain,
    ::testing::Values(
        ChainCase{"Across", AcrossReplay(2, kId, {2.5f, 4.0f}, {3.0f, -1.0f}).str(),
                  Pot06Level(kId), std::nullopt, false},
        ChainCase{"Elma", ElmaReplay(2, kId, "LEVEL.LEV", {2.5f, 4.0f}, {3.0f, -1.0f}).str(),
                  Pot14Level(kId), std::nullopt, false},
        ChainCase{"Across_other_level", AcrossReplay(1, kId, {2.5f}, {3.0f}).str(),
                  Pot06Level(kId + 1), std::nullopt, false},
        ChainCase{"Across_level_too_short", AcrossReplay(1, kId, {2.5f}, {3.0f}).str(),
                  Pot06Level(kId, 207), std::nullopt, true},
        ChainCase{"Elma_match_of_no_layout", ElmaReplay(1, kId, "X.LEV", {2.5f}, {3.0f}).str(),
                  std::string("NOTLEV\0", 7) + Id(kId), std::nullopt, true},
        ChainCase{"Elma_replay_itself", ElmaReplay(1, kId, "X.LEV", {2.5f}, {3.0f}).str(), "",
                  std::nullopt, false},
        ChainCase{"version_119", Bytes().I32(1).I32(119).I32(kId).Zeros(16).str(), Pot06Level(kId),
                  std::nullopt, false},
        ChainCase{"negative_frame_count", AcrossReplay(-1, kId, {2.5f}, {3.0f}).str(),
                  Pot06Level(kId), ErrorKind::Range, false},
        ChainCase{"frame_count_beyond_the_file",
                  AcrossReplay(0x7FFFFFFF, kId, {2.5f}, {3.0f}).str(), Pot06Level(kId),
                  ErrorKind::CountBeyondFile, false}),
    [](const auto& p) { return std::string(p.param.what); });

}  // namespace
}  // namespace velmora
