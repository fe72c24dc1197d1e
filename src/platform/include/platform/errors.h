// The errors that end an operation, each with its cause and what is known of where and why: the
// file, the offset reading stood at, the system's reason, the count that a damaged file holds,
// the size of a bitmap, what a framework error met. An error leaves the state reached so far.
// What a front end shows is its own choice: the window the framework's text for the cause, the
// command line and the page the detail, in the request layer's words (DescribeError).
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace velmora {

enum class ErrorKind {
  Range,            // an index outside an array, or a value that does not fit its integer
  InvalidOp,        // NaN met by a comparison or conversion, a real too large for 64 bits, 0/0
  ZeroDivide,       // a finite non-zero real divided by zero
  Convert,          // text that StrToInt rejects
  OutOfMemory,      // memory that could not be allocated
  Bitmap,           // a bitmap that cannot be made at the asked size
  FileCreate,       // a file that cannot be created or written
  NotRecognised,    // a file of no layout its reader knows
  CannotOpen,       // a file that cannot be opened
  CountBeyondFile,  // a count larger than the rest of the file could hold: the file is damaged
};

// What a Range, InvalidOp or ZeroDivide error met, where the step that raised it knows: the
// framework's text names only the cause, a person wants the element and what was wrong with it.
enum class ErrorMet {
  Unknown,
  Vertex,         // Polygon, Index: a vertex whose coordinate Real is not a finite number
  Object,         // Index: an object whose coordinate Real is not a finite number
  PathPoint,      // Index: a replay path point, Real not finite (InvalidOp) or too far (Range)
  NoPolygon,      // the level holds no polygon, so no first vertex
  NoFirstVertex,  // the first polygon holds no vertex
  LevelTooWide,   // the level's extent does not fit a double
  CountValue,     // Count, CountOffset: a count stored as the real Real, NaN or beyond 64 bits
  ObjectKind,     // Index: an object whose kind Value has no colour
  MapWidth,       // Value: a map side in pixels, beyond 32 bits
  MapHeight,
  LgrImageWidth,  // Value: the width of the colour image, beyond 0 to 65535
  LgrEnd,         // Offset: the LGR ends there, inside its colour image
  LgrPixels,      // Offset: the colour image's pixels end there, Value of them, too few
  // What a NotRecognised file is not.
  NotALevel,  // a level of any layout
  NotAnLgr,   // an LGR: it does not begin with "LGR12"
};

// The element an error met and what was wrong with it; -1 where there is no such index.
struct ErrorElement {
  ErrorMet What = ErrorMet::Unknown;
  std::int64_t Polygon = -1;
  std::int64_t Index = -1;
  std::int64_t Value = 0;
  double Real = 0;
};

// What is known besides the cause; what is not known stays empty or -1.
struct ErrorDetail {
  std::string File;          // the file read or written, as UTF-8
  std::int64_t Offset = -1;  // where reading stood in it
  std::string Reason;        // CannotOpen, FileCreate: the system's words
  std::string Text;          // Convert: the text that is not a number
  // A count the file holds (CountBeyondFile, and a Range error of a count that cannot be one):
  // which one, its value and where it is stored.
  std::string Count;
  std::int64_t CountValue = 0;
  std::int64_t CountOffset = -1;
  std::int64_t Width = -1;  // Bitmap: the size asked for
  std::int64_t Height = -1;
  ErrorElement Met;
};

// what() is the framework's own text for the cause where it has one, else the cause's name: the
// words for a person are the request layer's, from the kind and the detail.
class Error : public std::runtime_error {
 public:
  Error(ErrorKind kind, const std::string& text, ErrorDetail detail = {})
      : std::runtime_error(text), kind_(kind), detail_(std::move(detail)) {}
  ErrorKind kind() const noexcept { return kind_; }
  const ErrorDetail& detail() const noexcept { return detail_; }

  // Fills in the file and the offset where they are not known yet: a reader knows where it
  // stood, the layer that opened the file its name.
  void Locate(std::string_view file, std::int64_t offset = -1);
  // Says what the error met where the step that raised it could not: the loop over the elements
  // knows which one it was at. What is said first stands; `offset` as in Locate.
  void Meet(const ErrorElement& met, std::int64_t offset = -1);

 private:
  ErrorKind kind_;
  ErrorDetail detail_;
};

// The texts the framework shows for its own errors.
inline constexpr const char* kRangeErrorText = "Range check error";
inline constexpr const char* kInvalidOpText = "Invalid floating point operation";
inline constexpr const char* kZeroDivideText = "Floating point division by zero";
inline constexpr const char* kOutOfMemoryText = "Out of memory";
inline constexpr const char* kBitmapErrorText =
    "Not enough storage is available to process this command";

// Errors that a reader reports rather than throws, named by the file: one that cannot be opened
// (with the system's words for why), one of no layout the reader knows (`what`: NotALevel or
// NotAnLgr).
Error CannotOpenError(std::string_view file, std::string_view reason);
Error NotRecognisedError(std::string_view file, ErrorMet what);

[[noreturn]] void ThrowRangeError();
[[noreturn]] void ThrowInvalidOp();
// The same, saying what was met.
[[noreturn]] void ThrowRangeError(const ErrorElement& met, std::int64_t offset = -1);
[[noreturn]] void ThrowInvalidOp(const ErrorElement& met, std::int64_t offset = -1);
[[noreturn]] void ThrowZeroDivide();
[[noreturn]] void ThrowConvertError(std::string_view text);
[[noreturn]] void ThrowOutOfMemory();
[[noreturn]] void ThrowBitmapError(std::int64_t width, std::int64_t height);
[[noreturn]] void ThrowFileCreateError(std::string_view path, std::string_view reason);

// A count that a file holds and that cannot be right: `name` says which ("object count"),
// `offset` where it is stored. Out of range: negative, or too large for its integer (a Range
// error); beyond the file: more elements than the rest of the file could describe.
[[noreturn]] void ThrowCountOutOfRange(std::string_view name, std::int64_t value,
                                       std::int64_t offset);
[[noreturn]] void ThrowCountBeyondFile(std::string_view name, std::int64_t value,
                                       std::int64_t offset);
// A count stored as a real that is NaN or does not fit 64 bits: InvalidOp.
[[noreturn]] void ThrowCountNotInteger(std::string_view name, double stored, std::int64_t offset);

}  // namespace velmora
