/*
 * Compares the sentences DescribeError makes from an Error with the exact English and Russian
 * texts expected. The errors come from two sources: Met and CountMet fill in an ErrorDetail by
 * hand, while Raised runs a throwing function and adds the file and offset to what it throws. The
 * sentence depends on the error's kind, on what was met and on the value stored with it, so the
 * tables vary these.
 */
#include "request/describe_error.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace velmora::request {
namespace {

// The message follows from the kind: Range takes the range text and other kinds the invalid
// operation text. An offset left at -1 means none is known, and the sentence then names no offset.
Error Met(ErrorKind kind, ErrorElement met, std::int64_t offset = -1) {
  ErrorDetail detail;
  detail.File = "bad.lev";
  detail.Met = met;
  detail.Offset = offset;
  return Error(kind, kind == ErrorKind::Range ? kRangeErrorText : kInvalidOpText, detail);
}

// The two offsets differ on purpose: the sentence must give 130, where the count is stored, and
// not 140, the general offset. The detail is copied, completed and put into a new Error.
Error CountMet(double stored) {
  Error e = Met(ErrorKind::InvalidOp, {ErrorMet::CountValue, -1, -1, 0, stored}, 140);
  ErrorDetail detail = e.detail();
  detail.Count = "polygon count";
  detail.CountOffset = 130;
  return Error(ErrorKind::InvalidOp, kInvalidOpText, detail);
}

// What an error raised by its own function says, named by a file as a reader's layer names it.
template <typename Raise>
Error Raised(Raise raise) {
  // Caught by a non-const reference because Locate changes the error before it is returned. The
  // offset 210 given here does not replace one the error names itself: the vertex count below
  // still reports 146.
  try {
    raise();
  } catch (Error& e) {
    e.Locate("bad.lev", 210);
    return e;
  }
  // Reached when raise returns normally. This text matches none of the expected ones, so the case
  // fails in the comparison and not silently.
  return Error(ErrorKind::Range, "not raised");
}

// The texts velmora-render printed before errors said what they met, which it still prints.
TEST(DescribeError, TheErrorsOwnTextsStay) {
  struct Case {
    Error error;
    const char* english;
    const char* russian;
  };
  // The offset 210 from Locate shows up as a suffix where the error has just a general text, as
  // with ThrowInvalidOp and ThrowConvertError. The bitmap error goes through the same Locate and
  // its sentence names no offset. System and conversion messages stay English inside the Russian
  // lines.
  const Case cases[] = {
      {Raised([] { ThrowCountOutOfRange("vertex count", -4, 146); }),
       "bad.lev: Range check error: the vertex count -4 stored at offset 146 cannot be a count",
       "bad.lev: Range check error: число вершин -4, записанное по смещению 146, не может быть "
       "количеством"},
      {Raised([] { ThrowCountBeyondFile("object count", 1000000, 210); }),
       "bad.lev: the file is damaged: the object count 1000000 stored at offset 210 is larger "
       "than the rest of the file can hold",
       "bad.lev: файл повреждён: число объектов 1000000, записанное по смещению 210, больше, чем "
       "может вместить остаток файла"},
      {NotRecognisedError("bad.lev", ErrorMet::NotALevel),
       "bad.lev: not a level file of any supported layout (\"POT06\", \"@@^!@\", \"POT14\" or "
       "the grid)",
       "bad.lev: Файл не соответствует ни одному из поддерживаемых форматов уровней."},
      {NotRecognisedError("bad.lev", ErrorMet::NotAnLgr),
       "bad.lev: not an LGR file (it does not begin with \"LGR12\")",
       "bad.lev: это не файл LGR (он не начинается с «LGR12»)"},
      {Raised([] { ThrowBitmapError(70000, 80000); }),
       "bad.lev: a bitmap of 70000 \u00D7 80000 pixels cannot be made: Not enough storage is "
       "available to process this command",
       "bad.lev: растровое изображение 70000 \u00D7 80000 пикселей не может быть создано: Not "
       "enough storage is available to process this command"},
      {CannotOpenError("bad.lev", "No such file or directory"),
       "bad.lev: cannot open: No such file or directory",
       "bad.lev: не удаётся открыть: No such file or directory"},
      {Raised([] { ThrowInvalidOp(); }),
       "bad.lev: Invalid floating point operation (at offset 210)",
       "bad.lev: Invalid floating point operation (по смещению 210)"},
      {Raised([] { ThrowConvertError("12x"); }),
       "bad.lev: '12x' is not a valid integer value (at offset 210)",
       "bad.lev: '12x' is not a valid integer value (по смещению 210)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DescribeError(c.error, Language::English), c.english);
    EXPECT_EQ(DescribeError(c.error, Language::Russian), c.russian);
  }
}

TEST(DescribeError, RussianSaysWhatWasMetInItsOwnWords) {
  ErrorDetail detail;
  detail.File = "bad.lev";
  detail.Met = {ErrorMet::Vertex, 3, 12, 0, std::nan("")};
  // 500 in decimal. Vertex and object offsets are printed in hexadecimal, while those of counts
  // and of the LGR are printed in decimal.
  detail.Offset = 0x1f4;
  EXPECT_EQ(DescribeError(Error(ErrorKind::InvalidOp, kInvalidOpText, detail), Language::Russian),
            "bad.lev: вершина 12 многоугольника 3 по смещению 0x1f4 — не число (Invalid floating "
            "point operation)");
}

TEST(DescribeError, AFrameworkErrorNamesWhatItMet) {
  const double nan = std::nan("");
  // Infinity on platforms with IEEE doubles; the case below uses it with a minus sign, and the
  // sentence says infinite for either sign.
  const double inf = HUGE_VAL;
  struct Case {
    Error error;
    const char* english;
  };
  // In the braces after the kind come the polygon, the index of the element, an integer value and
  // a real value, with -1 for an index that does not apply. The stored value picks the wording:
  // path point 7 is not a number with NaN but too far out with -3e9, and a count of 1e300 is too
  // large for 64 bits.
  const std::vector<Case> cases = {
      {Met(ErrorKind::InvalidOp, {ErrorMet::Vertex, 3, 12, 0, nan}, 0x1f4),
       "bad.lev: the vertex 12 of polygon 3 at offset 0x1f4 is not a number (Invalid floating "
       "point operation)"},
      {Met(ErrorKind::InvalidOp, {ErrorMet::Vertex, 0, 1, 0, -inf}),
       "bad.lev: the vertex 1 of polygon 0 is infinite (Invalid floating point operation)"},
      {Met(ErrorKind::InvalidOp, {ErrorMet::Object, -1, 2, 0, nan}, 0x118),
       "bad.lev: the object 2 at offset 0x118 is not a number (Invalid floating point "
       "operation)"},
      {Met(ErrorKind::InvalidOp, {ErrorMet::PathPoint, -1, 7, 0, nan}),
       "bad.lev: the replay's path point 7 is not a number (Invalid floating point operation)"},
      {Met(ErrorKind::Range, {ErrorMet::PathPoint, -1, 7, 0, -3e9}),
       "bad.lev: the replay's path point 7 lies too far out for the map's 32-bit coordinates "
       "(Range check error)"},
      {Met(ErrorKind::Range, {ErrorMet::NoPolygon}),
       "bad.lev: the level has no vertex (Range check error)"},
      {Met(ErrorKind::Range, {ErrorMet::NoFirstVertex}),
       "bad.lev: the level's first polygon has no vertex (Range check error)"},
      {Met(ErrorKind::InvalidOp, {ErrorMet::LevelTooWide}),
       "bad.lev: the level is too large: its width or height is beyond a real number (Invalid "
       "floating point operation)"},
      {CountMet(nan),
       "bad.lev: the polygon count stored at offset 130 is not a number (Invalid floating point "
       "operation)"},
      {CountMet(1e300),
       "bad.lev: the polygon count stored at offset 130 is too large for a 64-bit integer "
       "(Invalid floating point operation)"},
      {Met(ErrorKind::Range, {ErrorMet::ObjectKind, -1, 4, 9}),
       "bad.lev: the object 4 is of the kind 9, which has no colour (Range check error)"},
      {Met(ErrorKind::Range, {ErrorMet::MapWidth, -1, -1, 3000000001}),
       "bad.lev: the map would be 3000000001 pixels wide, beyond 32 bits (Range check error)"},
      {Met(ErrorKind::InvalidOp, {ErrorMet::MapHeight, -1, -1, 0, 4.8e30}),
       "bad.lev: the map would be more pixels high than 64 bits can count (Invalid floating "
       "point operation)"},
      {Met(ErrorKind::Range, {ErrorMet::LgrImageWidth, -1, -1, 65536}),
       "bad.lev: the colour image is 65536 pixels wide, outside 0 to 65535 (Range check error)"},
      {Met(ErrorKind::Range, {ErrorMet::LgrEnd}, 185220),
       "bad.lev: the LGR ends at offset 185220, inside its colour image"},
      {Met(ErrorKind::Range, {ErrorMet::LgrPixels, -1, -1, 1000}, 1169),
       "bad.lev: the colour image's pixels end at offset 1169 after 1000, too few for its "
       "colours (Range check error)"},
      // Nothing known of what was met: the framework's text, and where reading stood.
      {Met(ErrorKind::Range, {}, 12), "bad.lev: Range check error (at offset 12)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DescribeError(c.error, Language::English), c.english);
    // The Russian line names the same file and keeps the framework's own text.
    const std::string russian = DescribeError(c.error, Language::Russian);
    // Searching backwards from position 0 can match just at the start, so this tests the prefix.
    EXPECT_EQ(russian.rfind("bad.lev: ", 0), 0u) << russian;
    const std::string cause = std::string(" (") + c.error.what() + ")";
    // Not every sentence ends with the cause in brackets: the LGR end leaves it out, and the
    // unknown case puts it before the offset. The check asks that both languages agree on this,
    // whichever way it goes.
    EXPECT_EQ(std::string(c.english).ends_with(cause), russian.ends_with(cause)) << russian;
    // A kind of error without a Russian wording would fall back to the same text and fail here.
    EXPECT_NE(russian, c.english);
  }
}

}  // namespace
}  // namespace velmora::request
