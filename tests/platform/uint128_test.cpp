/*
 * Checks the portable 64-bit multiplication and 128-by-64-bit division in two ways: against
 * Multiply and Divide on many generated operands where the compiler has 128-bit integers, and
 * against results worked by hand on every compiler.
 */
#include "uint128.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

namespace velmora::wide {
namespace {

#if defined(__SIZEOF_INT128__)
// The 32-bit-halves forms, which MSVC uses, against the compiler's 128-bit integers.
TEST(Uint128, PortableFormsAgreeWithTheCompilers) {
  // The fixed seed gives the same operands on each run, so a failure can be repeated.
  std::mt19937_64 rng(7);
  const std::uint64_t edges[] = {0,
                                 1,
                                 0xffffffff,
                                 0x100000000,
                                 0x8000000000000000,
                                 0x8000000000000001,
                                 0xffffffff00000000,
                                 0xffffffffffffffff};
  for (int i = 0; i < 200000; ++i) {
    // About a quarter of the operands are edge values, which provoke carries between the halves.
    // The others are shifted right by 0, 16, 32 or 48 bits, so that short numbers turn up as often
    // as full ones.
    auto pick = [&] {
      return rng() % 4 == 0 ? edges[rng() % std::size(edges)] : rng() >> (rng() % 4 * 16);
    };
    const std::uint64_t a = pick(), b = pick();
    const U128 p = MultiplyPortable(a, b), q = Multiply(a, b);
    ASSERT_EQ(p.hi, q.hi) << a << " * " << b;
    ASSERT_EQ(p.lo, q.lo) << a << " * " << b;

    // The division's preconditions: the divisor's top bit set, the high word below it.
    const std::uint64_t d = pick() | std::uint64_t{1} << 63;
    // One draw in three puts hi at d - 1 to d - 4, where the quotient comes close to 2^64 - 1. As
    // d is at least 2^63 the subtraction cannot wrap, and hi below d keeps the quotient within 64
    // bits.
    const std::uint64_t hi = rng() % 3 == 0 ? d - 1 - rng() % 4 : pick() % d;
    const std::uint64_t lo = pick();
    std::uint64_t rem_portable = 0, rem = 0;
    ASSERT_EQ(DividePortable(hi, lo, d, &rem_portable), Divide(hi, lo, d, &rem))
        << hi << ":" << lo << " / " << d;
    ASSERT_EQ(rem_portable, rem) << hi << ":" << lo << " / " << d;
  }
}
#endif

TEST(Uint128, WorkedExamples) {
  const U128 square = MultiplyPortable(0xffffffffffffffff, 0xffffffffffffffff);
  EXPECT_EQ(square.hi, 0xfffffffffffffffe);  // (2^64 - 1)^2 = 2^128 - 2^65 + 1
  EXPECT_EQ(square.lo, 1u);
  std::uint64_t rem = 0;
  // (2^126 + 5) / 2^63 = 2^63, remainder 5.
  EXPECT_EQ(DividePortable(std::uint64_t{1} << 62, 5, std::uint64_t{1} << 63, &rem),
            std::uint64_t{1} << 63);
  EXPECT_EQ(rem, 5u);
  // (2^128 - 2^64 - 1) / (2^64 - 1): the largest quotient, 2^64 - 1, remainder 2^64 - 2.
  EXPECT_EQ(DividePortable(0xfffffffffffffffe, 0xffffffffffffffff, 0xffffffffffffffff, &rem),
            0xffffffffffffffff);
  EXPECT_EQ(rem, 0xfffffffffffffffe);
}

}  // namespace
}  // namespace velmora::wide
