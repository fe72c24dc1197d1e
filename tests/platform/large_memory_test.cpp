#include "platform/large_memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace velmora {
namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

// Blocks on both sides of the huge-page size hold every byte they were asked for (the sanitizer
// build sees any shortfall); on Linux a block of a huge page or more starts on a huge-page
// boundary, without which the kernel could back none of it with huge pages.
TEST(AllocateLarge, BlocksHoldTheirBytesAndLargeOnesAreAlignedToHugePages) {
  const std::size_t sizes[] = {
      0, 1, 4095, kHugePage - 1, kHugePage, kHugePage + 1, 3 * kHugePage + 12345};
  for (const std::size_t bytes : sizes) {
    auto* p = static_cast<std::uint8_t*>(AllocateLarge(bytes));
    ASSERT_NE(p, nullptr) << bytes;
    std::memset(p, 0xA5, bytes);
    if (bytes > 0) {
      EXPECT_EQ(p[0], 0xA5) << bytes;
      EXPECT_EQ(p[bytes - 1], 0xA5) << bytes;
    }
#ifdef __linux__
    if (bytes >= kHugePage) {
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % kHugePage, 0u) << bytes;
    }
#endif
    FreeLarge(p);
  }
}

// A vector over the allocator keeps its elements while it grows from small blocks into huge
// pages, as the renderer's point list does.
TEST(LargeAllocator, VectorGrowsAcrossTheHugePageSize) {
  std::vector<std::uint32_t, LargeAllocator<std::uint32_t>> v;
  const std::uint32_t n = static_cast<std::uint32_t>(3 * kHugePage / sizeof(std::uint32_t));
  for (std::uint32_t k = 0; k < n; ++k) v.push_back(k * 2654435761u);
  ASSERT_EQ(v.size(), n);
  for (std::uint32_t k = 0; k < n; ++k) ASSERT_EQ(v[k], k * 2654435761u) << k;
}

}  // namespace
}  // namespace velmora
