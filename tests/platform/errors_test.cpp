/*
 * Checks the sentence Describe builds from an Error's kind, text and detail. Two helpers make the
 * errors, and one table pairs each with its whole expected message. The wording for one element
 * varies with the kind, with the stored value and with whether an offset is known.
 */
#include "platform/errors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace velmora {
namespace {

// Only Range and InvalidOp fit here, since each kind other than Range gets the invalid-operation
// text. The default offset of -1 means unknown, and the message then has no "at offset" part.
Error Met(ErrorKind kind, ErrorElement met, std::int64_t offset = -1) {
  ErrorDetail detail;
  detail.File = "bad.lev";
  detail.Met = met;
  detail.Offset = offset;
  return Error(kind, kind == ErrorKind::Range ? kRangeErrorText : kInvalidOpText, detail);
}

// Takes the detail of a first error, adds the count's name and place, and builds a second error
// from it. The two offsets differ on purpose to the reader's eye: the message must show
// CountOffset, 130, and not the 140 where the value was met.
Error CountMet(double stored) {
  Error e = Met(ErrorKind::InvalidOp, {ErrorMet::CountValue, -1, -1, 0, stored}, 140);
  ErrorDetail detail = e.detail();
  detail.Count = "polygon count";
  detail.CountOffset = 130;
  return Error(ErrorKind::InvalidOp, kInvalidOpText, detail);
}

TEST(Describe, AFrameworkErrorNamesWhatItMet) {
  const double nan = std::nan("");
  const double inf = HUGE_VAL;
  struct Case {
    Error error;
    const char* text;
  };
  // The braces after the ErrorMet value hold the polygon, the element's index, a whole number and
  // the stored real, with -1 where an index does not apply. Values sit beyond the limits they
  // test: -3e9 is under the 32-bit minimum of -2147483648, and 65536 is one past 65535. Level
  // elements show their offset in hex, while counts and LGR positions show it in decimal.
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
  // The full text is compared, so the framework's words in brackets count too; the LgrEnd case
  // expects none.
  for (const Case& c : cases) EXPECT_EQ(Describe(c.error), c.text);
}

}  // namespace
}  // namespace velmora
