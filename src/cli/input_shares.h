// How the workers of a batch take its inputs: in runs that follow the inputs' order.
#pragma once

#include <cstddef>
#include <mutex>
#include <optional>
#include <vector>

namespace velmora::cli {

// Each worker starts on its own share of the inputs, the list cut into as many contiguous runs
// as there are workers, and takes them in order; one whose share is done takes the back half of
// the largest share left, whose worker goes on at its front. The inputs lie folder by folder, so
// the workers mostly save into different folders at once: taken one at a time from one counter,
// all of them create and rename their maps in the same folder, and wait in turn for its lock.
class InputShares {
 public:
  InputShares(std::size_t inputs, unsigned workers);

  // The next input of `worker` (0 to workers - 1), or nothing once every input is taken.
  std::optional<std::size_t> Next(unsigned worker);

 private:
  struct Run {
    std::size_t Begin = 0;
    std::size_t End = 0;
  };
  std::mutex mutex_;
  std::vector<Run> shares_;
};

}  // namespace velmora::cli
