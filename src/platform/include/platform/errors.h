// The errors that end an operation with the framework's own texts. An error leaves the state
// reached so far; the caller (a window handler, the command line) shows the text.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace velmora {

enum class ErrorKind {
  Range,        // an index outside an array, or a value that does not fit its integer
  InvalidOp,    // NaN met by a comparison or conversion, a real too large for 64 bits, 0/0
  ZeroDivide,   // a finite non-zero real divided by zero
  Convert,      // text that StrToInt rejects
  OutOfMemory,  // an array that cannot be allocated, or a count no file could back
  Bitmap,       // a bitmap that cannot be made at the asked size
  FileCreate,   // a file that cannot be created or written
};

class Error : public std::runtime_error {
 public:
  Error(ErrorKind kind, const std::string& text) : std::runtime_error(text), kind_(kind) {}
  ErrorKind kind() const noexcept { return kind_; }

 private:
  ErrorKind kind_;
};

// The out-of-memory error's text, also for memory the standard library could not allocate.
inline constexpr const char* kOutOfMemoryText = "Out of memory";

[[noreturn]] void ThrowRangeError();
[[noreturn]] void ThrowInvalidOp();
[[noreturn]] void ThrowZeroDivide();
[[noreturn]] void ThrowConvertError(std::string_view text);
[[noreturn]] void ThrowOutOfMemory();
[[noreturn]] void ThrowBitmapError();
[[noreturn]] void ThrowFileCreateError(std::string_view path, std::string_view reason);

}  // namespace velmora
