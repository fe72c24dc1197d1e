/*
 * Checks which LevelKind DetectLevelKind reports for a file, given its first bytes and its length.
 * Each case is padded to its size, wrapped as a source in memory and moved away from the start
 * before the call. A signature counts only at offset 0 and from a smallest size on; a file without
 * one is a grid if it is long enough and does not start with visible characters.
 */
#include "level/level_kind.h"

#include <gtest/gtest.h>

#include <string>

#include "level_bytes.h"
#include "test_files.h"

namespace velmora {
namespace {

struct KindCase {
  const char* name;
  std::string start;  // the first bytes of the file; the rest up to size is zeros
  std::size_t size;
  LevelKind expected;
};

class DetectLevelKindTest : public ::testing::TestWithParam<KindCase> {};

TEST_P(DetectLevelKindTest, RecognisesBySignatureAndSize) {
  const KindCase& c = GetParam();
  Bytes b;
  b.Text(c.start).PadTo(c.size);
  auto file = SourceOf(b.str());
  // Recognition reads from the start whatever the position was.
  file->Seek(3);
  EXPECT_EQ(DetectLevelKind(*file), c.expected);
}

// The explicit length is needed because the first byte is zero, where a constructor given only the
// pointer would stop. None of the five bytes is above the space, 0x20.
const std::string kFiveControlBytes("\x00\x20\x0D\x0A\x09", 5);

// Sizes come in pairs around each limit: 207 and 208, 961 and 962, 10200 and 10201 = 101 * 101.
// "POT14" at 10201 bytes stays Pot14, so the signature decides before the grid size does.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DetectLevelKindTest,
    ::testing::Values(KindCase{"Pot06TooShort", "POT06", 207, LevelKind::NotRecognised},
                      KindCase{"Pot06", "POT06", 208, LevelKind::Pot06},
                      KindCase{"Pot06Large", "POT06", 5000, LevelKind::Pot06},
                      KindCase{"AtsTooShort", "@@^!@", 961, LevelKind::NotRecognised},
                      KindCase{"Ats", "@@^!@", 962, LevelKind::Ats},
                      KindCase{"Pot14TooShort", "POT14", 961, LevelKind::NotRecognised},
                      KindCase{"Pot14", "POT14", 962, LevelKind::Pot14},
                      KindCase{"Pot14GridSized", "POT14", 10201, LevelKind::Pot14},
                      KindCase{"LowerCase", "pot14", 962, LevelKind::NotRecognised},
                      KindCase{"LeadingSpace", " POT14", 962, LevelKind::NotRecognised},
                      KindCase{"ControlByteInside", "PO\x01T14", 962, LevelKind::NotRecognised},
                      KindCase{"OtherVersion", "POT13", 962, LevelKind::NotRecognised},
                      KindCase{"GridTooShort", "", 10200, LevelKind::NotRecognised},
                      KindCase{"Grid", "", 10201, LevelKind::Grid},
                      KindCase{"GridOfControlBytes", kFiveControlBytes, 10201, LevelKind::Grid},
                      KindCase{"GridOfSpaces", "     ", 20000, LevelKind::Grid},
                      KindCase{"GridWithAVisibleByte", std::string("\0\0!\0\0", 5), 10201,
                               LevelKind::NotRecognised},
                      KindCase{"ZeroBytesFollowedBySignature", std::string("\0\0\0\0\0POT14", 10),
                               962, LevelKind::NotRecognised},
                      KindCase{"Empty", "", 0, LevelKind::NotRecognised},
                      KindCase{"ShorterThanSignature", "POT", 3, LevelKind::NotRecognised}),
    [](const ::testing::TestParamInfo<KindCase>& param_info) {
      return std::string(param_info.param.name);
    });

}  // namespace
}  // namespace velmora
