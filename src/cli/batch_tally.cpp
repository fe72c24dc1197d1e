/*
 * Keeps the counts of a run and words them as the progress line and the summary line. Count raises
 * one counter for an input's Outcome, and Done() adds the counters up, which SummaryText compares
 * with the total to tell how many inputs were not reached. No Outcome stands for an up-to-date
 * map, so UpToDate has to be raised directly.
 */
#include "batch_tally.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace velmora::cli {
namespace {

std::string Fixed(double value, int decimals) {
  char text[48];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

std::string Files(std::size_t n) { return std::to_string(n) + (n == 1 ? " file" : " files"); }

}  // namespace

void Tally::Count(Outcome outcome) {
  switch (outcome) {
    case Outcome::Rendered: ++Rendered; return;
    case Outcome::NotRecognised: ++NotRecognised; return;
    case Outcome::Unmatched: ++Unmatched; return;
    case Outcome::Failed: ++Failed; return;
  }
}

std::string Duration(double seconds) {
  // Rounded before the unit is chosen, so 59.6 gives "1 min 00 s" and not "60 s"; a negative time
  // counts as 0.
  const long long s = std::llround(std::max(0.0, seconds));
  char text[48];
  if (s < 60) return std::to_string(s) + " s";
  if (s < 3600) {
    std::snprintf(text, sizeof text, "%lld min %02lld s", s / 60, s % 60);
  } else {
    std::snprintf(text, sizeof text, "%lld h %02lld min", s / 3600, s / 60 % 60);
  }
  return text;
}

std::string ProgressText(std::size_t done, std::size_t total, double seconds) {
  std::string text = std::to_string(done) + "/" + Files(total);
  // Returns before either division could be by zero. With 50 of 200 done in 10 s, the rate 5 gives
  // "5.00 files/s" and 150 / 5 gives "30 s left".
  if (done == 0 || seconds <= 0) return text;
  const double rate = static_cast<double>(done) / seconds;
  text += ", " + Fixed(rate, rate < 10 ? 2 : 1) + " files/s";
  if (done < total) text += ", " + Duration(static_cast<double>(total - done) / rate) + " left";
  return text;
}

std::string SummaryText(const Tally& tally, std::size_t total, double seconds) {
  std::string text = Files(total) + ": " + std::to_string(tally.Rendered) + " rendered, ";
  if (tally.UpToDate > 0) text += std::to_string(tally.UpToDate) + " " + kUpToDate + ", ";
  text += std::to_string(tally.NotRecognised) + " not recognised, " +
          std::to_string(tally.Unmatched) + " unmatched, " + std::to_string(tally.Failed) +
          " failed";
  if (tally.Done() < total) text += ", " + std::to_string(total - tally.Done()) + " not reached";
  return text + ", " + Fixed(seconds, 2) + " s";
}

const char* OutcomeName(Outcome outcome) {
  switch (outcome) {
    case Outcome::Rendered: return "rendered";
    case Outcome::NotRecognised: return "not recognised";
    case Outcome::Unmatched: return "unmatched";
    case Outcome::Failed: break;
  }
  return "failed";
}

}  // namespace velmora::cli
