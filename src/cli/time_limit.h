// --time-limit: how long an input may take before velmora-render gives it up, so that a file
// manager's thumbnailer ends within its budget on any file, with a message and no map.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "platform/deadline.h"

namespace velmora::cli {

// The seconds typed: a finite number above 0 (the forms std::from_chars reads: "0.8", "2",
// "1e-3"); nothing for anything else.
std::optional<double> ParseTimeLimit(std::string_view text);

// The moment `seconds` after `start`; none without a limit, or with one so long (beyond about
// 30 years) that the clock could not count it.
Deadline DeadlineOf(std::chrono::steady_clock::time_point start, std::optional<double> seconds);

// "gave up after 0.8 s: still nesting the polygons; --time-limit SECONDS allows more", for
// what TimeLimitReached says was being done.
std::string GaveUpText(double seconds, std::string_view doing);

}  // namespace velmora::cli
