// Included first in every C++ file of the web build. emscripten 3.1.6 ships libc++ 13, which
// lacks two C++20/C++17 pieces the sources use: std::bit_cast, and std::from_chars for double.
// Both are given here in the standard's terms; a newer libc++ has them and skips this.
#pragma once

#ifdef __cplusplus
#include <version>

#if !defined(__cpp_lib_bit_cast)
#include <type_traits>
namespace std {
template <class To, class From>
  requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
           is_trivially_copyable_v<From>)
constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string>
namespace std {
// from_chars's general format over strtod (the web build's only locale is "C"): strtod's extras,
// leading space, a plus sign and hexadecimal, are refused as from_chars refuses them, and a value
// out of range leaves `value` as it was.
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
  const string text(first, last);
  const char* s = text.c_str();
  const bool digit_or_dot = !text.empty() && ((s[0] >= '0' && s[0] <= '9') || s[0] == '.' ||
                                              s[0] == '-' || s[0] == 'i' || s[0] == 'I' ||
                                              s[0] == 'n' || s[0] == 'N');
  if (!digit_or_dot || text.find_first_of("xX") != string::npos)
    return {first, errc::invalid_argument};
  char* end = nullptr;
  errno = 0;
  const double parsed = strtod(s, &end);
  if (end == s) return {first, errc::invalid_argument};
  const char* ptr = first + (end - s);
  if (errno == ERANGE) return {ptr, errc::result_out_of_range};
  value = parsed;
  return {ptr, errc{}};
}
}  // namespace std
#endif
#endif
