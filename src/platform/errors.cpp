/*
 * Builds the program's errors, pairing a kind and a message with a detail of what is known. Two
 * functions return the error for the caller to report; the others throw it. Locate and Meet can
 * fill gaps in the detail of an error already made, so a catcher can complete it and pass it on.
 */
#include "platform/errors.h"

namespace velmora {
namespace {

// The count's place goes into CountOffset, leaving Offset at -1 so that Locate can still record
// where reading stood.
ErrorDetail CountDetail(std::string_view name, std::int64_t value, std::int64_t offset) {
  ErrorDetail detail;
  detail.Count = name;
  detail.CountValue = value;
  detail.CountOffset = offset;
  return detail;
}

}  // namespace

void Error::Locate(std::string_view file, std::int64_t offset) {
  if (detail_.File.empty()) detail_.File = file;
  if (detail_.Offset < 0) detail_.Offset = offset;
}

void Error::Meet(const ErrorElement& met, std::int64_t offset) {
  // Once an element is named, a later call changes nothing: this return comes before the offset is
  // looked at, even if that is still -1.
  if (detail_.Met.What != ErrorMet::Unknown) return;
  detail_.Met = met;
  if (detail_.Offset < 0) detail_.Offset = offset;
}

Error CannotOpenError(std::string_view file, std::string_view reason) {
  ErrorDetail detail;
  detail.File = file;
  detail.Reason = reason;
  // The reason serves twice, as the text of what() and in the detail.
  return Error(ErrorKind::CannotOpen, std::string(reason), std::move(detail));
}

Error NotRecognisedError(std::string_view file, ErrorMet what) {
  ErrorDetail detail;
  detail.File = file;
  detail.Met.What = what;
  return Error(ErrorKind::NotRecognised, "not recognised", std::move(detail));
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
  throw Error(ErrorKind::Bitmap, kBitmapErrorText, std::move(detail));
}

void ThrowFileCreateError(std::string_view path, std::string_view reason) {
  ErrorDetail detail;
  detail.Reason = reason;
  // The framework's text names the file itself; the detail leaves it out of the prefix.
  throw Error(ErrorKind::FileCreate,
              "Cannot create file \"" + std::string(path) + "\". " + std::string(reason),
              std::move(detail));
}

void ThrowCountOutOfRange(std::string_view name, std::int64_t value, std::int64_t offset) {
  throw Error(ErrorKind::Range, kRangeErrorText, CountDetail(name, value, offset));
}

// The kind, not the text, tells this from a real lack of memory, as what() is the same for both.
void ThrowCountBeyondFile(std::string_view name, std::int64_t value, std::int64_t offset) {
  // The array it names is never asked for; were it, the framework would run out of memory.
  throw Error(ErrorKind::CountBeyondFile, kOutOfMemoryText, CountDetail(name, value, offset));
}

void ThrowCountNotInteger(std::string_view name, double stored, std::int64_t offset) {
  // CountValue is 0 here because the stored real has no 64-bit integer to put there; the real
  // itself goes into Met.Real. Setting Met.What also makes a later Meet do nothing.
  ErrorDetail detail = CountDetail(name, 0, offset);
  detail.Met.What = ErrorMet::CountValue;
  detail.Met.Real = stored;
  throw Error(ErrorKind::InvalidOp, kInvalidOpText, std::move(detail));
}

}  // namespace velmora
