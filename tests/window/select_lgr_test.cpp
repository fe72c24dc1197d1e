/*
 * Clicks the window's LGR button over a scripted desktop and checks what the chosen file does to
 * the map colours, the messages, the errors and the colour strip. Each test queues the dialog's
 * answer first, since the click runs the whole exchange, then reads the results back from the
 * window and the desktop. ColorsLgr makes files whose six colours are known beforehand, and the
 * fixture counts the strip's state changes to tell whether it was repainted.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "colours/lgr_bytes.h"
#include "platform/file_source.h"
#include "window_fixture.h"

namespace velmora {
namespace {

const char* const kNotLgr = "Выбранный файл не соответствует формату LGR.";
constexpr std::array<std::uint8_t, 6> kValues = {11, 22, 33, 44, 55, 66};

// The pixels are encoded for 10 columns whatever x_min and x_max say, so these two change the
// header alone. A PCX width is x_max - x_min + 1: the defaults give 10, while 11 and 9 give -1.
std::string ColorsLgr(int rows, std::uint16_t x_min = 0, std::uint16_t x_max = 9) {
  Pcx pcx;
  pcx.x_min = x_min;
  pcx.x_max = x_max;
  pcx.encoded = EncodeLiterals(SampleImage(10, rows, kValues));
  return Lgr().Record("qcolors.pcx", pcx.str()).str();
}

// The colour shown in the middle of each stripe of the strip.
MapColors StripMiddles(const TVelmora& window) {
  MapColors shown;
  const Bitmap& strip = *window.SampleColors.Picture();
  // Stripes are 16 pixels high, so colour 1 is read at y = 8 and colour 6 at y = 88.
  for (int i = 1; i <= 6; ++i) shown[i] = strip.Pixel(28, 16 * (i - 1) + 8);
  return shown;
}

class SelectLgr : public WindowTest {
 protected:
  void SetUp() override {
    Create();
    // Hooked up after Create, so state changes during creation are not counted and a test can
    // compare with 0.
    window.SampleColors.OnStateChanged = [this](Control&) { ++strip_repaints; };
  }
  int strip_repaints = 0;
};

struct LgrCase {
  const char* what;
  std::optional<std::string> bytes;  // none: the chosen file does not exist
  int sampled;                       // colours 1 to this one take the sampled values
  const char* message;               // or null
  const char* error;                 // or null
};

class SelectLgrOutcome : public SelectLgr, public ::testing::WithParamInterface<LgrCase> {};

TEST_P(SelectLgrOutcome, ColoursMessagesAndTheStrip) {
  const LgrCase& c = GetParam();
  const auto path = c.bytes ? dir.Write("chosen.lgr", *c.bytes) : dir.path() / "missing.lgr";
  desktop.open_answers = {path.string()};
  // Leftovers from an earlier choice, which the click must clear before the dialog is shown.
  window.OpenFile.FileName = "left over.rec";
  window.OpenFile.InitialDir = "/replays";
  window.SelectLGR.Click();

  ASSERT_EQ(desktop.open_shown.size(), 1u);
  EXPECT_EQ(desktop.open_shown[0].Filter, "Elasto Mania Level Graphic Resource (*.lgr)|*.lgr");
  EXPECT_EQ(desktop.open_shown[0].Title, "Выберите LGR...");
  EXPECT_EQ(desktop.open_shown[0].FileName, "");
  EXPECT_EQ(desktop.open_shown[0].InitialDir, "");

  MapColors expected;
  for (int i = 1; i <= c.sampled; ++i)
    expected[i] = DistinctColor(kValues[static_cast<std::size_t>(i - 1)]);
  EXPECT_EQ(window.MapColors, expected);
  EXPECT_EQ(desktop.messages,
            c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
  EXPECT_EQ(desktop.errors,
            c.error ? std::vector<std::string>{c.error} : std::vector<std::string>{});
  // Only a complete extraction repaints the strip.
  const bool complete = c.sampled == 6;
  EXPECT_EQ(strip_repaints > 0, complete);
  // After a partial extraction the two differ: with 100 rows, colours 1 and 2 are already replaced
  // in MapColors while the strip still shows the defaults.
  EXPECT_EQ(StripMiddles(window), complete ? expected : MapColors::Defaults());
  if (c.bytes) {
    EXPECT_TRUE(NonSharedFileOpener().Open(path));  // closed on every way out
  }
}

// A well-formed file without a qcolors image leaves the colours alone, with neither message nor
// error.
INSTANTIATE_TEST_SUITE_P(
    Files, SelectLgrOutcome,
    ::testing::Values(
        LgrCase{"colours_set", ColorsLgr(110), 6, nullptr, nullptr},
        LgrCase{"capital_name",
                Lgr()
                    .Record("QCOLORS.PCX",
                            Pcx{0, 9, EncodeLiterals(SampleImage(10, 110, kValues))}.str())
                    .str(),
                6, nullptr, nullptr},
        LgrCase{"lower_case_signature", Lgr().Signature("lgr12").str() + ColorsLgr(110).substr(5),
                0, kNotLgr, nullptr},
        LgrCase{"missing_file", std::nullopt, 0, kNotLgr, nullptr},
        LgrCase{"no_qcolors_image", Lgr().Record("qgrass.pcx", "abc").str(), 0, nullptr, nullptr},
        LgrCase{"image_count_0", Lgr().ImageCount(0).str(), 0, nullptr, nullptr},
        LgrCase{"exactly_100_rows", ColorsLgr(100), 2, nullptr, "Range check error"},
        LgrCase{"width_out_of_range", ColorsLgr(110, 11, 9), 0, nullptr, "Range check error"}),
    [](const auto& p) { return std::string(p.param.what); });

TEST_F(SelectLgr, CancelChangesNothing) {
  desktop.open_answers = {std::nullopt};
  window.SelectLGR.Click();
  EXPECT_EQ(desktop.open_shown.size(), 1u);
  EXPECT_EQ(window.MapColors, MapColors::Defaults());
  EXPECT_EQ(strip_repaints, 0);
  EXPECT_TRUE(desktop.messages.empty());
  EXPECT_TRUE(desktop.errors.empty());
}

TEST_F(SelectLgr, AFileHeldOpenCannotBeReadAndIsNotLgr) {
  const auto path = dir.Write("held.lgr", ColorsLgr(110));
  // The file's content is valid, so the message must come from the failed opening; the handle has
  // to live past the click.
  const auto held = NonSharedFileOpener().Open(path);
  ASSERT_TRUE(held);
  desktop.open_answers = {path.string()};
  window.SelectLGR.Click();
  EXPECT_EQ(desktop.messages, std::vector<std::string>{kNotLgr});
  EXPECT_EQ(window.MapColors, MapColors::Defaults());
}

TEST_F(SelectLgr, TheMapKeepsItsColoursUntilDrawnAgain) {
  LoadLevel(20, 20);
  window.ShowMap.Click();
  const Color old_ground = window.MapColors[kGround];
  ASSERT_EQ(window.Map.Picture()->Pixel(0, 0), old_ground);

  desktop.open_answers = {dir.Write("colours.lgr", ColorsLgr(110)).string()};
  window.SelectLGR.Click();
  // Colours count from 1 and kValues from 0, hence the shift.
  const Color new_ground = DistinctColor(kValues[kGround - 1]);
  ASSERT_EQ(window.MapColors[kGround], new_ground);
  EXPECT_EQ(window.Map.Picture()->Pixel(0, 0), old_ground);

  window.ShowMap.Click();
  EXPECT_EQ(window.Map.Picture()->Pixel(0, 0), new_ground);
}

}  // namespace
}  // namespace velmora
