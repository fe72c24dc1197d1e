// One request's way to its map without a file system round trip: drawn into a worker, encoded
// into memory exactly as it is saved, and every failure a typed refusal.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "draw_steps.h"
#include "examples/bundled_examples.h"
#include "examples/level_writer.h"
#include "examples/replay_writer.h"
#include "platform/checked_math.h"
#include "request/describe.h"
#include "request/map_request.h"
#include "request/window_texts.h"
#include "test_files.h"

namespace velmora::request {
namespace {

namespace fs = std::filesystem;

// Takes map requests through DrawInput and then EncodeMap or SaveMap, and compares the bytes,
// tallies, warnings and refusals that come out. A failure is returned in the Refused field of the
// DrawnInput, and Describe turns it into text. The drawn bitmap stays in the worker, which a test
// reuses from call to call, so a map has to be encoded before the next draw. The tests ahead of
// the fixture check the overflow-aware arithmetic and the pixel budget with no worker at all.
std::string FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

MapRequest OfLevel(const std::string& level) {
  MapRequest request;
  request.Level = level;
  return request;
}

// GoogleTest builds a new fixture for each test, so the folder, the nested level and the worker
// are not carried from one test to the next. TempDir deletes its folder with the fixture, and
// nested_ is a path into that folder.
class DrawInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    nested_ =
        dir_.Write(samples::kNestedFile, samples::Pot14Bytes(samples::NestedExample())).string();
  }
  TempDir dir_;
  std::string nested_;
  Worker worker_{1};
};

TEST(CheckedMath, ASizeThatDoesNotFitIsNoneInsteadOfWrapping) {
  // 3037000499 is the largest integer whose square fits in 63 bits; the square of the next one
  // exceeds INT64_MAX by 145474193 and gives no value.
  EXPECT_EQ(CheckedMul(3037000499, 3037000499), std::int64_t{9223372030926249001});
  EXPECT_EQ(CheckedMul(3037000500, 3037000500), std::nullopt);
  // -2^62 times 2 is exactly INT64_MIN and must be accepted, while negating INT64_MIN would need
  // 2^63, one more than INT64_MAX.
  EXPECT_EQ(CheckedMul(-4611686018427387904, 2), INT64_MIN);
  EXPECT_EQ(CheckedMul(INT64_MIN, -1), std::nullopt);
  EXPECT_EQ(CheckedAdd(INT64_MAX, 1), std::nullopt);
  EXPECT_EQ(CheckedAdd(INT64_MAX, -1), INT64_MAX - 1);
}

TEST(PixelBudget, TheLargestMapIsRefusedWithASizeThatDidNotOverflow) {
  // 2^31 - 1 square: a stride of 6442450944 bytes times the height is beyond 63 bits.
  const auto huge = OverPixelBudget("big.lev", INT32_MAX, INT32_MAX, kDefaultMaxPixels);
  ASSERT_TRUE(huge);
  // -1 stands for a byte count that does not fit; Describe then writes "more than 2^63 bytes" in
  // place of a number.
  EXPECT_EQ(huge->Bytes, -1);
  EXPECT_EQ(
      Describe(*huge, Language::English),
      "big.lev: the map would be 2147483647\u00D72147483647 pixels, a bitmap of more than 2^63 "
      "bytes, more than the limit of 536870912 pixels; --max-pixels N allows more");
  // Here the byte count does fit: 65536 pixels at 3 bytes are 196608 per row, times 65536 rows is
  // 12884901888, which is 12 times 2^30. The refusal comes from the pixels, 2^32 against a limit
  // of 2^29.
  const auto wide = OverPixelBudget("w.lev", 65536, 65536, kDefaultMaxPixels);
  ASSERT_TRUE(wide);
  EXPECT_EQ(
      Describe(*wide, Language::English),
      "w.lev: the map would be 65536\u00D765536 pixels, a bitmap of 12884901888 bytes (12.0 GiB), "
      "more than the limit of 536870912 pixels; --max-pixels N allows more");
  // Within a budget that large, whatever the bitmap's bytes would be; and at its very edge.
  EXPECT_FALSE(OverPixelBudget("big.lev", INT32_MAX, INT32_MAX, INT64_MAX));
  // The limit is inclusive: 65536 times 65536 is 2^32 pixels, which passes a limit of 2^32 and is
  // refused at one less.
  EXPECT_FALSE(OverPixelBudget("w.lev", 65536, 65536, std::int64_t{1} << 32));
  EXPECT_TRUE(OverPixelBudget("w.lev", 65536, 65536, (std::int64_t{1} << 32) - 1));
}

TEST_F(DrawInputTest, AMapEncodedIntoMemoryIsTheFileItsSaveWrites) {
  for (const MapFormat format : {MapFormat::Bmp, MapFormat::Png, MapFormat::Svg}) {
    SCOPED_TRACE(std::string(FormatName(format)));
    MapRequest request;
    request.Level = nested_;
    request.Format = format;
    DrawnInput drawn = DrawInput(request, worker_);
    // The message is evaluated only when the assertion fails, so Refused is dereferenced only when
    // it holds a refusal.
    ASSERT_FALSE(drawn.Refused) << Describe(*drawn.Refused, Language::English);
    EXPECT_EQ(drawn.Layout, LevelKind::Pot14);
    EXPECT_EQ(drawn.Title, "Пример");
    EXPECT_EQ(drawn.Width, 587);
    MemorySink memory;
    EncodeMap(drawn, worker_, format, memory);
    ASSERT_FALSE(drawn.Refused);

    const fs::path file = dir_.path() / ("map." + std::string(FormatName(format)));
    // The save gets a fresh draw of the same request, so neither output depends on what encoding
    // the first one left behind.
    DrawnInput again = DrawInput(request, worker_);
    SaveMap(again, worker_, MapTarget::File(file));
    // Refused is looked at again after the save, because a failure in writing is reported in the
    // same DrawnInput as a failure in drawing.
    ASSERT_FALSE(again.Refused);
    EXPECT_EQ(memory.Bytes(), FileBytes(file));
  }
}

TEST_F(DrawInputTest, AMapDrawnWholeEncodesInEveryFormat) {
  MapRequest request;
  request.Level = nested_;
  // The format is left at its default here, and the one drawing is then encoded in a format the
  // request did not name. The bytes must equal those of a request that named the format from the
  // start.
  DrawnInput drawn = DrawInput(request, worker_);
  for (const MapFormat format : {MapFormat::Png, MapFormat::Svg, MapFormat::Bmp}) {
    SCOPED_TRACE(std::string(FormatName(format)));
    MemorySink memory;
    EncodeMap(drawn, worker_, format, memory);
    ASSERT_FALSE(drawn.Refused);
    MapRequest direct = request;
    direct.Format = format;
    // This draw goes into the same worker and takes the place of the bitmap behind drawn, so
    // memory has to be filled before it, and drawn has to be drawn again before the next round.
    DrawnInput own = DrawInput(direct, worker_);
    MemorySink expected;
    EncodeMap(own, worker_, format, expected);
    EXPECT_EQ(memory.Bytes(), expected.Bytes());
    drawn = DrawInput(request, worker_);  // the worker's bitmap again
  }
}

TEST_F(DrawInputTest, EveryFailureIsARefusalOfItsCause) {
  const std::string missing = (dir_.path() / "missing.lev").string();
  const std::string noise = dir_.Write("noise.lev", "not a level at all").string();
  const std::string ride =
      dir_.Write("ride.rec", samples::ReplayBytes(samples::Ride131Replay())).string();
  // An empty English means that the text is not compared for that case; its cause, outcome and
  // usage flag still are.
  struct Case {
    const char* Label;
    MapRequest Request;
    Cause Why;
    Outcome Result;
    bool BadUsage;
    std::string English;
  };
  // The nested level is 587 pixels wide at the default size, so a limit of 1000 is already passed
  // by two rows, 1174 pixels.
  MapRequest budget;
  budget.Level = nested_;
  budget.MaxPixels = 1000;
  MapRequest onto_itself;
  onto_itself.Level = nested_;
  onto_itself.Output = nested_;
  // No level is given, and this test writes no ride131.lev beside the replay, so the search fails.
  // From selects the advice: the batch is told of --levels.
  MapRequest lonely;
  lonely.Replay = ride;
  lonely.From = FrontEnd::Batch;
  const Case cases[] = {
      {"missing", OfLevel(missing), Cause::Framework, Outcome::Failed, false,
       missing + ": cannot open: No such file or directory"},
      {"not a level", OfLevel(noise), Cause::NotALevel, Outcome::NotRecognised, false, ""},
      {"a replay as the level", OfLevel(ride), Cause::ReplayAsLevel, Outcome::Failed, true,
       ride + ": a replay, not a level: give it as --replay " + ride},
      {"over the budget", budget, Cause::OverPixelBudget, Outcome::Failed, false, ""},
      {"onto its level", onto_itself, Cause::OutputIsAnInput, Outcome::Failed, true,
       "The output " + nested_ + " is the same file as the level " + nested_ +
           ": the map would overwrite it; nothing written"},
      {"no level for the replay", lonely, Cause::LevelNotFound, Outcome::Unmatched, false,
       ride + ": the level file ride131.lev that the replay names is not beside it: give --levels "
              "DIR"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Label);
    const DrawnInput drawn = DrawInput(c.Request, worker_);
    // Refused is dereferenced below, hence ASSERT; a failure here ends the whole test, not just
    // this case.
    ASSERT_TRUE(drawn.Refused);
    EXPECT_EQ(drawn.Refused->Why, c.Why);
    EXPECT_EQ(drawn.Result(), c.Result);
    // BadUsage is expected only where the request itself mixes up its files: a replay given as the
    // level, or an output that is its own input.
    EXPECT_EQ(drawn.Refused->BadUsage, c.BadUsage);
    if (!c.English.empty()) {
      EXPECT_EQ(Describe(*drawn.Refused, Language::English), c.English);
    }
  }
}

TEST_F(DrawInputTest, TheRussianDescriberUsesTheWindowsOwnWords) {
  const std::string noise = dir_.Write("noise.lev", "not a level at all").string();
  const DrawnInput refused = DrawInput(OfLevel(noise), worker_);
  ASSERT_TRUE(refused.Refused);
  // The expected Russian text is built from the window's own constant, so the two cannot drift
  // apart unnoticed; the English one is spelled out.
  EXPECT_EQ(Describe(*refused.Refused, Language::Russian), noise + ": " + kNotALevelMessage);
  EXPECT_EQ(Describe(*refused.Refused, Language::English),
            noise +
                ": not a level file of any supported layout (\"POT06\", \"@@^!@\", \"POT14\" or "
                "the grid)");

  MapRequest large;
  large.Level = nested_;
  // A scale above the limit is no refusal: 30 is replaced by 24, the map is drawn, and a single
  // warning tells of it.
  large.Size = {SizeBy::Scale, 30, {}};
  const DrawnInput limited = DrawInput(large, worker_);
  ASSERT_FALSE(limited.Refused);
  ASSERT_EQ(limited.Warnings.size(), 1u);
  EXPECT_EQ(limited.Warnings[0].Kind, WarningKind::ScaleLimited);
  EXPECT_EQ(Describe(limited.Warnings[0], Language::Russian), nested_ + ": " + kScaleTooLarge);
  EXPECT_EQ(Describe(limited.Warnings[0], Language::English),
            nested_ +
                ": warning: the scale is unreasonably large and could make the program unusable: "
                "24 is used");
}

// A replay's whole ride: each rider's tally for the report, each damaged tail a warning in
// both languages, and the map the same whatever the tail holds.
TEST_F(DrawInputTest, AReplaysWholeRideIsTalliedAndItsDamageWarned) {
  samples::LevelDescription level;
  level.Polygons = {polygon{-1, 0, {{0, 0}, {20, 0}, {20, 10}, {0, 10}}}};
  // The replay counts killers, apples, flowers, start: here 0 killer, 1 apple, 2 and 3 flowers,
  // 4 start, whatever the order in the file.
  level.Objects = {{1, 0, 2, 2}, {4, 0, 3, 3}, {2, 0, 4, 4}, {3, 0, 5, 5}, {1, 0, 6, 6}};
  // The replay below stores the same identifier, 99, and the same file name, so the level matches
  // it and no warning about the level is added.
  level.Identifier = 99;
  const std::string lev = dir_.Write("ride.lev", samples::Pot14Bytes(level)).string();
  const auto stored = [](double seconds) { return seconds * 1000 / kRideTimeUnit; };
  // 31 frames span 30 intervals, which puts the last frame at 1 s; rider 2 gets the first 16 of
  // them and so ends at 0.5 s.
  std::vector<samples::ReplayFrame> frames(31);
  for (std::size_t i = 0; i < frames.size(); ++i)
    frames[i] = {1.0f + 0.5f * static_cast<float>(i), -2.0f};
  samples::ReplayDescription ride{131, 99, "ride.lev", frames};
  // Rider 1 takes the apple and ends at flower 3 on its last frame (1 s).
  ride.Events = {{stored(0.5), 1, 0, 0, 0}, {stored(0.5), 1, 4, 0, 0}, {stored(1.0), 3, 0, 0, 0}};
  // Rider 2 ends at a flower touched long before its end, then a ground touch: no finish.
  samples::ReplayRider second{
      std::vector<samples::ReplayFrame>(frames.begin(), frames.begin() + 16),
      {{stored(0.1), 2, 0, 0, 0}, {stored(0.2), 0, 1, 0, 0}}};
  ride.SecondRider = second;

  // Writes the bytes as ride.rec, replacing the previous one, so that warnings name the same path
  // each time. The map is encoded before returning, while the worker still holds it.
  const auto draw = [&](const std::string& bytes) {
    const std::string rec = dir_.Write("ride.rec", bytes).string();
    MapRequest request;
    request.Replay = rec;
    request.Level = lev;
    DrawnInput drawn = DrawInput(request, worker_);
    // An ASSERT cannot be used here: it returns without a value, and this lambda returns a pair.
    EXPECT_FALSE(drawn.Refused);
    MemorySink map;
    EncodeMap(drawn, worker_, MapFormat::Bmp, map);
    return std::make_pair(std::move(drawn), map.Bytes());
  };
  const std::string whole = samples::ReplayBytes(ride);
  const auto [drawn, map] = draw(whole);
  EXPECT_TRUE(drawn.Warnings.empty());
  ASSERT_EQ(drawn.Riders.size(), 2u);
  EXPECT_EQ(drawn.Riders[0].Frames, 31);
  // Two events at 0.5 s name object 1, the apple, yet the tally is one apple.
  EXPECT_EQ(drawn.Riders[0].Apples, 1);
  ASSERT_TRUE(drawn.Riders[0].FinishSeconds);
  EXPECT_DOUBLE_EQ(*drawn.Riders[0].FinishSeconds, 1.0);
  EXPECT_EQ(drawn.Riders[1].Frames, 16);
  EXPECT_EQ(drawn.Riders[1].Apples, 0);
  EXPECT_FALSE(drawn.Riders[1].FinishSeconds);

  // The tail cut in rider 2's header; and rider 1's own end marker replaced.
  const std::int64_t second_at = 36 + 27 * 31 + 4 + 16 * 3 + 4;
  // Rider 2's ride starts at 36 + 27 * 31 + 4 + 16 * 3 + 4 = 929: 27 bytes for each of 31 frames
  // and 16 for each of 3 events, the final 4 being rider 1's end marker at 925. The first case
  // keeps 931 bytes, two of them rider 2's.
  std::string marker = whole;
  // 'X' is byte 0x58 and becomes the low byte of a little-endian number, which then reads
  // 0x492F58, the 4796248 in the warning.
  marker[static_cast<std::size_t>(second_at - 4)] = 'X';
  struct Case {
    std::string Bytes;
    std::size_t Riders;
    std::string English, Russian;
  };
  const std::string rec = (dir_.path() / "ride.rec").string();  // as Write names it
  const std::vector<Case> cases = {
      {whole.substr(0, static_cast<std::size_t>(second_at + 2)), 1,
       rec + ": warning: the file ends at offset " + std::to_string(second_at + 2) +
           ", inside rider 2's ride: the rest of the replay is not there",
       rec + ": предупреждение: файл кончается на смещении " + std::to_string(second_at + 2) +
           ", посреди заезда гонщика 2: остального в нём нет"},
      {marker, 1,
       rec + ": warning: rider 1's ride has no end marker at offset " +
           std::to_string(second_at - 4) +
           " (4796248 is there): the rest of the replay is not read",
       rec + ": предупреждение: у заезда гонщика 1 нет метки конца на смещении " +
           std::to_string(second_at - 4) + " (там 4796248): остальное не читается"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.English);
    const auto [damaged, damaged_map] = draw(c.Bytes);
    ASSERT_EQ(damaged.Warnings.size(), 1u);
    EXPECT_EQ(damaged.Warnings[0].Kind, WarningKind::RideTail);
    EXPECT_EQ(Describe(damaged.Warnings[0], Language::English), c.English);
    EXPECT_EQ(Describe(damaged.Warnings[0], Language::Russian), c.Russian);
    // Both kinds of damage lose rider 2 and keep rider 1, whose ride was complete before the
    // damaged place.
    EXPECT_EQ(damaged.Riders.size(), c.Riders);
    // The undamaged map was drawn from a replay with two riders, so equality also shows that rider
    // 2 adds nothing to a map drawn with the default settings.
    EXPECT_EQ(damaged_map, map);
  }
}

}  // namespace
}  // namespace velmora::request
