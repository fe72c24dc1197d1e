// The describers: a refusal's advice follows the front end that asked, and every cause has its
// line in both languages, beginning with the file it is about.
#include <gtest/gtest.h>

#include <string>

#include "request/describe.h"

namespace velmora::request {
namespace {

// Checks the sentences Describe makes of a Refusal, with the fields filled by hand so that no file
// is read and no map drawn. NotFound builds the refusal for a replay whose level was not found;
// its version, front end and searched places then select the wording. Version 131 is reported by
// the level's stored name, version 120 by its identifier. The second test goes through a list of
// causes in both languages and then pins the full sentence of two of them.
Refusal NotFound(std::int32_t version, FrontEnd from, std::vector<std::string> places) {
  Refusal r;
  r.Why = Cause::LevelNotFound;
  r.Result = Outcome::Unmatched;
  r.File = "r.rec";
  r.Version = version;
  r.LevelId = 7;
  r.LevelName = "a.lev";
  r.From = from;
  r.Places = std::move(places);
  return r;
}

TEST(Describe, ALevelNotFoundAdvisesWhatTheFrontEndTakes) {
  const struct {
    Refusal Why;
    const char* English;
  } cases[] = {
      {NotFound(131, FrontEnd::CommandLine, {}),
       "r.rec: the level file a.lev that the replay names is not beside it: give LEVEL"},
      {NotFound(131, FrontEnd::Batch, {}),
       "r.rec: the level file a.lev that the replay names is not beside it: give --levels DIR"},
      {NotFound(131, FrontEnd::Batch, {"L1", "L2"}),
       "r.rec: the level file a.lev that the replay names is not beside it nor in L1, L2"},
      {NotFound(120, FrontEnd::CommandLine, {"L"}),
       "r.rec: no level file beside it or in L has the identifier 7 it was recorded on: give "
       "LEVEL"},
      {NotFound(120, FrontEnd::Page, {}),
       "r.rec: no level file beside it has the identifier 7 it was recorded on: choose its level "
       "file too"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Describe(c.Why, Language::English), c.English);
    // With position 0, rfind can match only at the very start, so this is a starts-with test; the
    // Russian wording itself is not compared here.
    EXPECT_EQ(Describe(c.Why, Language::Russian).rfind("r.rec: ", 0), 0u);
  }
}

TEST(Describe, EveryCauseBeginsWithItsFileInBothLanguages) {
  for (const Cause why : {Cause::NotALevel, Cause::NotAReplay, Cause::ReplayAsLevel,
                          Cause::LevelNotFound, Cause::NotTheLevel, Cause::OverPixelBudget,
                          Cause::TimeLimit, Cause::OutOfMemory, Cause::Unexpected}) {
    // The fields of several causes are filled at once, so that only Why has to change between
    // rounds.
    Refusal r;
    r.Why = why;
    r.File = "f.lev";
    r.Width = r.Height = 10;
    r.Bytes = 320;
    r.MaxPixels = 5;
    r.Seconds = 0.5;
    r.Doing = "nesting the polygons";
    r.Text = "what an exception said";
    for (const Language language : {Language::English, Language::Russian}) {
      const std::string text = Describe(r, language);
      EXPECT_EQ(text.rfind("f.lev: ", 0), 0u) << text;
      // The prefix "f.lev: " is 7 bytes long, so a size above 8 demands at least two bytes of
      // message after it.
      EXPECT_GT(text.size(), 8u) << text;
    }
  }
  Refusal budget;
  budget.Why = Cause::OverPixelBudget;
  budget.File = "f.lev";
  budget.Width = 1000;
  budget.Height = 2000;
  // A row of 1000 pixels at 3 bytes is 3000 bytes, and 2000 rows make 6000000; divided by 1048576
  // that is 5.72, printed as 5,7 with the Russian decimal comma.
  budget.Bytes = 6000000;
  budget.MaxPixels = 100;
  EXPECT_EQ(Describe(budget, Language::Russian),
            "f.lev: карта была бы 1000\u00D72000 пикселей, точечный рисунок 6000000 байт (5,7 "
            "МиБ), больше "
            "предела в 100 пикселей; --max-pixels N позволяет больше");
  Refusal late;
  late.Why = Cause::TimeLimit;
  late.File = "f.lev";
  late.Seconds = 0.8;
  late.Doing = "nesting the polygons";
  EXPECT_EQ(
      Describe(late, Language::English),
      "f.lev: gave up after 0.8 s: still nesting the polygons; --time-limit SECONDS allows more");
}

}  // namespace
}  // namespace velmora::request
