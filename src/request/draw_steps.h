// The steps of DrawInput that are rules of their own: the pixel budget with its sizes computed
// without overflow, and the deadline of a time limit.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "platform/deadline.h"
#include "request/outcome.h"

namespace velmora::request {

// The refusal of a map of width x height pixels over the budget, about `file`; nothing when
// it is within (or has no pixels). Bytes is the bitmap's size, -1 when it is beyond 64 bits.
std::optional<Refusal> OverPixelBudget(const std::string& file, std::int32_t width,
                                       std::int32_t height, std::int64_t max_pixels);

// The moment `seconds` after `start`; none without a limit, or with one so long (beyond about
// 30 years) that the clock could not count it.
Deadline DeadlineOf(std::chrono::steady_clock::time_point start, std::optional<double> seconds);

}  // namespace velmora::request
