// Counts in the level files: stored as doubles or integers, turned into array sizes and High
// values, and checked against what the rest of the file could hold before anything is sized.
// Each check names the count and where it is stored, for the error that refuses it.
#pragma once

#include <cstdint>
#include <string_view>

namespace velmora {

// A count stored as a double: the nearest integer, halves to even (NaN or beyond 64 bits:
// InvalidOp, naming the count).
std::int64_t RoundedCount(double stored, std::string_view name, std::int64_t offset);

// The High value of a list of count elements: count - 1, Range error when it does not fit 32 bits.
std::int32_t HighOfCount(std::int64_t count, std::string_view name, std::int64_t offset);

// Range error for a negative count.
void CheckNotNegative(std::int64_t count, std::string_view name, std::int64_t offset);

// CountBeyondFile when count elements of at least bytes_each bytes each cannot follow in the
// remaining bytes: no file could describe them, so the array is never sized for them.
void CheckCountFits(std::int64_t count, std::int64_t bytes_each, std::int64_t remaining,
                    std::string_view name, std::int64_t offset);

}  // namespace velmora
