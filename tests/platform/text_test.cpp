#include <gtest/gtest.h>

#include <string>

#include "platform/ascii_case.h"
#include "platform/path_text.h"

namespace velmora {
namespace {

TEST(LowerAscii, OnlyTheLettersAToZ) {
  EXPECT_EQ(LowerAscii(".LeV"), ".lev");
  EXPECT_EQ(LowerAscii("AZ@[`{az"), "az@[`{az");
  EXPECT_EQ(LowerAscii("\xD0\x9F.REC"), "\xD0\x9F.rec");  // bytes above 0x7F stay
  EXPECT_EQ(LowerAscii('Q'), 'q');
  EXPECT_EQ(LowerAscii('\xC0'), '\xC0');
}

TEST(PathText, Utf8NamesSurviveTheWayThroughAPath) {
  // Cyrillic, a space and a folder: the bytes come back as they went in.
  const std::string text = "\xD0\x9F\xD1\x83\xD1\x82\xD1\x8C/ride one.lev";
  const auto path = PathFromUtf8(text);
  EXPECT_EQ(Utf8OfPath(path), text);
  EXPECT_EQ(Utf8OfPath(path.filename()), "ride one.lev");
  EXPECT_EQ(Utf8OfPath(path.parent_path()), "\xD0\x9F\xD1\x83\xD1\x82\xD1\x8C");
}

}  // namespace
}  // namespace velmora
