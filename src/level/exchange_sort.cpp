#include "level/exchange_sort.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <utility>

namespace velmora {

void ExchangeSortByNestingNaive(std::vector<polygon>& polygons, std::int32_t high) {
  for (std::int32_t i = 0; i < high; ++i) {
    for (std::int32_t j = high; j >= i; --j) {
      if (polygons[j].Nesting < polygons[i].Nesting) std::swap(polygons[i], polygons[j]);
    }
  }
}

namespace {

// Minima of the counts over position ranges, answering "the highest position in [lo, hi] whose
// count is below v".
class MinTree {
 public:
  explicit MinTree(const std::vector<polygon>& polygons, std::size_t n) {
    while (leaves_ < n) leaves_ *= 2;
    min_.assign(2 * leaves_, std::numeric_limits<std::int32_t>::max());
    for (std::size_t k = 0; k < n; ++k) min_[leaves_ + k] = polygons[k].Nesting;
    for (std::size_t node = leaves_ - 1; node > 0; --node)
      min_[node] = std::min(min_[2 * node], min_[2 * node + 1]);
  }

  void Set(std::size_t position, std::int32_t value) {
    std::size_t node = leaves_ + position;
    min_[node] = value;
    for (node /= 2; node > 0; node /= 2) min_[node] = std::min(min_[2 * node], min_[2 * node + 1]);
  }

  // The highest position in [lo, hi] with a value below v, or -1.
  std::ptrdiff_t HighestBelow(std::size_t lo, std::size_t hi, std::int32_t v) const {
    return Find(1, 0, leaves_ - 1, lo, hi, v);
  }

 private:
  std::ptrdiff_t Find(std::size_t node, std::size_t node_lo, std::size_t node_hi,
                      std::size_t lo, std::size_t hi, std::int32_t v) const {
    if (node_hi < lo || node_lo > hi || min_[node] >= v) return -1;
    if (node_lo == node_hi) return static_cast<std::ptrdiff_t>(node_lo);
    const std::size_t mid = node_lo + (node_hi - node_lo) / 2;
    const std::ptrdiff_t right = Find(2 * node + 1, mid + 1, node_hi, lo, hi, v);
    if (right >= 0) return right;
    return Find(2 * node, node_lo, mid, lo, hi, v);
  }

  std::size_t leaves_ = 1;
  std::vector<std::int32_t> min_;
};

}  // namespace

// Pass i compares position i, whose count only falls during the pass, with positions high down
// to i + 1; it exchanges exactly at the positions whose count is below every count met so far
// in the pass and below the count at i: a chain of new minima from the top down. The tree finds
// each link of the chain in O(log n), so a pass costs O(log n) per exchange it makes.
void ExchangeSortByNesting(std::vector<polygon>& polygons, std::int32_t high) {
  if (high < 1) return;
  const std::size_t n = static_cast<std::size_t>(high) + 1;
  MinTree tree(polygons, n);
  for (std::size_t i = 0; i + 1 < n; ++i) {
    std::size_t top = n - 1;
    for (;;) {
      const std::ptrdiff_t found = tree.HighestBelow(i + 1, top, polygons[i].Nesting);
      if (found < 0) break;
      const std::size_t j = static_cast<std::size_t>(found);
      std::swap(polygons[i], polygons[j]);
      tree.Set(j, polygons[j].Nesting);
      if (j == i + 1) break;
      top = j - 1;
    }
    tree.Set(i, polygons[i].Nesting);
  }
}

}  // namespace velmora
