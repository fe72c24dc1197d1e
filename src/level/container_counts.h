// The counting half of the nesting step: for each polygon, how many other polygons contain its
// first vertex by the even-odd crossing rule. Only the outlines whose box holds a first vertex
// test it, an outline with many edges through edge bands; a large level's tests are shared out
// among threads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "level/level_model.h"
#include "platform/deadline.h"

namespace velmora {

// The counts of polygons[0..n-1], exactly those of testing every first vertex against every
// other outline. The arrays must hold what the High values promise. A coordinate that is not a
// finite number is an invalid operation (n >= 2). threads: 0 chooses by the level's size and
// the machine, 1 keeps the work on the calling thread; the counts do not depend on it. Past
// the deadline: TimeLimitReached, once every thread has stopped.
std::vector<std::int32_t> CountContainers(const std::vector<polygon>& polygons, std::size_t n,
                                          unsigned threads, const Deadline& deadline = {});

}  // namespace velmora
