// A batch on a share of a machine or of many: the default jobs follow the CPUs the process may
// use; shards of one run draw every input once; inputs come from a list; --update skips maps
// that are new enough.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include <chrono>
#include <map>
#include <set>
#include <tuple>

#include "batch_pack.h"
#include "files_from.h"
#include "platform/usable_cpus.h"
#include "process.h"
#include "shard.h"
#include "test_files.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Tests how a batch is divided, fed and repeated, first through the parsing functions directly and
// then through the program. Shard texts and path lists go to the parsers; the fixture then runs
// whole, sharded, listed and updating batches over one pack and compares them by two views: the
// maps on disk with their bytes, and the entries of the JSON report. Outputs are taken relative to
// each run's own folder, so runs into different folders can be compared. The last test pins the
// process to chosen CPUs and reads the default job count from the help text.
TEST(Shard, KOfNIsParsedWithinItsRangeAndTheHashIsFnv1a64) {
  struct Case {
    const char* Text;
    // Empty where the text must be refused.
    std::optional<std::pair<std::uint64_t, std::uint64_t>> Share;
  };
  // The index must be below the count, so 4/4 fails and 0/0 has no index at all. The largest count
  // is 2^64 - 1 with an index one less; 2^64 must be refused, not wrapped round to 0. Signs,
  // spaces, hexadecimal and a third part are refused too.
  const Case cases[] = {
      {"0/1", std::pair<std::uint64_t, std::uint64_t>{0, 1}},
      {"3/4", std::pair<std::uint64_t, std::uint64_t>{3, 4}},
      {"18446744073709551614/18446744073709551615",
       std::pair<std::uint64_t, std::uint64_t>{18446744073709551614u, 18446744073709551615u}},
      {"4/4", std::nullopt},
      {"0/0", std::nullopt},
      {"1", std::nullopt},
      {"/2", std::nullopt},
      {"1/", std::nullopt},
      {"-1/2", std::nullopt},
      {"+1/2", std::nullopt},
      {"1/2 ", std::nullopt},
      {"a/2", std::nullopt},
      {"0x1/2", std::nullopt},
      {"0/18446744073709551616", std::nullopt},
      {"1/2/3", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    const std::optional<cli::Shard> share = cli::ParseShard(c.Text);
    // Fatal on a mismatch, so the expected share is known to exist when it is dereferenced below.
    ASSERT_EQ(share.has_value(), c.Share.has_value());
    if (share) {
      EXPECT_EQ(std::make_pair(share->Index, share->Count), *c.Share);
    }
  }
  // The published test values of FNV-1a 64: the hash the manual documents.
  EXPECT_EQ(cli::Fnv1a64(""), 0xcbf29ce484222325u);
  // One byte runs a single round, which tells FNV-1a (XOR, then multiply) from FNV-1, which
  // multiplies first.
  EXPECT_EQ(cli::Fnv1a64("a"), 0xaf63dc4c8601ec8cu);
  EXPECT_EQ(cli::Fnv1a64("foobar"), 0x85944171f73967e8u);
  // Names joined by "/" on every system.
  EXPECT_EQ(cli::ShardOf(fs::path("pack") / "A.lev", 1000), cli::Fnv1a64("pack/A.lev") % 1000);
}

TEST(FilesFrom, AListIsSplitAtItsSeparatorAndEmptyPathsSkipped) {
  using List = std::vector<std::string>;
  // The doubled break and the final one each leave an empty piece, which is dropped; the space
  // inside a name is kept.
  EXPECT_EQ(cli::SplitList("a.lev\npack\n\nb c.rec\n", '\n'), (List{"a.lev", "pack", "b c.rec"}));
  // A last path needs no separator after it.
  EXPECT_EQ(cli::SplitList("last", '\n'), List{"last"});
  EXPECT_EQ(cli::SplitList("", '\n'), List{});
  EXPECT_EQ(cli::SplitList("dos.lev\r\n", '\n'), List{"dos.lev\r"});  // bytes as they are
  // Without the size, a std::string made from this array would end at the first NUL. The size less
  // one drops just the terminator the compiler adds, leaving 22 bytes with the doubled and the
  // final NUL in them.
  static constexpr char kNul[] = "line\nbreak.lev\0\0x.lev\0";
  EXPECT_EQ(cli::SplitList(std::string(kNul, sizeof kNul - 1), '\0'),
            (List{"line\nbreak.lev", "x.lev"}));
}

// Every file below the folder, relative to it, with its bytes.
std::map<std::string, std::string> FilesBelow(const fs::path& folder) {
  std::map<std::string, std::string> all;
  // A shard to which no drawable input falls may leave no output folder, and the iterator would
  // throw on a missing one.
  if (!fs::exists(folder)) return all;
  for (const auto& e : fs::recursive_directory_iterator(folder))
    if (e.is_regular_file())
      all[fs::relative(e.path(), folder).generic_string()] = ReadWholeFile(e.path());
  // The map is ordered by name, so two folders compare equal whatever order the file system lists
  // them in.
  return all;
}

class ScaleOut : public ::testing::Test {
 protected:
  // The standard input case passes a whole redirection in stdout_to, with both the output file and
  // the list to read.
  ProcessResult Render(const std::vector<std::string>& args, const std::string& stdout_to = {}) {
    return RunProcess(VELMORA_RENDER_BIN, args, streams_.path(), stdout_to);
  }
  std::string At(const std::string& relative) const {
    return (dir_.path() / fs::path(relative).make_preferred()).string();
  }
  // The report's entries as (path, output below `out`, outcome); no output: "".
  std::set<std::tuple<std::string, std::string, std::string>> Entries(const std::string& report,
                                                                      const std::string& out) {
    std::set<std::tuple<std::string, std::string, std::string>> entries;
    const json parsed = json::parse(ReadWholeFile(report));
    for (const json& e : parsed.at("inputs")) {
      // Relative to the run's own folder: out/pack/grid.vel.bmp and shard3-1/pack/grid.vel.bmp
      // both become pack/grid.vel.bmp.
      const std::string output =
          e.contains("output")
              ? fs::relative(e.at("output").get<std::string>(), out).generic_string()
              : "";
      entries.emplace(e.at("path"), output, e.at("outcome"));
    }
    return entries;
  }

  TempDir dir_;
  TempDir streams_;
};

TEST_F(ScaleOut, TheShardsOfARunDrawEveryInputOnceAndTheirUnionIsTheWholeRun) {
  WritePack(dir_);
  const auto whole = Render({At("pack"), "-O", At("all"), "--json", At("all.json")});
  ASSERT_EQ(whole.ExitCode, 1) << whole.Err;  // the pack holds files that fail
  const auto all_maps = FilesBelow(At("all"));
  const auto all_entries = Entries(At("all.json"), At("all"));
  ASSERT_EQ(all_entries.size(), 13u);
  // One shard of one must equal the plain run; seven shards over 13 inputs leave some with very
  // few.
  for (const int n : {1, 3, 7}) {
    SCOPED_TRACE(n);
    std::map<std::string, std::string> maps;
    std::set<std::tuple<std::string, std::string, std::string>> entries;
    // Summed apart from the set, because the set would hide an input reported by two shards.
    std::size_t entry_count = 0;
    for (int k = 0; k < n; ++k) {
      const std::string tag = std::to_string(n) + "-" + std::to_string(k);
      const std::string out = At("shard" + tag), report = At("shard" + tag + ".json");
      const auto r =
          Render({At("pack"), "-O", out, "--shard", std::to_string(k) + "/" + std::to_string(n),
                  "--json", report, "-j", "2"});
      // A shard ends with 0 or 1 depending on whether a failing file falls to it; 2 would be a
      // usage error.
      ASSERT_LE(r.ExitCode, 1) << r.Err;
      // The insertion fails when an earlier shard already drew a map of that name.
      for (auto& [name, bytes] : FilesBelow(out))
        EXPECT_TRUE(maps.emplace(name, bytes).second) << name;
      const auto some = Entries(report, out);
      entry_count += some.size();
      entries.insert(some.begin(), some.end());
    }
    EXPECT_EQ(entry_count, all_entries.size());  // no input in two shards
    // A replay and its level may fall to different shards, so equality with the whole run also
    // means that a shard finds levels it does not draw itself.
    EXPECT_EQ(entries, all_entries);
    EXPECT_TRUE(maps == all_maps);
  }
}

TEST_F(ScaleOut, AShardOutOfItsRangeIsAUsageError) {
  dir_.Write("a.lev", BoxLevel(10, 10));
  for (const char* shard : {"3/3", "0/0", "x/2", "1", "-1/2", "1/2/3"}) {
    SCOPED_TRACE(shard);
    const auto r = Render({At("a.lev"), "-O", At("out"), "--shard", shard});
    EXPECT_EQ(r.ExitCode, 2);
    // The message must repeat the text exactly as given, followed by the explanation in brackets.
    EXPECT_NE(r.Err.find(std::string("Invalid shard: ") + shard + " ("), std::string::npos)
        << r.Err;
    EXPECT_NE(r.Err.find("K from 0 to N - 1"), std::string::npos) << r.Err;
    EXPECT_FALSE(fs::exists(At("out")));
  }
}

TEST_F(ScaleOut, InputsFromAListAreTakenAsGivenOnes) {
  WritePack(dir_);
  const auto given = Render(
      {At("pack/rides"), At("pack/early.leb"), "-O", At("given"), "--json", At("given.json")});
  // Status 1 is expected: the rides folder holds two replays without a matching level.
  ASSERT_EQ(given.ExitCode, 1) << given.Err;
  // The leading and the doubled line breaks put empty paths in the list, which must not become
  // inputs.
  std::string lines = "\n" + At("pack/rides") + "\n\n" + At("pack/early.leb") + "\n";
  dir_.Write("list.txt", lines);
  // The NUL is added as a character; as a string literal "\0" it would add nothing.
  std::string nul = At("pack/rides") + '\0' + At("pack/early.leb") + '\0';
  dir_.Write("list.nul", nul);
  struct Case {
    const char* Label;
    std::vector<std::string> Args;
    std::string StdoutTo;
  };
  // The last case names the rides folder both as an argument and in the list, and must still give
  // the same maps and entries as naming it once.
  const std::vector<Case> cases = {
      {"lines", {"--files-from", At("list.txt")}, {}},
      {"NUL", {"--files-from", At("list.nul"), "--null"}, {}},
      {"standard input",
       {"--files-from", "-"},
       "> " + Quoted((streams_.path() / "stdout.txt").string()) + " < " + Quoted(At("list.txt"))},
      {"after a given one", {At("pack/rides"), "--files-from", At("list.nul"), "--null"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Label);
    // Maps left by the case before could otherwise pass for this one's.
    fs::remove_all(At("listed"));
    std::vector<std::string> args = c.Args;
    args.insert(args.end(), {"-O", At("listed"), "--json", At("listed.json")});
    const auto r = Render(args, c.StdoutTo);
    EXPECT_EQ(r.ExitCode, 1) << r.Err;
    EXPECT_TRUE(FilesBelow(At("listed")) == FilesBelow(At("given")));
    EXPECT_EQ(Entries(At("listed.json"), At("listed")), Entries(At("given.json"), At("given")));
  }
#if !defined(_WIN32)
  // A name with a line break in it, which only a NUL-separated list can give.
  fs::copy_file(At("pack/early.leb"), At("two\nlines.leb"));
  dir_.Write("odd.nul", At("two\nlines.leb") + '\0');
  const auto odd = Render({"--files-from", At("odd.nul"), "--null", "-O", At("odd")});
  EXPECT_EQ(odd.ExitCode, 0) << odd.Err;
  EXPECT_TRUE(fs::exists(At("odd/two\nlines.leb.bmp")));
#endif
}

TEST_F(ScaleOut, AListThatCannotBeReadOrOptionsOutOfPlaceAreUsageErrors) {
  dir_.Write("a.lev", BoxLevel(10, 10));
  // A readable list with a good path in it, so that the case using it fails for its -o and not for
  // the list.
  dir_.Write("list.txt", At("a.lev") + "\n");
  struct Case {
    std::vector<std::string> Args;
    std::string Message;
  };
  const std::vector<Case> cases = {
      {{"--files-from", At("missing.txt"), "-O", At("out")},
       At("missing.txt") + ": cannot read the list of inputs: "},
      {{"--files-from", At(""), "-O", At("out")}, ": cannot read the list of inputs: "},
      {{At("a.lev"), "--null", "-O", At("out")}, "--null requires --files-from"},
      {{At("a.lev"), "--files-from", At("list.txt"), "-o", At("a.bmp")},
       "--files-from is for many inputs"},
      {{At("a.lev"), "--shard", "0/2", "-o", At("a.bmp")}, "--shard is for many inputs"},
      {{At("a.lev"), "--update", "-o", At("a.bmp")}, "--update is for many inputs"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.Args));
    const auto r = Render(c.Args);
    EXPECT_EQ(r.ExitCode, 2);
    EXPECT_NE(r.Err.find(c.Message), std::string::npos) << r.Err;
    EXPECT_FALSE(fs::exists(At("out")));
    EXPECT_FALSE(fs::exists(At("a.bmp")));
  }
}

TEST_F(ScaleOut, UpdateSkipsMapsAsNewAsWhatTheyAreDrawnFrom) {
  WritePack(dir_);
  fs::copy_file(std::string(VELMORA_EXAMPLES_DIR) + "/example.lgr", At("example.lgr"));
  // The LGR is given so that it counts among the sources of every map.
  const std::vector<std::string> run = {At("pack"),        "-O",     At("out"),    "--lgr",
                                        At("example.lgr"), "--json", At("r.json"), "--update"};
  // No map exists yet, so --update has nothing to skip and this run draws all seven.
  ASSERT_EQ(Render(run).ExitCode, 1);
  const auto rendered_first = Entries(At("r.json"), At("out"));
  // Every map older than all its sources by an hour, except where a source is made newer.
  const auto age = [&] {
    // Times are set outright rather than left to the clock: sources at two hours ago, maps at one
    // hour ago, and later a changed source at now. The gaps are far wider than the resolution of
    // file times. The damaged and unmatched files are left out, as no map comes from them.
    const auto past = fs::file_time_type::clock::now() - std::chrono::hours(2);
    for (const char* source :
         {"pack/Nested.LEV", "pack/across.lev", "pack/across120.rec", "pack/early.leb",
          "pack/grid.vel", "pack/rides/RIDE131.lev", "pack/rides/ride131.rec", "example.lgr"})
      fs::last_write_time(At(source), past);
    for (const auto& [name, bytes] : FilesBelow(At("out")))
      fs::last_write_time(At("out/" + name), past + std::chrono::hours(1));
  };
  struct Case {
    const char* Label;
    std::vector<std::string> Newer;  // made newer than the maps
    const char* Missing;             // a map taken away first, or none
    std::set<std::string> Rendered;  // drawn again; every other map there is up to date
  };
  const std::set<std::string> all = {
      "pack/Nested.LEV", "pack/across.lev",        "pack/across120.rec",    "pack/early.leb",
      "pack/grid.vel",   "pack/rides/RIDE131.lev", "pack/rides/ride131.rec"};
  // A replay's map depends on the replay and on its level, but the level's map does not depend on
  // the replay. So a newer across.lev redraws two maps, a newer ride131.rec redraws one, and a
  // newer LGR redraws all seven.
  const std::vector<Case> cases = {
      {"nothing changed", {}, nullptr, {}},
      {"a map missing", {}, "pack/grid.vel", {"pack/grid.vel"}},
      {"a level, and the replay over it",
       {"pack/across.lev"},
       nullptr,
       {"pack/across.lev", "pack/across120.rec"}},
      {"a replay", {"pack/rides/ride131.rec"}, nullptr, {"pack/rides/ride131.rec"}},
      {"a replay's level",
       {"pack/rides/RIDE131.lev"},
       nullptr,
       {"pack/rides/RIDE131.lev", "pack/rides/ride131.rec"}},
      {"the LGR", {"example.lgr"}, nullptr, all},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Label);
    // Must come before the changes below, since it resets every source and map, including those
    // the previous case drew again.
    age();
    if (c.Missing != nullptr) fs::remove(At(std::string("out/") + c.Missing + ".bmp"));
    for (const std::string& source : c.Newer)
      fs::last_write_time(At(source), fs::file_time_type::clock::now());
    // Taken after the ageing and just before the run, so an unchanged time later shows that the
    // map was not rewritten.
    std::map<std::string, fs::file_time_type> written;
    for (const auto& [name, bytes] : FilesBelow(At("out")))
      written[name] = fs::last_write_time(At("out/" + name));
    const auto r = Render(run);
    // The damaged and unmatched files fail on each run, so the status is 1 even when no map needs
    // drawing.
    EXPECT_EQ(r.ExitCode, 1) << r.Err;
    std::set<std::string> rendered;
    std::size_t up_to_date = 0;
    for (const auto& [path, output, outcome] : Entries(At("r.json"), At("out"))) {
      const std::string input = fs::relative(path, dir_.path()).generic_string();
      if (outcome == "rendered") rendered.insert(input);
      if (outcome != "up to date") continue;
      // Named, and left as it was.
      ++up_to_date;
      EXPECT_EQ(output, input + ".bmp");
      // The count is tested first, since indexing a name that is absent would insert an empty
      // time.
      EXPECT_TRUE(written.count(output) == 1 &&
                  fs::last_write_time(At("out/" + output)) == written[output])
          << output;
    }
    EXPECT_EQ(rendered, c.Rendered);
    // With across.lev newer, two maps are drawn and 7 - 2 = 5 are up to date.
    EXPECT_EQ(up_to_date, all.size() - c.Rendered.size());
    const std::string counted = std::to_string(up_to_date) + " up to date, ";
    // The summary names this count just when it is above zero; with a newer LGR it is 0 and the
    // words must be absent.
    EXPECT_EQ(r.Out.find(counted) != std::string::npos, up_to_date > 0) << r.Out;
  }
  // The maps are those a run without --update draws.
  EXPECT_EQ(Render({At("pack"), "-O", At("fresh"), "--lgr", At("example.lgr")}).ExitCode, 1);
  // Compares bytes, so a stale map wrongly kept by one of the cases would show as a difference.
  EXPECT_TRUE(FilesBelow(At("fresh")) == FilesBelow(At("out")));
  // The first report lists the failed inputs as well: 7 drawn and 6 not.
  EXPECT_EQ(rendered_first.size(), 13u);
}

#if defined(__linux__)
// Runs the program under taskset and looks for the default job count in its help text, which needs
// no input and draws nothing. Pinned to CPU 0 it must be 1; pinned to two CPUs it is 2, or 1 where
// this process itself may use only one.
TEST(BatchJobs, TheDefaultFollowsTheCpusTheProcessMayRunOn) {
  if (!fs::exists("/usr/bin/taskset")) GTEST_SKIP() << "no taskset";
  TempDir scratch;
  struct Case {
    const char* Cpus;
    unsigned Jobs;
  };
  // The process here may itself be held to fewer by a quota, which binds the child too.
  const Case cases[] = {{"0", 1u}, {"0-1", std::min(2u, UsableCpus())}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Cpus);
    const ProcessResult r = RunProcess(
        "/usr/bin/taskset", {"-c", c.Cpus, VELMORA_RENDER_BIN, "--help"}, scratch.path());
    // The machine may not let the process onto these CPUs. The skip returns from the test, so any
    // later case is not tried either.
    if (r.ExitCode != 0)
      GTEST_SKIP() << "taskset -c " << c.Cpus << " is not allowed here: " << r.Err;
    EXPECT_NE(r.Out.find("CPU quota (" + std::to_string(c.Jobs) + ")"), std::string::npos) << r.Out;
  }
}
#endif

}  // namespace
}  // namespace velmora
