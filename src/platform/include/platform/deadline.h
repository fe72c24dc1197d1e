// A moment after which long work gives up. The loops of reading, nesting and drawing check it
// every so often and throw TimeLimitReached, so that a caller with a time budget (a file
// manager's thumbnailer) ends cleanly, its threads joined and nothing half written, instead of
// being killed. A default Deadline never passes and costs one test of a flag per check.
#pragma once

#include <chrono>
#include <cstddef>
#include <exception>

namespace velmora {

class TimeLimitReached : public std::exception {
 public:
  explicit TimeLimitReached(const char* doing) : doing_(doing) {}
  const char* what() const noexcept override { return "the time limit has passed"; }
  // What was being done, as in "still <doing>": "reading the level", "nesting the polygons".
  const char* Doing() const noexcept { return doing_; }

 private:
  const char* doing_;
};

class Deadline {
 public:
  using Clock = std::chrono::steady_clock;

  Deadline() = default;  // never passes
  static Deadline At(Clock::time_point when) {
    Deadline d;
    d.set_ = true;
    d.when_ = when;
    return d;
  }

  bool Passed() const { return set_ && Clock::now() >= when_; }

  // Throws TimeLimitReached(doing) once the moment has passed.
  void Check(const char* doing) const {
    if (Passed()) throw TimeLimitReached(doing);
  }

 private:
  bool set_ = false;
  Clock::time_point when_{};
};

// A deadline checked once every kStepsPerCheck light steps (a vertex read, a point tested),
// however the steps come, so that the clock is read a few thousand times a second at most.
class PacedCheck {
 public:
  static constexpr std::size_t kStepsPerCheck = std::size_t{1} << 14;

  PacedCheck(const Deadline& deadline, const char* doing) : deadline_(deadline), doing_(doing) {}

  void Step(std::size_t steps = 1) {
    steps_ += steps;
    if (steps_ < kStepsPerCheck) return;
    steps_ = 0;
    deadline_.Check(doing_);
  }

 private:
  const Deadline& deadline_;
  const char* doing_;
  std::size_t steps_ = 0;
};

}  // namespace velmora
