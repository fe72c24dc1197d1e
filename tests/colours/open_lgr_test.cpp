/*
 * Runs OpenLgrColors on files written to a temporary directory and checks what it reports beside
 * the colours. ColorsLgr builds a file with a single image record, and each test spoils one thing:
 * the path, the signature, the palette or the row count. A refused file comes back in the result,
 * while an image with too few pixels throws.
 */
#include "colours/open_lgr.h"

#include <gtest/gtest.h>

#include <string>

#include "lgr_bytes.h"
#include "platform/errors.h"
#include "platform/file_source.h"
#include "platform/path_text.h"
#include "test_files.h"

namespace velmora {
namespace {

// Entries 11, 22 and 33 lie below 40 and the rest above, which the cut palette test relies on.
constexpr std::array<std::uint8_t, 6> kValues = {11, 22, 33, 44, 55, 66};

// The lowest sample is in row 102, pixel 10 * 102 + 6 = 1026, so rows must be at least 103 for all
// six colours.
std::string ColorsLgr(int rows) {
  Pcx pcx;
  pcx.x_max = 9;
  pcx.encoded = EncodeLiterals(SampleImage(10, rows, kValues));
  return Lgr().Record("qcolors.pcx", pcx.str()).str();
}

bool FreeAgain(const std::filesystem::path& path) {
  return NonSharedFileOpener().Open(path) != nullptr;
}

TEST(OpenLgrColors, TakesTheColoursAndClosesTheFile) {
  TempDir dir;
  const auto path = dir.Write("colours.lgr", ColorsLgr(110));
  MapColors colors;
  const LgrOpened opened = OpenLgrColors(NonSharedFileOpener(), path, colors);
  EXPECT_EQ(opened.Outcome, LgrOutcome::ColorsSet);
  EXPECT_FALSE(opened.Refused);
  EXPECT_EQ(opened.CutShortAt, -1);
  for (int i = 1; i <= 6; ++i)
    EXPECT_EQ(colors[i], DistinctColor(kValues[static_cast<std::size_t>(i - 1)]));
  EXPECT_TRUE(FreeAgain(path));
}

TEST(OpenLgrColors, AFileThatCannotBeOpenedOrIsNoLgrIsRefused) {
  TempDir dir;
  struct Case {
    const char* what;
    std::filesystem::path path;
    ErrorKind cause;
  };
  // Only the five signature bytes differ from a good file, so the letter case alone causes the
  // refusal.
  const Case cases[] = {
      {"missing", dir.path() / "missing.lgr", ErrorKind::CannotOpen},
      {"lower-case signature", dir.Write("lower.lgr", "lgr12" + ColorsLgr(110).substr(5)),
       ErrorKind::NotRecognised},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MapColors colors;
    const LgrOpened opened = OpenLgrColors(SharedFiles(), c.path, colors);
    EXPECT_EQ(opened.Outcome, LgrOutcome::NotLgr);
    ASSERT_TRUE(opened.Refused);
    EXPECT_EQ(opened.Refused->kind(), c.cause);
    EXPECT_EQ(opened.Refused->detail().File, Utf8OfPath(c.path));
    EXPECT_EQ(colors, MapColors::Defaults());
  }
}

TEST(OpenLgrColors, APaletteCutShortKeepsTheColoursItCannotReadAndSaysWhereTheFileEnds) {
  // The palette ends after entry 39: the first three samples are read, the others keep their
  // own bytes.
  std::string bytes = ColorsLgr(110);
  // The palette is the last 768 bytes of the file, so this keeps entries 0 to 39; the record still
  // declares its full size.
  bytes.resize(bytes.size() - 768 + 3 * 40);
  TempDir dir;
  const auto path = dir.Write("cut.lgr", bytes);
  MapColors colors;
  const LgrOpened opened = OpenLgrColors(SharedFiles(), path, colors);
  EXPECT_EQ(opened.Outcome, LgrOutcome::ColorsSet);
  EXPECT_EQ(opened.CutShortAt, static_cast<std::int64_t>(bytes.size()));
  for (int i = 1; i <= 3; ++i)
    EXPECT_EQ(colors[i], DistinctColor(kValues[static_cast<std::size_t>(i - 1)]));
  for (int i = 4; i <= 6; ++i) EXPECT_EQ(colors[i], MapColors::Defaults()[i]);
}

TEST(OpenLgrColors, AnErrorNamesTheFileAndWhereReadingStood) {
  TempDir dir;
  // 100 rows give 1000 pixels, too few for the third sample at 1026.
  const auto path = dir.Write("short.lgr", ColorsLgr(100));
  MapColors colors;
  try {
    OpenLgrColors(NonSharedFileOpener(), path, colors);
    ADD_FAILURE() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.kind(), ErrorKind::Range);
    EXPECT_EQ(e.detail().File, Utf8OfPath(path));
    EXPECT_GT(e.detail().Offset, 0);
  }
  // Checked after the catch, when unwinding has ended the call that held the file.
  EXPECT_TRUE(FreeAgain(path));
}

}  // namespace
}  // namespace velmora
