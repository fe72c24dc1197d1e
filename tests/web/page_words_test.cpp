// The page and the command line say the same words for the same cause: a request of the page, as
// its engine reads and draws it, against velmora-render run on the same files with the same
// options. Both go through the request layer, its option grammar and its describers.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <variant>
#include <vector>

#include "cli/process.h"
#include "examples/level_writer.h"
#include "request/describe.h"
#include "test_files.h"
#include "web_request.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class PageWords : public ::testing::Test {
 protected:
  void SetUp() override {
    samples::LevelDescription level;
    level.Polygons.resize(1);
    level.Polygons[0].Vertices = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    level.Objects = {{4, 0, 5, 5}};
    Write("square.lev", samples::Pot14Bytes(level));
    level.Objects.push_back({9, 0, 2, 2});
    Write("kind.lev", samples::Pot14Bytes(level));
    level.Objects.pop_back();
    level.Polygons.push_back({-1, 0, {{2, 2}, {4, 2}, {std::nan(""), 4}}});
    Write("nan.lev", samples::Pot14Bytes(level));
    Write("noise.lev", std::string(4096, '\x5a'));
  }

  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir_.path() / name, std::ios::binary) << bytes;
  }

  // velmora-render's message, run in the folder so that it names the files as the page does.
  std::string CommandLine(std::vector<std::string> args) {
    args.insert(args.end(), {"-o", "map.bmp"});
    const fs::path before = fs::current_path();
    fs::current_path(dir_.path());
    const ProcessResult r = RunProcess(VELMORA_RENDER_BIN, args, dir_.path());
    fs::current_path(before);
    EXPECT_NE(r.ExitCode, 0);
    return r.Err.substr(0, r.Err.find('\n'));
  }

  // The page's message for the same request, in English and in Russian.
  std::pair<std::string, std::string> Page(const json& request) {
    const fs::path before = fs::current_path();
    fs::current_path(dir_.path());
    web::PageRequest page = web::ParsePageRequest(request.dump());
    json answer;
    if (auto* refused = std::get_if<request::OptionRefusal>(&page)) {
      answer = web::RefusedJson(*refused);
    } else if (auto* map = std::get_if<request::MapRequest>(&page)) {
      request::Worker worker(1);
      answer = web::DrawnJson(request::DrawInput(*map, worker));
    } else {
      ADD_FAILURE() << std::get<web::BadRequest>(page).Why;
    }
    fs::current_path(before);
    EXPECT_EQ(answer.value("ok", true), false) << request.dump();
    return {answer.value("message", ""), answer.value("messageRu", "")};
  }

  TempDir dir_;
};

TEST_F(PageWords, AnOptionIsRefusedInTheCommandLinesWords) {
  struct Case {
    const char* field;  // the page's field
    const char* flag;   // velmora-render's option
    const char* value;
  };
  const Case cases[] = {
      {"width", "--width", "0"},           {"height", "--height", "12x"},
      {"width", "--width", "99999999999"}, {"size", "--size", "-3"},
      {"scale", "--scale", "-1"},          {"scale", "--scale", "1e999"},
      {"colors", "--colors", "#123456"},   {"maxPixels", "--max-pixels", "0x10"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " " + c.value);
    const auto [english, russian] = Page(json{{"level", "square.lev"}, {c.field, c.value}});
    EXPECT_EQ(english, CommandLine({c.flag, c.value, "square.lev"}));
    EXPECT_FALSE(russian.empty());
  }
}

TEST_F(PageWords, AFileIsRefusedInTheCommandLinesWords) {
  struct Case {
    const char* name;
    json request;
    std::vector<std::string> args;
  };
  const std::vector<Case> cases = {
      {"a vertex that is not a number", {{"level", "nan.lev"}}, {"nan.lev"}},
      {"an object kind without a colour", {{"level", "kind.lev"}}, {"kind.lev"}},
      {"no level layout", {{"level", "noise.lev"}}, {"noise.lev"}},
      {"a missing file", {{"level", "gone.lev"}}, {"gone.lev"}},
      {"over the budget",
       {{"level", "square.lev"}, {"scale", "24"}, {"maxPixels", 1000}},
       {"--scale", "24", "--max-pixels", "1000", "square.lev"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto [english, russian] = Page(c.request);
    EXPECT_EQ(english, CommandLine(c.args));
    EXPECT_FALSE(russian.empty());
  }
}

}  // namespace
}  // namespace velmora
