#include "platform/errors.h"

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
