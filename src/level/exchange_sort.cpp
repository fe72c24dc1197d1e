#include "exchange_sort.h"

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

// Minima of the counts over positions, answering "the highest position at or below top whose
// count is below v". Positions that are done are set to the largest value, so the search never
// needs a lower bound.
class MinTree {
 public:
  static constexpr std::int32_t kDone = std::numeric_limits<std::int32_t>::max();

  MinTree(const std::vector<polygon>& polygons, std::size_t n) {
    while (leaves_ < n) leaves_ *= 2;
    min_.assign(2 * leaves_, kDone);
    for (std::size_t k = 0; k < n; ++k) min_[leaves_ + k] = polygons[k].Nesting;
    for (std::size_t node = leaves_ - 1; node > 0; --node)
      min_[node] = std::min(min_[2 * node], min_[2 * node + 1]);
  }

  void Set(std::size_t position, std::int32_t value) {
    std::size_t node = leaves_ + position;
    min_[node] = value;
    // Stops where a minimum does not change: nothing above it changes either.
    for (node /= 2; node > 0; node /= 2) {
      const std::int32_t m = std::min(min_[2 * node], min_[2 * node + 1]);
      if (min_[node] == m) break;
      min_[node] = m;
    }
  }

  // Climbs from the leaf of top until a left neighbour's subtree holds a value below v, then
  // descends into it keeping to the right; O(log d) for a hit d positions below top.
  std::ptrdiff_t HighestBelow(std::size_t top, std::int32_t v) const {
    std::size_t node = leaves_ + top;
    if (min_[node] >= v) {
      for (;;) {
        if (node == 1) return -1;
        if ((node & 1u) != 0 && min_[node - 1] < v) {
          --node;
          break;
        }
        node /= 2;
      }
      while (node < leaves_) {
        node = 2 * node + 1;
        if (min_[node] >= v) --node;
      }
    }
    return static_cast<std::ptrdiff_t>(node - leaves_);
  }

 private:
  std::size_t leaves_ = 1;
  std::vector<std::int32_t> min_;
};

// What one link of a chain costs in the tree, in comparisons of the plain pass (about 4 when
// measured, doubled for room).
constexpr double kLinkCost = 8;

}  // namespace

// Pass i compares position i, whose count only falls during the pass, with positions high down
// to i + 1; it exchanges exactly at the positions whose count is below every count met so far
// in the pass and below the count at i: a chain of new minima from the top down. The tree finds
// each link of the chain, so a pass costs about O(log n) per exchange instead of O(n).
// Some count patterns make long chains in every pass (Theta(n^2) exchanges in all, which the
// plain sort makes too); once the links walked would have paid for the plain passes that remain,
// those passes run plainly, so the worst case stays within about twice the plain sort.
void ExchangeSortByNesting(std::vector<polygon>& polygons, std::int32_t high,
                           const Deadline& deadline) {
  if (high < 1) return;
  const std::size_t n = static_cast<std::size_t>(high) + 1;
  // Steps are links of a chain and comparisons of a plain pass.
  PacedCheck pace(deadline, "ordering the polygons by nesting");
  MinTree tree(polygons, n);
  double links = 0;
  std::size_t i = 0;
  for (; i + 1 < n; ++i) {
    pace.Step();
    const double rest = static_cast<double>(n - i);
    if (links * kLinkCost > rest * rest / 2) break;
    tree.Set(i, MinTree::kDone);
    std::size_t top = n - 1;
    for (;;) {
      const std::ptrdiff_t found = tree.HighestBelow(top, polygons[i].Nesting);
      if (found < 0) break;
      const std::size_t j = static_cast<std::size_t>(found);
      if (j <= i) break;  // cannot happen: done positions hold the largest value
      std::swap(polygons[i], polygons[j]);
      tree.Set(j, polygons[j].Nesting);
      links += 1;
      pace.Step();
      if (j == i + 1) break;
      top = j - 1;
    }
  }
  for (; i + 1 < n; ++i) {
    pace.Step(n - i);
    for (std::size_t j = n - 1; j > i; --j) {
      if (polygons[j].Nesting < polygons[i].Nesting) std::swap(polygons[i], polygons[j]);
    }
  }
}

}  // namespace velmora
