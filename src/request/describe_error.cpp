/*
 * Builds the text for an Error in English or Russian. DescribeError writes the file's name, then
 * asks MetEnglish or MetRussian for a sentence about the element held in the error's detail. An
 * empty string from them means they have nothing specific to say, and Plain then words the error
 * by its kind. The functions share no state and only read the Error, but the two Met functions
 * must cover the same cases, or one language would fall back to Plain where the other does not.
 */
#include "request/describe_error.h"

#include <cmath>
#include <cstdio>
#include <string_view>

#include "request/window_texts.h"

namespace velmora::request {
namespace {

// The widest result is "0x", 16 digits and the terminator, 19 bytes, so 24 hold any value. For
// example, 255 gives "0xff". A negative offset would print as its two's complement, so callers
// test the sign first.
std::string Hex(std::int64_t offset) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(offset));
  return text;
}

std::string Str(std::int64_t value) { return std::to_string(value); }

// The framework's own text for the cause, which the window shows alone, in brackets after
// what it met.
std::string Bracketed(const Error& error) { return std::string(" (") + error.what() + ")"; }

// The counts a file holds, by the names the readers give them.
std::string CountRu(std::string_view name) {
  // The names are compared exactly, so a reader's spelling and this table must change together. A
  // name not listed is returned as it came and appears untranslated in the Russian sentence.
  if (name == "polygon count") return "число многоугольников";
  if (name == "vertex count") return "число вершин";
  if (name == "object count") return "число объектов";
  if (name == "frame count") return "число кадров";
  return std::string(name);
}

// What the error met, ending with the framework's text; empty when nothing is known.
std::string MetEnglish(const Error& error) {
  const ErrorDetail& d = error.detail();
  const ErrorElement& m = d.Met;
  // A negative offset means that none is known and the phrase is dropped; 0 is a real position. An
  // offset of 26 gives " at offset 0x1a".
  const std::string at = d.Offset < 0 ? "" : " at offset " + Hex(d.Offset);
  // Computed before the case is known, and true only of a NaN or an infinity: a finite Real would
  // also read as infinite. Cases that can hold a finite Real therefore test isfinite first.
  const std::string not_finite = std::isnan(m.Real) ? " is not a number" : " is infinite";
  switch (m.What) {
    // These leave the switch for the empty result, which hands the error to Plain. Plain looks at
    // NotAnLgr again to choose its wording.
    case ErrorMet::Unknown:
    case ErrorMet::NotALevel:
    case ErrorMet::NotAnLgr: break;
    case ErrorMet::Vertex:
      return "the vertex " + Str(m.Index) + " of polygon " + Str(m.Polygon) + at + not_finite +
             Bracketed(error);
    case ErrorMet::Object: return "the object " + Str(m.Index) + at + not_finite + Bracketed(error);
    case ErrorMet::PathPoint:
      return "the replay's path point " + Str(m.Index) + at +
             (std::isfinite(m.Real) ? " lies too far out for the map's 32-bit coordinates"
                                    : not_finite) +
             Bracketed(error);
    case ErrorMet::NoPolygon: return "the level has no vertex" + Bracketed(error);
    case ErrorMet::NoFirstVertex:
      return "the level's first polygon has no vertex" + Bracketed(error);
    case ErrorMet::LevelTooWide:
      return "the level is too large: its width or height is beyond a real number" +
             Bracketed(error);
    // The position comes from CountOffset and is in decimal, unlike the hexadecimal `at`. A finite
    // Real here is one past the integer range: 1e19 is too large, as 64 bits end near 9.22e18.
    case ErrorMet::CountValue:
      return "the " + d.Count + " stored at offset " + Str(d.CountOffset) +
             (std::isfinite(m.Real) ? " is too large for a 64-bit integer" : not_finite) +
             Bracketed(error);
    case ErrorMet::ObjectKind:
      return "the object " + Str(m.Index) + " is of the kind " + Str(m.Value) +
             ", which has no colour" + Bracketed(error);
    case ErrorMet::MapWidth:
    case ErrorMet::MapHeight: {
      const std::string side = m.What == ErrorMet::MapWidth ? "wide" : "high";
      // Past 64 bits the product has no integer to give.
      if (error.kind() == ErrorKind::InvalidOp)
        return "the map would be more pixels " + side + " than 64 bits can count" +
               Bracketed(error);
      // Value holds the exact size here, so 3000000000 gives "the map would be 3000000000 pixels
      // wide, beyond 32 bits".
      return "the map would be " + Str(m.Value) + " pixels " + side + ", beyond 32 bits" +
             Bracketed(error);
    }
    case ErrorMet::LgrImageWidth:
      return "the colour image is " + Str(m.Value) + " pixels wide, outside 0 to 65535" +
             Bracketed(error);
    // The one sentence without the framework's text in brackets. As it is not empty, Plain does
    // not add that text either.
    case ErrorMet::LgrEnd:
      return "the LGR ends at offset " + Str(d.Offset) + ", inside its colour image";
    case ErrorMet::LgrPixels:
      return "the colour image's pixels end at offset " + Str(d.Offset) + " after " + Str(m.Value) +
             ", too few for its colours" + Bracketed(error);
  }
  return {};
}

// Mirrors MetEnglish case by case, with the same tests and the same empty result; a change to one
// belongs in both.
std::string MetRussian(const Error& error) {
  const ErrorDetail& d = error.detail();
  const ErrorElement& m = d.Met;
  const std::string at = d.Offset < 0 ? "" : " по смещению " + Hex(d.Offset);
  const std::string not_finite = std::isnan(m.Real) ? " — не число" : " — бесконечность";
  switch (m.What) {
    case ErrorMet::Unknown:
    case ErrorMet::NotALevel:
    case ErrorMet::NotAnLgr: break;
    case ErrorMet::Vertex:
      return "вершина " + Str(m.Index) + " многоугольника " + Str(m.Polygon) + at + not_finite +
             Bracketed(error);
    case ErrorMet::Object: return "объект " + Str(m.Index) + at + not_finite + Bracketed(error);
    case ErrorMet::PathPoint:
      return "точка " + Str(m.Index) + " пути записи" + at +
             (std::isfinite(m.Real) ? " лежит слишком далеко для 32-битных координат карты"
                                    : not_finite) +
             Bracketed(error);
    case ErrorMet::NoPolygon: return "в уровне нет ни одной вершины" + Bracketed(error);
    case ErrorMet::NoFirstVertex:
      return "в первом многоугольнике уровня нет ни одной вершины" + Bracketed(error);
    case ErrorMet::LevelTooWide:
      return "уровень слишком велик: его ширина или высота не помещается в вещественное число" +
             Bracketed(error);
    case ErrorMet::CountValue:
      // "записанное" and "велико" are neuter to agree with "число", which begins each phrase in
      // CountRu. A new count needs a neuter phrase there too.
      return CountRu(d.Count) + ", записанное по смещению " + Str(d.CountOffset) +
             (std::isfinite(m.Real) ? ", слишком велико для 64-битного целого" : not_finite) +
             Bracketed(error);
    case ErrorMet::ObjectKind:
      return "объект " + Str(m.Index) + " имеет тип " + Str(m.Value) +
             ", которому не назначен цвет" + Bracketed(error);
    case ErrorMet::MapWidth:
    case ErrorMet::MapHeight: {
      // Unlike the English, the side is the subject here. Both nouns are feminine, so "была бы"
      // fits either.
      const bool wide = m.What == ErrorMet::MapWidth;
      if (error.kind() == ErrorKind::InvalidOp)
        return std::string(wide ? "ширина" : "высота") +
               " карты в пикселях не помещается в 64 бита" + Bracketed(error);
      return std::string(wide ? "ширина" : "высота") + " карты была бы " + Str(m.Value) +
             " пикселей, больше 32 бит" + Bracketed(error);
    }
    case ErrorMet::LgrImageWidth:
      return "ширина цветного изображения, " + Str(m.Value) +
             " пикселей, вне пределов от 0 до 65535" + Bracketed(error);
    case ErrorMet::LgrEnd:
      return "файл LGR кончается на смещении " + Str(d.Offset) +
             ", внутри своего цветного изображения";
    case ErrorMet::LgrPixels:
      return "пиксели цветного изображения кончаются на смещении " + Str(d.Offset) + " после " +
             Str(m.Value) + ": для его цветов их слишком мало" + Bracketed(error);
  }
  return {};
}

// The error's own words where nothing more specific is known.
std::string Plain(const Error& error, Language language) {
  const ErrorDetail& d = error.detail();
  const bool ru = language == Language::Russian;
  // Built for every kind, but only Range and CountBeyondFile use it; for the others its fields may
  // be unset. The Russian form ends in a comma because it closes the participle phrase before the
  // verb.
  const std::string count =
      ru ? CountRu(d.Count) + " " + Str(d.CountValue) + ", записанное по смещению " +
               Str(d.CountOffset) + ","
         : "the " + d.Count + " " + Str(d.CountValue) + " stored at offset " + Str(d.CountOffset);
  switch (error.kind()) {
    case ErrorKind::Range:
      // Only a range error tied to a stored count has a CountOffset, as in "the vertex count -5
      // stored at offset 12 cannot be a count". Others break to the general text below.
      if (d.CountOffset >= 0)
        return std::string(kRangeErrorText) + ": " + count +
               (ru ? " не может быть количеством" : " cannot be a count");
      break;
    case ErrorKind::CountBeyondFile:
      return ru ? "файл повреждён: " + count + " больше, чем может вместить остаток файла"
                : "the file is damaged: " + count + " is larger than the rest of the file can hold";
    case ErrorKind::CannotOpen: return (ru ? "не удаётся открыть: " : "cannot open: ") + d.Reason;
    case ErrorKind::NotRecognised:
      if (d.Met.What == ErrorMet::NotAnLgr)
        return ru ? "это не файл LGR (он не начинается с «LGR12»)"
                  : "not an LGR file (it does not begin with \"LGR12\")";
      return ru ? kNotALevelMessage
                : "not a level file of any supported layout (\"POT06\", \"@@^!@\", \"POT14\" "
                  "or the grid)";
    case ErrorKind::Bitmap:
      return (ru ? "растровое изображение " : "a bitmap of ") + Str(d.Width) + " \u00D7 " +
             Str(d.Height) +
             (ru ? " пикселей не может быть создано: " : " pixels cannot be made: ") +
             kBitmapErrorText;
    // The framework's own texts, the same in every language.
    case ErrorKind::InvalidOp:
    // With every kind listed and no default, a compiler that checks switches can point out a newly
    // added kind.
    case ErrorKind::ZeroDivide:
    case ErrorKind::Convert:
    case ErrorKind::OutOfMemory:
    case ErrorKind::FileCreate: break;
  }
  std::string text = error.what();
  // The position is added only when no count is involved: Offset 40 with CountOffset -1 appends "
  // (at offset 40)", in decimal.
  if (d.Offset >= 0 && d.CountOffset < 0)
    text += (ru ? " (по смещению " : " (at offset ") + Str(d.Offset) + ")";
  return text;
}

}  // namespace

std::string DescribeError(const Error& error, Language language) {
  const ErrorDetail& d = error.detail();
  // Without a file name the prefix is left out whole, so the text never starts with a bare colon.
  std::string text = d.File.empty() ? std::string() : d.File + ": ";
  std::string met = language == Language::Russian ? MetRussian(error) : MetEnglish(error);
  return text + (met.empty() ? Plain(error, language) : met);
}

}  // namespace velmora::request
