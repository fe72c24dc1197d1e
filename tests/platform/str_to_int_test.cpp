/*
 * Two parameterised suites fix which texts StrToInt turns into a signed 32-bit value and which it
 * refuses. Each table row runs as a test of its own: an accepted text is compared by value, a
 * refused one by the kind and the full message of the Error it throws.
 */
#include "platform/str_to_int.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/errors.h"

namespace velmora {
namespace {

struct Accepted {
  const char* text;
  std::int32_t value;
};

class StrToIntAccepts : public ::testing::TestWithParam<Accepted> {};

TEST_P(StrToIntAccepts, GivesTheValue) {
  EXPECT_EQ(StrToInt(GetParam().text), GetParam().value) << GetParam().text;
}

// A decimal must fit the signed range, while hexadecimal may fill all 32 bits and is then read as
// two's complement. So $FFFFFFFF is -1 and -$FFFFFFFF is 1, and negating $80000000 wraps round to
// INT32_MIN again.
INSTANTIATE_TEST_SUITE_P(
    Forms, StrToIntAccepts,
    ::testing::Values(Accepted{"0", 0}, Accepted{"241", 241}, Accepted{"00012", 12},
                      Accepted{"007", 7}, Accepted{"+5", 5}, Accepted{"-5", -5}, Accepted{"-0", 0},
                      Accepted{"   42", 42}, Accepted{"  -42", -42},
                      Accepted{"2147483647", 2147483647}, Accepted{"-2147483648", INT32_MIN},
                      Accepted{"000000000002147483647", 2147483647}, Accepted{"$FF", 255},
                      Accepted{"$ff", 255}, Accepted{"xFF", 255}, Accepted{"XfF", 255},
                      Accepted{"0x1F", 31}, Accepted{"0X1f", 31}, Accepted{"-$FF", -255},
                      Accepted{"+$10", 16}, Accepted{" 0x10", 16},
                      Accepted{"$7FFFFFFF", 2147483647}, Accepted{"$FFFFFFFF", -1},
                      Accepted{"$80000000", INT32_MIN}, Accepted{"-$80000000", INT32_MIN},
                      Accepted{"-$FFFFFFFF", 1}, Accepted{"$00000001", 1}, Accepted{"0x0", 0}));

class StrToIntRejects : public ::testing::TestWithParam<const char*> {};

TEST_P(StrToIntRejects, WithTheConversionErrorNamingTheText) {
  const std::string text = GetParam();
  try {
    StrToInt(text);
    // Reached only when nothing was thrown. An exception of another type passes the handler below
    // and fails the test too.
    FAIL() << "accepted '" << text << "'";
  } catch (const Error& error) {
    EXPECT_EQ(error.kind(), ErrorKind::Convert);
    EXPECT_EQ(std::string(error.what()), "'" + text + "' is not a valid integer value");
  }
}

// Spaces count only in front, so "12 " is refused, and a tab is no space. Hexadecimal is limited
// by digits, not by value: $000000001 is refused for its nine digits, though decimals may carry a
// long run of zeros.
INSTANTIATE_TEST_SUITE_P(Forms, StrToIntRejects,
                         ::testing::Values("", " ", "   ", "+", "-", "+-1", "--1", "12a", "a12",
                                           "12 ", "1 2", "1.5", "1e3", "\t12", "2147483648",
                                           "-2147483649", "99999999999999999999", "$", "x", "X",
                                           "0x", "0X", "-$", "$G", "$123456789", "$000000001",
                                           "0x1G", "$-1", "- 1", "0 x1", "$FF ", "\xD0\x9F"));

}  // namespace
}  // namespace velmora
