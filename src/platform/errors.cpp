#include "platform/errors.h"

#include <cmath>
#include <cstdio>

namespace velmora {
namespace {

std::string CountText(std::string_view name, std::int64_t value, std::int64_t offset) {
  return "the " + std::string(name) + " " + std::to_string(value) + " stored at offset " +
         std::to_string(offset);
}

ErrorDetail CountDetail(std::string_view name, std::int64_t value, std::int64_t offset) {
  ErrorDetail detail;
  detail.Count = name;
  detail.CountValue = value;
  detail.CountOffset = offset;
  return detail;
}

std::string Hex(std::int64_t offset) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(offset));
  return text;
}

std::string At(std::int64_t offset) { return offset < 0 ? "" : " at offset " + Hex(offset); }

// What is wrong with a real that should have been a finite number.
std::string NotFinite(double real) { return std::isnan(real) ? "is not a number" : "is infinite"; }

// What the error met, ending with the framework's text in brackets; empty when nothing is known.
std::string MetText(const Error& error) {
  const ErrorDetail& d = error.detail();
  const ErrorElement& m = d.Met;
  const std::string cause = std::string(" (") + error.what() + ")";
  switch (m.What) {
    case ErrorMet::Unknown:
      break;
    case ErrorMet::Vertex:
      return "the vertex " + std::to_string(m.Index) + " of polygon " + std::to_string(m.Polygon) +
             At(d.Offset) + " " + NotFinite(m.Real) + cause;
    case ErrorMet::Object:
      return "the object " + std::to_string(m.Index) + At(d.Offset) + " " + NotFinite(m.Real) +
             cause;
    case ErrorMet::PathPoint:
      return "the replay's path point " + std::to_string(m.Index) + At(d.Offset) + " " +
             (std::isfinite(m.Real) ? "lies too far out for the map's 32-bit coordinates"
                                    : NotFinite(m.Real)) +
             cause;
    case ErrorMet::NoPolygon:
      return "the level has no vertex" + cause;
    case ErrorMet::NoFirstVertex:
      return "the level's first polygon has no vertex" + cause;
    case ErrorMet::LevelTooWide:
      return "the level is too large: its width or height is beyond a real number" + cause;
    case ErrorMet::CountValue:
      return "the " + d.Count + " stored at offset " + std::to_string(d.CountOffset) + " " +
             (std::isfinite(m.Real) ? "is too large for a 64-bit integer" : NotFinite(m.Real)) +
             cause;
    case ErrorMet::ObjectKind:
      return "the object " + std::to_string(m.Index) + " is of the kind " +
             std::to_string(m.Value) + ", which has no colour" + cause;
    case ErrorMet::MapWidth:
    case ErrorMet::MapHeight: {
      const char* side = m.What == ErrorMet::MapWidth ? "wide" : "high";
      // Past 64 bits the product has no integer to give.
      if (error.kind() == ErrorKind::InvalidOp)
        return std::string("the map would be more pixels ") + side + " than 64 bits can count" +
               cause;
      return "the map would be " + std::to_string(m.Value) + " pixels " + side +
             ", beyond 32 bits" + cause;
    }
    case ErrorMet::LgrImageWidth:
      return "the colour image is " + std::to_string(m.Value) +
             " pixels wide, outside 0 to 65535" + cause;
    case ErrorMet::LgrEnd:
      return "the LGR ends at offset " + std::to_string(d.Offset) + ", inside its colour image";
    case ErrorMet::LgrPixels:
      return "the colour image's pixels end at offset " + std::to_string(d.Offset) + " after " +
             std::to_string(m.Value) + ", too few for its colours" + cause;
  }
  return {};
}

}  // namespace

void Error::Locate(std::string_view file, std::int64_t offset) {
  if (detail_.File.empty()) detail_.File = file;
  if (detail_.Offset < 0) detail_.Offset = offset;
}

void Error::Meet(const ErrorElement& met, std::int64_t offset) {
  if (detail_.Met.What != ErrorMet::Unknown) return;
  detail_.Met = met;
  if (detail_.Offset < 0) detail_.Offset = offset;
}

std::string Describe(const Error& error) {
  const ErrorDetail& d = error.detail();
  std::string text = d.File.empty() ? std::string() : d.File + ": ";
  if (std::string met = MetText(error); !met.empty()) return text + met;
  text += error.what();
  // A count names its own offset; for anything else say where reading stood.
  if (d.Offset >= 0 && d.CountOffset < 0) text += " (at offset " + std::to_string(d.Offset) + ")";
  return text;
}

Error CannotOpenError(std::string_view file, std::string_view reason) {
  ErrorDetail detail;
  detail.File = file;
  detail.Reason = reason;
  return Error(ErrorKind::CannotOpen, "cannot open: " + std::string(reason), std::move(detail));
}

Error NotRecognisedError(std::string_view file, std::string_view what) {
  ErrorDetail detail;
  detail.File = file;
  return Error(ErrorKind::NotRecognised, std::string(what), std::move(detail));
}

void ThrowRangeError() { throw Error(ErrorKind::Range, kRangeErrorText); }

void ThrowInvalidOp() { throw Error(ErrorKind::InvalidOp, kInvalidOpText); }

void ThrowRangeError(const ErrorElement& met, std::int64_t offset) {
  ErrorDetail detail;
  detail.Met = met;
  detail.Offset = offset;
  throw Error(ErrorKind::Range, kRangeErrorText, std::move(detail));
}

void ThrowInvalidOp(const ErrorElement& met, std::int64_t offset) {
  ErrorDetail detail;
  detail.Met = met;
  detail.Offset = offset;
  throw Error(ErrorKind::InvalidOp, kInvalidOpText, std::move(detail));
}

void ThrowZeroDivide() { throw Error(ErrorKind::ZeroDivide, kZeroDivideText); }

void ThrowConvertError(std::string_view text) {
  ErrorDetail detail;
  detail.Text = text;
  throw Error(ErrorKind::Convert, "'" + std::string(text) + "' is not a valid integer value",
              std::move(detail));
}

void ThrowOutOfMemory() { throw Error(ErrorKind::OutOfMemory, kOutOfMemoryText); }

void ThrowBitmapError(std::int64_t width, std::int64_t height) {
  ErrorDetail detail;
  detail.Width = width;
  detail.Height = height;
  throw Error(ErrorKind::Bitmap,
              "a bitmap of " + std::to_string(width) + " \u00D7 " + std::to_string(height) +
                  " pixels cannot be made: " + kBitmapErrorText,
              std::move(detail));
}

void ThrowFileCreateError(std::string_view path, std::string_view reason) {
  ErrorDetail detail;
  detail.Reason = reason;
  // The text names the file itself, so the detail leaves it out of Describe's prefix.
  throw Error(ErrorKind::FileCreate,
              "Cannot create file \"" + std::string(path) + "\". " + std::string(reason),
              std::move(detail));
}

void ThrowCountOutOfRange(std::string_view name, std::int64_t value, std::int64_t offset) {
  throw Error(
      ErrorKind::Range,
      std::string(kRangeErrorText) + ": " + CountText(name, value, offset) + " cannot be a count",
      CountDetail(name, value, offset));
}

void ThrowCountBeyondFile(std::string_view name, std::int64_t value, std::int64_t offset) {
  throw Error(ErrorKind::CountBeyondFile,
              "the file is damaged: " + CountText(name, value, offset) +
                  " is larger than the rest of the file can hold",
              CountDetail(name, value, offset));
}

void ThrowCountNotInteger(std::string_view name, double stored, std::int64_t offset) {
  ErrorDetail detail = CountDetail(name, 0, offset);
  detail.Met.What = ErrorMet::CountValue;
  detail.Met.Real = stored;
  throw Error(ErrorKind::InvalidOp, kInvalidOpText, std::move(detail));
}

}  // namespace velmora
