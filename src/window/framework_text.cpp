#include "framework_text.h"

namespace velmora {

std::string FrameworkText(const Error& error) {
  const ErrorDetail& detail = error.detail();
  switch (error.kind()) {
    case ErrorKind::Range: return kRangeErrorText;
    case ErrorKind::InvalidOp: return kInvalidOpText;
    case ErrorKind::ZeroDivide: return kZeroDivideText;
    case ErrorKind::Convert: return "'" + detail.Text + "' is not a valid integer value";
    // A count that no file could back asks for the array it names and fails as memory does.
    case ErrorKind::OutOfMemory:
    case ErrorKind::CountBeyondFile: return kOutOfMemoryText;
    case ErrorKind::Bitmap: return kBitmapErrorText;
    case ErrorKind::FileCreate:
      return error.what();  // the file and the system's reason, as the framework says them
    // The window shows its own messages for these, which the readers report and do not raise.
    case ErrorKind::NotRecognised:
    case ErrorKind::CannotOpen: break;
  }
  return error.what();
}

}  // namespace velmora
