#include "platform/errors.h"

namespace velmora {

void ThrowRangeError() { throw Error(ErrorKind::Range, "Range check error"); }

void ThrowInvalidOp() { throw Error(ErrorKind::InvalidOp, "Invalid floating point operation"); }

void ThrowZeroDivide() { throw Error(ErrorKind::ZeroDivide, "Floating point division by zero"); }

void ThrowConvertError(std::string_view text) {
  throw Error(ErrorKind::Convert, "'" + std::string(text) + "' is not a valid integer value");
}

void ThrowOutOfMemory() { throw Error(ErrorKind::OutOfMemory, kOutOfMemoryText); }

void ThrowBitmapError() {
  throw Error(ErrorKind::Bitmap, "Not enough storage is available to process this command");
}

void ThrowFileCreateError(std::string_view path, std::string_view reason) {
  throw Error(ErrorKind::FileCreate,
              "Cannot create file \"" + std::string(path) + "\". " + std::string(reason));
}

}  // namespace velmora
