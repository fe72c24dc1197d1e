// A batch over one folder of everything that can go wrong: files that cannot be read, files of
// any content, a loop of links, a replay without its level, a map over the pixel budget, maps
// that cannot be written or would overwrite an input. Each is reported with its cause, the good
// files are drawn, nothing hangs or crashes, and no map or report is left half written.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

#if !defined(_WIN32)
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "batch_pack.h"
#include "process.h"
#include "test_files.h"

namespace velmora {
namespace {

using nlohmann::json;

class BatchBadInput : public ::testing::Test {
 protected:
  // Under a time limit: a batch that hangs fails here rather than holding the tests up.
  ProcessResult Render(std::vector<std::string> args) {
#if defined(_WIN32)
    return RunProcess(VELMORA_RENDER_BIN, args, streams_.path());
#else
    args.insert(args.begin(), {"120", VELMORA_RENDER_BIN});
    return RunProcess("timeout", args, streams_.path());
#endif
  }
  // In the system's own separators, as the program names the files it finds.
  std::string At(const std::string& relative) const {
    return (dir_.path() / fs::path(relative).make_preferred()).string();
  }
  void Put(const std::string& relative, const std::string& bytes) const {
    fs::create_directories(fs::path(At(relative)).parent_path());
    dir_.Write(relative, bytes);
  }

  TempDir dir_;
  TempDir streams_;
};

TEST_F(BatchBadInput, EachIsReportedWithItsCauseAndTheRestAreDrawn) {
#if defined(_WIN32)
  GTEST_SKIP() << "its pack is made of links, FIFOs and unreadable files, which are POSIX";
#else
  using namespace samples;
  const bool root = ::geteuid() == 0;  // root reads and writes past permission bits
  const std::string level = Pot14Bytes(NestedExample());
  Put("bad/good/a.lev", level);
  Put("bad/good/b.leb", AtsBytes(AtsExample()));
  // Cannot be read: a FIFO (opening it for reading would wait for a writer), a link to
  // nothing, a file nobody may read.
  ASSERT_EQ(::mkfifo(At("bad/pipe.lev").c_str(), 0644), 0);
  fs::create_symlink("nowhere.lev", At("bad/gone.lev"));
  Put("bad/locked.lev", level);
  fs::permissions(At("bad/locked.lev"), fs::perms::none);
  // Any content: noise of many sizes under every name, and noise behind each signature.
  int n = 0;
  for (const std::size_t size : {0, 1, 5, 100, 961, 962, 4000, 10201, 20000})
    for (const char* ext : {".lev", ".leb", ".vel", ".rec"}) {
      Put("bad/noise/n" + std::to_string(n) + ext, Noise(size, static_cast<std::uint32_t>(n)));
      ++n;
    }
  for (const char* signature : {"POT06", "@@^!@", "POT14"})
    for (std::uint32_t seed = 0; seed < 4; ++seed)
      Put("bad/noise/s" + std::to_string(n++) + ".lev", signature + Noise(2000 + 500 * seed, seed));
  for (const std::int32_t version : {120, 131})
    for (std::uint32_t seed = 0; seed < 4; ++seed) {
      std::string replay = Noise(600, seed + 10);
      std::memcpy(replay.data() + 4, &version, sizeof version);
      Put("bad/noise/r" + std::to_string(n++) + ".rec", replay);
    }
  // A loop of links, and a link back up from below.
  fs::create_symlink(".", At("bad/loop"));
  fs::create_directories(At("bad/sub"));
  fs::create_symlink("..", At("bad/sub/up"));
  // A replay whose level is nowhere.
  Put("bad/lonely.rec", ReplayBytes(Ride131Replay()));
  // A map of some 690 GB, over an older map that must stay.
  Put("bad/vast.lev", BoxLevel(100000, 100000));
  Put("out/bad/vast.lev.bmp", "an older map");
  // A file where the folder of a map should be.
  Put("bad/blocked/c.lev", level);
  Put("out/bad/blocked", "a file, not a folder");
  // A map path that is a link to an input: the input is not overwritten.
  Put("bad/kept/d.lev", level);
  fs::create_directories(At("out/bad/kept"));
  fs::create_symlink(At("bad/kept/d.lev"), At("out/bad/kept/d.lev.bmp"));
  Put("out/report.json", "an older report");

  const ProcessResult r =
      Render({At("bad"), "-O", At("out"), "--json", At("out/report.json"), "-j", "4"});
  ASSERT_EQ(r.ExitCode, 1) << r.Err;  // 124 would be the time limit, above 128 a crash
  const json report = json::parse(ReadWholeFile(At("out/report.json")));
  std::map<std::string, json> by_path;
  for (const json& e : report.at("inputs")) by_path[e.at("path")] = e;

  struct Expected {
    const char* Path;
    const char* Outcome;
    std::string Cause;  // part of the message
  };
  const std::vector<Expected> expected = {
      {"bad/good/a.lev", "rendered", ""},
      {"bad/good/b.leb", "rendered", ""},
      {"bad/pipe.lev", "failed", "cannot open: Not a regular file"},
      {"bad/gone.lev", "failed", "cannot open: No such file or directory"},
      {"bad/locked.lev", root ? "rendered" : "failed",
       root ? "" : "cannot open: Permission denied"},
      {"bad/lonely.rec", "unmatched",
       "the level file ride131.lev that the replay names is not beside it"},
      {"bad/vast.lev", "failed", "--max-pixels N allows more"},
      {"bad/blocked/c.lev", "failed",
       "Cannot create file \"" + At("out/bad/blocked/c.lev.bmp") + "\""},
      {"bad/kept/d.lev", "failed", "is the same file as the level " + At("bad/kept/d.lev")},
  };
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.Path);
    ASSERT_EQ(by_path.count(At(e.Path)), 1u);
    const json& entry = by_path[At(e.Path)];
    EXPECT_EQ(entry.at("outcome"), e.Outcome);
    if (e.Cause.empty()) {
      EXPECT_EQ(ReadWholeFile(entry.at("output").get<std::string>()).substr(0, 2), "BM");
      continue;
    }
    const std::string message = entry.at("message");
    EXPECT_NE(message.find(e.Cause), std::string::npos) << message;
    // Named after the summary, first by the input.
    const std::size_t line = r.Err.find(message);
    ASSERT_NE(line, std::string::npos) << r.Err;
    EXPECT_EQ(r.Err.rfind("\n" + At(e.Path) + ": ", line), r.Err.rfind('\n', line)) << r.Err;
  }
  // Every file of noise has an entry; one that was not drawn says why, naming itself.
  int noise = 0;
  for (const auto& [path, entry] : by_path) {
    if (path.find("/noise/") == std::string::npos) continue;
    ++noise;
    SCOPED_TRACE(path);
    if (entry.at("outcome") != "rendered") {
      EXPECT_EQ(entry.at("message").get<std::string>().rfind(path + ": ", 0), 0u)
          << entry.at("message");
    }
  }
  EXPECT_EQ(noise, n);
  // The links back up were seen and not followed again.
  EXPECT_NE(r.Err.find(At("bad/loop") + ": warning: the same folder as " + At("bad")),
            std::string::npos)
      << r.Err;
  EXPECT_NE(r.Err.find(At("bad/sub/up") + ": warning: the same folder as " + At("bad")),
            std::string::npos)
      << r.Err;
  EXPECT_EQ(report.at("inputs").size(), by_path.size());  // each file once, loops or not

  EXPECT_EQ(ReadWholeFile(At("out/bad/vast.lev.bmp")), "an older map");
  EXPECT_EQ(ReadWholeFile(At("bad/kept/d.lev")), level);
  EXPECT_EQ(ReadWholeFile(At("out/bad/blocked")), "a file, not a folder");
  for (const auto& e : fs::recursive_directory_iterator(At("out")))
    EXPECT_EQ(e.path().string().find(".tmp"), std::string::npos) << e.path();
#endif
}

TEST_F(BatchBadInput, AReportThatCannotBeWrittenStopsTheRunBeforeAnythingIsDrawn) {
  Put("pack/a.lev", BoxLevel(10, 10));
  fs::create_directories(At("report.json"));  // a folder where the report should go
  const ProcessResult r = Render({At("pack"), "-O", At("out"), "--json", At("report.json")});
  EXPECT_EQ(r.ExitCode, 1);
  EXPECT_NE(r.Err.find(At("report.json")), std::string::npos) << r.Err;
  EXPECT_NE(r.Err.find("nothing drawn"), std::string::npos) << r.Err;
  EXPECT_FALSE(fs::exists(At("out/pack/a.lev.bmp")));
  EXPECT_TRUE(fs::is_empty(At("report.json")));
}

TEST_F(BatchBadInput, AnOutputFolderThatCannotBeMadeStopsTheRun) {
  Put("pack/a.lev", BoxLevel(10, 10));
  Put("taken", "a file");
  const ProcessResult r = Render({At("pack"), "-O", At("taken/out")});
  EXPECT_EQ(r.ExitCode, 1);
  EXPECT_NE(r.Err.find(At("taken/out") + ": cannot make the output folder: "), std::string::npos)
      << r.Err;
  EXPECT_EQ(ReadWholeFile(At("taken")), "a file");
}

}  // namespace
}  // namespace velmora
