#include "input_shares.h"

#include <algorithm>

namespace velmora::cli {

InputShares::InputShares(std::size_t inputs, unsigned workers) : shares_(std::max(workers, 1u)) {
  const std::size_t count = shares_.size();
  // The first `inputs % count` shares take one more.
  std::size_t begin = 0;
  for (std::size_t w = 0; w < count; ++w) {
    const std::size_t size = inputs / count + (w < inputs % count ? 1 : 0);
    shares_[w] = {begin, begin + size};
    begin += size;
  }
}

// One lock for every input taken: a map takes a millisecond or more, the lock a fraction of a
// microsecond.
std::optional<std::size_t> InputShares::Next(unsigned worker) {
  const std::lock_guard lock(mutex_);
  Run& own = shares_.at(worker);
  if (own.Begin == own.End) {
    Run& largest = *std::max_element(
        shares_.begin(), shares_.end(),
        [](const Run& a, const Run& b) { return a.End - a.Begin < b.End - b.Begin; });
    if (largest.Begin == largest.End) return std::nullopt;
    const std::size_t middle = largest.Begin + (largest.End - largest.Begin) / 2;
    own = {middle, largest.End};
    largest.End = middle;
  }
  return own.Begin++;
}

}  // namespace velmora::cli
