// Ordering the polygons by their nesting counts. The order among equal counts is part of the
// result (the renderer paints in this order), and it is the one that this exchange sort makes:
//   for i in 0 .. high - 1, for j from high down to i:
//     if count of polygons[j] < count of polygons[i], exchange the two records.
// ExchangeSortByNestingNaive runs exactly that; ExchangeSortByNesting makes the same
// exchanges in the same sequence without the O(n^2) comparisons.
#pragma once

#include <cstdint>
#include <vector>

#include "level/level_model.h"
#include "platform/deadline.h"

namespace velmora {

// Both sort polygons[0..high] by their Nesting field and leave the elements beyond high alone;
// high must be below polygons.size(). Past the deadline the faster one ends with
// TimeLimitReached, the polygons partly ordered.
void ExchangeSortByNestingNaive(std::vector<polygon>& polygons, std::int32_t high);
void ExchangeSortByNesting(std::vector<polygon>& polygons, std::int32_t high,
                           const Deadline& deadline = {});

}  // namespace velmora
