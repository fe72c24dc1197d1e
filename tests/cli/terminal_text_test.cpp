// What a person's terminal is shown of a title or a path: control characters and bytes that
// are no UTF-8 escaped, every other character as it is; and that every line for a person, in
// single runs and batches, goes through it while the JSON report keeps the exact text.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "box_level.h"
#include "process.h"
#include "terminal_text.h"
#include "test_files.h"

namespace velmora {
namespace {

TEST(TerminalText, EscapesControlsAndBrokenUtf8AndKeepsTheRest) {
  struct Case {
    std::string In, Shown;
    bool Utf8;
  };
  const Case cases[] = {
      {"plain level", "plain level", true},
      {"\xD0\x9F\xD1\x80\xD0\xB8\xD0\xBC\xD0\xB5\xD1\x80",
       "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xBC\xD0\xB5\xD1\x80", true},
      {"\x1b[31mred\x1b[0m", "\\x1b[31mred\\x1b[0m", true},
      {"two\nlines\r\tend", "two\\nlines\\r\\tend", true},
      {std::string("a\0b", 3), "a\\x00b", true},
      {"del\x7f", "del\\x7f", true},
      {"\xC2\x9B"
       "2J",
       "\\u009b2J", true},  // the one-character CSI of C1
      {"\xE2\x82\xAC \xF0\x9F\x9A\xB2", "\xE2\x82\xAC \xF0\x9F\x9A\xB2", true},  // euro, bicycle
      {"cp1251 \xCF\xF0", "cp1251 \\xcf\\xf0", false},      // Windows-1251 bytes as they were
      {"\xC0\xAF", "\\xc0\\xaf", false},                    // an overlong "/"
      {"\xED\xA0\x80", "\\xed\\xa0\\x80", false},           // a surrogate
      {"\xF4\x90\x80\x80", "\\xf4\\x90\\x80\\x80", false},  // beyond U+10FFFF
      {"cut \xE2\x82", "cut \\xe2\\x82", false},
      {"\x80lone", "\\x80lone", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Shown);
    EXPECT_EQ(cli::TerminalText(c.In), c.Shown);
    EXPECT_EQ(cli::IsUtf8(c.In), c.Utf8);
  }
}

#if !defined(_WIN32)
TEST(TerminalText, EveryLineForAPersonIsEscapedAndTheReportKeepsTheTitle) {
  TempDir dir;
  samples::LevelDescription level;
  level.Polygons = {polygon{-1, 0, {{0, 0}, {20, 0}, {20, 10}, {0, 10}}}};
  level.Title =
      "a\x01"
      "b\x1b[31mred\n";
  dir.Write("title.lev", samples::Pot14Bytes(level));
  // A name that is no UTF-8, and no level: named in the messages.
  const std::string broken = (dir.path() / "bad\xff\x1b.lev").string();
  dir.Write("bad\xff\x1b.lev", "not a level");
  const std::string title = (dir.path() / "title.lev").string();
  const ProcessResult one =
      RunProcess(VELMORA_RENDER_BIN, {title, "-o", (dir.path() / "m.bmp").string()}, dir.path());
  ASSERT_EQ(one.ExitCode, 0) << one.Err;
  EXPECT_EQ(one.Out.substr(0, one.Out.find(' ', 6)), "POT14 \"a\\x01b\\x1b[31mred\\n\"");
  const ProcessResult bad =
      RunProcess(VELMORA_RENDER_BIN, {broken, "-o", (dir.path() / "m.bmp").string()}, dir.path());
  EXPECT_EQ(bad.ExitCode, 1);
  EXPECT_NE(bad.Err.find("bad\\xff\\x1b.lev"), std::string::npos) << bad.Err;

  const std::string report = (dir.path() / "r.json").string();
  const ProcessResult batch = RunProcess(
      VELMORA_RENDER_BIN, {title, broken, "-O", (dir.path() / "out").string(), "--json", report},
      dir.path());
  EXPECT_EQ(batch.ExitCode, 1);
  EXPECT_NE(batch.Err.find("bad\\xff\\x1b.lev: "), std::string::npos) << batch.Err;
  for (const std::string& text : {batch.Out, batch.Err, one.Out, bad.Err}) {
    EXPECT_EQ(text.find('\x1b'), std::string::npos) << text;
    EXPECT_EQ(text.find('\xff'), std::string::npos) << text;
  }
  const nlohmann::json entries = nlohmann::json::parse(ReadWholeFile(report)).at("inputs");
  EXPECT_EQ(entries.at(0).at("title"), level.Title);
  // A path that is no UTF-8 keeps its bytes, in hex, beside the text; only such a path.
  EXPECT_FALSE(entries.at(0).contains("path_bytes"));
  std::string hex;
  for (const unsigned char c : broken) {
    static constexpr char kDigits[] = "0123456789abcdef";
    hex += kDigits[c >> 4];
    hex += kDigits[c & 0xF];
  }
  EXPECT_EQ(entries.at(1).at("path_bytes"), hex);
  EXPECT_NE(entries.at(1).at("path").get<std::string>().find("bad\xEF\xBF\xBD"), std::string::npos);
}
#endif

}  // namespace
}  // namespace velmora
