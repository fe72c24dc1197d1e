#include "colours/lgr_colors.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "lgr_bytes.h"
#include "platform/errors.h"
#include "test_files.h"

namespace velmora {
namespace {

constexpr std::array<std::uint8_t, 6> kValues = {11, 22, 33, 44, 55, 66};
constexpr std::array<std::uint8_t, 6> kOtherValues = {101, 102, 103, 104, 105, 106};

// The colours a successful extraction of `values` gives from DistinctPalette.
MapColors Sampled(const std::array<std::uint8_t, 6>& values) {
  MapColors c;
  for (int i = 1; i <= 6; ++i) c[i] = DistinctColor(values[static_cast<std::size_t>(i - 1)]);
  return c;
}

// A "qcolors.pcx" image 10 pixels wide and 110 rows high with the given samples.
std::string ColorsImage(const std::array<std::uint8_t, 6>& values = kValues) {
  Pcx pcx;
  pcx.x_max = 9;
  pcx.encoded = EncodeLiterals(SampleImage(10, 110, values));
  return pcx.str();
}

struct Result {
  std::optional<LgrOutcome> outcome;  // none when an error ended the extraction
  std::optional<ErrorKind> error;
  MapColors colors;
};

Result Extract(std::string_view bytes) {
  OwnedBytes file{std::string(bytes)};
  Result r;
  try {
    r.outcome = ExtractLgrColors(&file, r.colors);
  } catch (const Error& e) {
    r.error = e.kind();
  }
  return r;
}

TEST(LgrSignature, OnlyExactlyLgr12Passes) {
  struct Case {
    std::string bytes;
    bool fails;
  };
  const std::vector<Case> cases = {
      {"LGR12", false}, {"LGR12\x05\0\0\0", false},
      {"lgr12", true},  {"LGR13", true},
      {"LGR1", true},   {"", true},
      {" LGR12", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    OwnedBytes file(c.bytes);
    EXPECT_EQ(CheckLgrSignature(&file), c.fails);
  }
  EXPECT_TRUE(CheckLgrSignature(nullptr));
}

TEST(LgrColors, FileThatCannotBeOpenedIsNotLgr) {
  MapColors colors;
  EXPECT_EQ(ExtractLgrColors(nullptr, colors), LgrOutcome::NotLgr);
  EXPECT_EQ(colors, MapColors::Defaults());
}

struct OutcomeCase {
  const char* what;
  std::string bytes;
  LgrOutcome outcome;
  MapColors colors;  // afterwards, starting from the defaults
};

TEST(LgrColors, FindsTheImageAndTakesItsColours) {
  const MapColors defaults;
  const MapColors sampled = Sampled(kValues);
  const std::string image = ColorsImage();
  const std::string other = ColorsImage(kOtherValues);
  // A whole "qcolors.pcx" record, to stand behind a record whose backward seek fails.
  const std::string record = Lgr().Record("qcolors.pcx", image).str().substr(17);
  const std::vector<OutcomeCase> cases = {
      {"lower-case name", Lgr().Record("qcolors.pcx", image).str(), LgrOutcome::ColorsSet, sampled},
      {"capital name", Lgr().Record("QCOLORS.PCX", image).str(), LgrOutcome::ColorsSet, sampled},
      {"zero byte inside the name", Lgr().Record(std::string("qcolors\0.pcx", 12), image).str(),
       LgrOutcome::ColorsSet, sampled},
      {"longer name", Lgr().Record("qcolors.pcxx", image).str(), LgrOutcome::NoImage, defaults},
      {"after other images",
       Lgr().Record("q1.pcx", other).Record("ground.pcx", "xyz").Record("qcolors.pcx", image).str(),
       LgrOutcome::ColorsSet, sampled},
      {"only the first of two",
       Lgr().Record("qcolors.pcx", image).Record("qcolors.pcx", other).str(), LgrOutcome::ColorsSet,
       sampled},
      {"list skipped", Lgr().List(3, 3).Record("qcolors.pcx", image).str(), LgrOutcome::ColorsSet,
       sampled},
      // 26 * -2147483646 wraps to 52 in 32 bits: two entries.
      {"list count wraps", Lgr().List(-2147483646, 2).Record("qcolors.pcx", image).str(),
       LgrOutcome::ColorsSet, sampled},
      {"count stops before the image",
       Lgr().ImageCount(1).Record("a.pcx", "").Record("qcolors.pcx", image).str(),
       LgrOutcome::NoImage, defaults},
      {"no such image", Lgr().Record("qgrass.pcx", other).str(), LgrOutcome::NoImage, defaults},
      {"image count 0", Lgr().ImageCount(0).Record("qcolors.pcx", image).str(), LgrOutcome::NoImage,
       defaults},
      {"image count negative", Lgr().ImageCount(-3).Record("qcolors.pcx", image).str(),
       LgrOutcome::NoImage, defaults},
      {"signature in lower case", Lgr().Signature("lgr12").Record("qcolors.pcx", image).str(),
       LgrOutcome::NotLgr, defaults},
      {"empty file", "", LgrOutcome::NotLgr, defaults},
      // A seek to before the start of the file fails, so the walk goes on behind the size.
      {"backward seek before the start",
       Lgr().ImageCount(2).RecordWithSize("a.pcx", -1000000, record).str(), LgrOutcome::ColorsSet,
       sampled},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Result r = Extract(c.bytes);
    ASSERT_FALSE(r.error);
    EXPECT_EQ(r.outcome, c.outcome);
    EXPECT_EQ(r.colors, c.colors);
  }
}

TEST(LgrColors, WalksThatWouldNeverEndStop) {
  constexpr std::int32_t kMany = std::numeric_limits<std::int32_t>::max();
  const std::vector<OutcomeCase> cases = {
      // -24 leads back to the record's own start.
      {"record leads to itself",
       Lgr().ImageCount(kMany).RecordWithSize("a.pcx", -24, "").str(),
       LgrOutcome::NoImage,
       {}},
      {"two records lead to each other",
       Lgr().ImageCount(kMany).Record("a.pcx", "").RecordWithSize("b.pcx", -48, "").str(),
       LgrOutcome::NoImage,
       {}},
      {"cycle behind a tail",
       Lgr()
           .ImageCount(kMany)
           .Record("a.pcx", "")
           .Record("b.pcx", "")
           .RecordWithSize("c.pcx", -48, "")
           .str(),
       LgrOutcome::NoImage,
       {}},
      {"count far beyond the file",
       Lgr().ImageCount(kMany).Record("a.pcx", "abc").str(),
       LgrOutcome::NoImage,
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Result r = Extract(c.bytes);
    ASSERT_FALSE(r.error);
    EXPECT_EQ(r.outcome, c.outcome);
    EXPECT_EQ(r.colors, MapColors::Defaults());
  }
}

TEST(LgrColors, RunBytes) {
  // Width 1: the samples are pixels 84, 96, 108, 60, 12 and 24. A run byte 192 adds nothing but
  // takes the byte after it; 255 adds 63 copies (pixels 0 to 62); literals follow from 63 on,
  // 191 being the largest literal.
  std::vector<std::uint8_t> literals;
  for (int i = 0; i < 60; ++i) literals.push_back(static_cast<std::uint8_t>(100 + i));
  literals[84 - 63] = 191;
  Pcx pcx;
  pcx.x_min = 3;
  pcx.x_max = 3;
  pcx.encoded = std::string("\xC0\x09\xFF\x05", 4) + EncodeLiterals(literals);
  const Result r = Extract(Lgr().Record("qcolors.pcx", pcx.str()).str());
  ASSERT_FALSE(r.error);
  EXPECT_EQ(r.outcome, LgrOutcome::ColorsSet);
  EXPECT_EQ(r.colors[kFlower], DistinctColor(191));
  EXPECT_EQ(r.colors[kApple], DistinctColor(100 + 96 - 63));
  EXPECT_EQ(r.colors[kKiller], DistinctColor(100 + 108 - 63));
  EXPECT_EQ(r.colors[kBike], DistinctColor(5));
  EXPECT_EQ(r.colors[kGround], DistinctColor(5));
  EXPECT_EQ(r.colors[kSky], DistinctColor(5));
}

TEST(LgrColors, PaletteBytesAreRedGreenBlue) {
  Pcx pcx;
  pcx.x_max = 9;
  pcx.encoded = EncodeLiterals(SampleImage(10, 110, {200, 200, 200, 200, 200, 200}));
  pcx.palette[3 * 200] = 0x11;
  pcx.palette[3 * 200 + 1] = 0x22;
  pcx.palette[3 * 200 + 2] = 0x33;
  const Result r = Extract(Lgr().Record("qcolors.pcx", pcx.str()).str());
  ASSERT_EQ(r.outcome, LgrOutcome::ColorsSet);
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(r.colors[i], 0x00332211u) << i;
}

struct ImageCase {
  const char* what;
  std::string data;  // the data of "qcolors.pcx"
  std::optional<ErrorKind> error;
  std::array<bool, 6> set;  // which colours have taken the sampled value afterwards
  std::array<std::uint8_t, 6> values;
};

Pcx Image(std::uint16_t x_min, std::uint16_t x_max, const std::vector<std::uint8_t>& pixels) {
  Pcx pcx;
  pcx.x_min = x_min;
  pcx.x_max = x_max;
  pcx.encoded = EncodeLiterals(pixels);
  return pcx;
}

TEST(LgrColors, WidthAndPixelCountDecideTheSamples) {
  constexpr std::array<bool, 6> kAll = {true, true, true, true, true, true};
  constexpr std::array<bool, 6> kNone = {};
  constexpr std::array<bool, 6> kFirstTwo = {true, true, false, false, false, false};
  const std::vector<std::uint8_t> ten = {100, 101, 102, 103, 104, 105, 106, 107, 108, 109};
  constexpr std::array<std::uint8_t, 6> kAll106 = {106, 106, 106, 106, 106, 106};

  std::vector<std::uint8_t> just_enough = SampleImage(10, 103, kValues);
  just_enough.resize(10 * 102 + 7);
  std::vector<std::uint8_t> one_short = just_enough;
  one_short.pop_back();

  Pcx last_literal = Image(1, 0, {100, 101, 102, 103, 104, 105, 106});
  last_literal.pad = false;
  Pcx last_run = Image(1, 0, {});
  last_run.encoded = std::string("\x64\x65\x66\x67\x68\x69\xC1\x6A", 8);
  last_run.pad = false;

  Pcx widest = Image(0, 65534, {});
  widest.encoded = EncodeRuns(SampleImage(65535, 103, kValues));
  Pcx too_wide = Image(0, 65535, {});
  too_wide.encoded = EncodeRuns(SampleImage(65536, 103, kValues));

  const std::vector<ImageCase> cases = {
      {"width from Xmin and Xmax",
       Image(5, 14, SampleImage(10, 110, kValues)).str(),
       {},
       kAll,
       kValues},
      {"width 0: every sample is pixel 6", Image(10, 9, ten).str(), {}, kAll, kAll106},
      {"Xmin two above Xmax", Image(11, 9, SampleImage(10, 110, kValues)).str(), ErrorKind::Range,
       kNone, kValues},
      {"width 65535", widest.str(), {}, kAll, kValues},
      // Pixels enough for this width: only the width check refuses it.
      {"width 65536", too_wide.str(), ErrorKind::Range, kNone, kValues},
      {"exactly 100 rows", Image(0, 9, SampleImage(10, 100, kValues)).str(), ErrorKind::Range,
       kFirstTwo, kValues},
      {"just enough pixels", Image(0, 9, just_enough).str(), {}, kAll, kValues},
      {"one pixel short", Image(0, 9, one_short).str(), ErrorKind::Range, kFirstTwo, kValues},
      // The byte just before the marker is not decoded as a literal, only as a run's value.
      {"last literal not decoded", last_literal.str(), ErrorKind::Range, kNone, kAll106},
      {"last byte as a run value", last_run.str(), {}, kAll, kAll106},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Result r = Extract(Lgr().Record("qcolors.pcx", c.data).str());
    EXPECT_EQ(r.error, c.error);
    EXPECT_EQ(r.outcome.has_value(), !c.error.has_value());
    const MapColors defaults;
    for (int i = 1; i <= 6; ++i) {
      const std::size_t k = static_cast<std::size_t>(i - 1);
      EXPECT_EQ(r.colors[i], c.set[k] ? DistinctColor(c.values[k]) : defaults[i]) << i;
    }
  }
}

TEST(LgrColors, DataSizeTooSmallForAPaletteIsARangeError) {
  // The palette would start before the pixels: nothing is decoded.
  const Result r = Extract(Lgr().RecordWithSize("qcolors.pcx", 0, ColorsImage()).str());
  EXPECT_EQ(r.error, ErrorKind::Range);
  EXPECT_EQ(r.colors, MapColors::Defaults());
}

TEST(LgrColors, FileEndingInsideThePixelsEnds) {
  // The data size reaches far beyond the end of the file, which ends inside the pixel bytes.
  const std::string full = ColorsImage();
  const std::string too_few = full.substr(0, 128 + 10 * 50);
  Result r = Extract(Lgr().RecordWithSize("qcolors.pcx", 1 << 30, too_few).str());
  EXPECT_EQ(r.error, ErrorKind::Range);
  EXPECT_EQ(r.colors, MapColors::Defaults());

  // Enough pixels, but the palette lies beyond the end: reads there deliver nothing and the
  // colours keep their bytes.
  const std::string enough = full.substr(0, 128 + 10 * 110);
  r = Extract(Lgr().RecordWithSize("qcolors.pcx", 1 << 30, enough).str());
  EXPECT_EQ(r.outcome, LgrOutcome::ColorsSet);
  EXPECT_EQ(r.colors, MapColors::Defaults());
}

// The Range errors of the colour image keep the framework's text and say what was wrong.
TEST(LgrColors, ImageErrorsSayWhatWasWrong) {
  const std::string image = ColorsImage();
  Pcx too_wide = Image(0, 65535, {});
  struct Case {
    const char* what;
    std::string file;
    ErrorMet met;
    std::int64_t value;
    std::int64_t offset;
  };
  // The image's data starts behind the LGR's header, the list and the record's 24 bytes.
  const std::string cut = Lgr().RecordWithSize("qcolors.pcx", 1 << 30, image.substr(0, 628)).str();
  const std::string short_rows =
      Lgr().Record("qcolors.pcx", Image(0, 9, SampleImage(10, 100, kValues)).str()).str();
  const std::int64_t pixels_end = static_cast<std::int64_t>(short_rows.size()) - 768 - 2;
  const std::vector<Case> cases = {
      {"width", Lgr().Record("qcolors.pcx", too_wide.str()).str(), ErrorMet::LgrImageWidth, 65536,
       -1},
      {"file ends in the pixels", cut, ErrorMet::LgrEnd, 0, static_cast<std::int64_t>(cut.size())},
      {"too few rows", short_rows, ErrorMet::LgrPixels, 1000, pixels_end},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OwnedBytes file{c.file};
    MapColors colors;
    try {
      ExtractLgrColors(&file, colors);
      ADD_FAILURE() << "no error";
    } catch (const Error& e) {
      EXPECT_EQ(e.kind(), ErrorKind::Range);
      EXPECT_STREQ(e.what(), kRangeErrorText);
      EXPECT_EQ(e.detail().Met.What, c.met);
      EXPECT_EQ(e.detail().Met.Value, c.value);
      EXPECT_EQ(e.detail().Offset, c.offset);
    }
  }
}

TEST(LgrColors, PaletteCutShortKeepsTheMissingBytes) {
  // The file ends after the red byte of the one palette entry the samples use.
  Pcx pcx = Image(0, 9, SampleImage(10, 110, {0, 0, 0, 0, 0, 0}));
  const std::string data = pcx.str();
  const std::size_t palette = data.size() - 768;
  Lgr lgr;
  lgr.RecordWithSize("qcolors.pcx", static_cast<std::int32_t>(data.size()),
                     data.substr(0, palette + 1));
  const Result r = Extract(lgr.str());
  ASSERT_EQ(r.outcome, LgrOutcome::ColorsSet);
  const MapColors defaults;
  for (int i = 1; i <= 6; ++i) {
    // Entry 0 of the palette is red 0: only the red byte changes.
    EXPECT_EQ(r.colors[i], defaults[i] & 0xFFFF00u) << i;
  }
}

}  // namespace
}  // namespace velmora
