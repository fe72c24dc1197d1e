// velmora-examples: writes the bundled example files, or a synthetic level for benchmarks.
//   velmora-examples OUTDIR
//   velmora-examples --synthetic small|typical|big|huge FILE [--seed N]
//   velmora-examples --hostile KIND COUNT FILE
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>
#include <string_view>

#include "examples/bundled_examples.h"
#include "examples/hostile_level.h"
#include "examples/synthetic_level.h"

namespace {

// Prints the help and returns the exit code, so that main can end with it: 2 means a wrong command
// line, 1 a failure during the work.
int Usage() {
  std::cerr << "usage: velmora-examples OUTDIR\n"
               "       velmora-examples --synthetic small|typical|big|huge FILE [--seed N]\n"
               "       velmora-examples --hostile random-outline|nested-squares|"
               "nested-squares-reversed|empty-polygons COUNT FILE\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace velmora::samples;
  try {
    // A leading dash marks an option, so a mistyped one ends in the usage text instead of becoming
    // the name of a new folder.
    if (argc == 2 && std::string_view(argv[1]) != "--help" &&
        std::string_view(argv[1]).substr(0, 1) != "-") {
      for (const auto& path : WriteBundledExamples(argv[1])) std::cout << path.string() << '\n';
      return 0;
    }
    // Four arguments leave the default seed in place; six must carry --seed and its value. Five
    // match no form and fall through to the usage text.
    if ((argc == 4 || argc == 6) && std::string_view(argv[1]) == "--synthetic") {
      const auto size = SyntheticSizeNamed(argv[2]);
      if (!size) {
        std::cerr << "velmora-examples: unknown synthetic size: " << argv[2] << '\n';
        return 2;
      }
      std::uint64_t seed = kDefaultSeed;
      if (argc == 6) {
        if (std::string_view(argv[4]) != "--seed") return Usage();
        char* end = nullptr;
        seed = std::strtoull(argv[5], &end, 10);
        // The first test catches text without a number, the second anything left behind it: "12x"
        // stops at the x and is refused.
        if (end == argv[5] || *end != '\0') {
          std::cerr << "velmora-examples: invalid seed: " << argv[5] << '\n';
          return 2;
        }
      }
      WriteFileBytes(argv[3], SyntheticPot14(*size, seed));
      std::cout << argv[3] << '\n';
      return 0;
    }
    if (argc == 5 && std::string_view(argv[1]) == "--hostile") {
      const auto kind = HostileKindNamed(argv[2]);
      char* end = nullptr;
      const long count = std::strtol(argv[3], &end, 10);
      // The upper limit keeps the count within int32, so the cast below loses nothing. Zero is
      // accepted.
      if (!kind || end == argv[3] || *end != '\0' || count < 0 || count > 100000000) return Usage();
      WriteFileBytes(argv[4], Pot14Bytes(GenerateHostile(*kind, static_cast<std::int32_t>(count))));
      std::cout << argv[4] << '\n';
      return 0;
    }
    return Usage();
  } catch (const std::exception& e) {
    // Exceptions from generating or writing, such as a file that cannot be written, end here with
    // exit code 1.
    std::cerr << "velmora-examples: " << e.what() << '\n';
    return 1;
  }
}
