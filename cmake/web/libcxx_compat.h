// Included first in every C++ file of the web build. emscripten 3.1.6 ships libc++ 13, which
// lacks C++20/C++17 pieces the sources use: std::bit_cast, and std::from_chars and std::to_chars
// for double.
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
#include <cmath>
#include <cstdio>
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
// to_chars's shortest form: the fewest significant digits that read back as the value, written
// as %f or %e would write them, whichever is shorter (%f on a tie).
inline to_chars_result to_chars(char* first, char* last, double value) {
  string text;
  if (value != value) {
    text = signbit(value) ? "-nan" : "nan";
  } else if (value == HUGE_VAL || value == -HUGE_VAL) {
    text = value < 0 ? "-inf" : "inf";
  } else if (value == 0) {
    text = signbit(value) ? "-0" : "0";
  } else {
    char e_form[40];
    for (int precision = 0; precision < 17; ++precision) {
      snprintf(e_form, sizeof e_form, "%.*e", precision, value);
      if (strtod(e_form, nullptr) == value) break;
    }
    // e_form: [-]d[.ddd]e(+|-)XX
    string digits;
    const char* c = e_form;
    const bool negative = *c == '-';
    if (negative) ++c;
    for (; *c != 'e'; ++c)
      if (*c != '.') digits += *c;
    const int exponent = atoi(c + 1);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    string scientific = digits.substr(0, 1);
    if (digits.size() > 1) scientific += "." + digits.substr(1);
    const int magnitude = exponent < 0 ? -exponent : exponent;
    scientific += string(exponent < 0 ? "e-" : "e+") + (magnitude < 10 ? "0" : "") +
                  to_string(magnitude);
    string fixed;
    if (exponent < 0) {
      fixed = "0." + string(static_cast<size_t>(-exponent - 1), '0') + digits;
    } else if (digits.size() <= static_cast<size_t>(exponent) + 1) {
      // A whole number: of the forms as long, the standard takes the closest, its exact digits.
      char whole[320];
      snprintf(whole, sizeof whole, "%.0f", fabs(value));
      fixed = whole;
    } else {
      fixed = digits.substr(0, static_cast<size_t>(exponent) + 1) + "." +
              digits.substr(static_cast<size_t>(exponent) + 1);
    }
    text = (negative ? "-" : "") + (fixed.size() <= scientific.size() ? fixed : scientific);
  }
  if (static_cast<size_t>(last - first) < text.size()) return {last, errc::value_too_large};
  for (const char ch : text) *first++ = ch;
  return {first, errc{}};
}
}  // namespace std
#endif
#endif
