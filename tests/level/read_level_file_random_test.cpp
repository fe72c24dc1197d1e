// Damaged and random level files: every read either returns or raises the program's own error,
// and leaves every High value within its array.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <exception>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "level/read_level_file.h"
#include "level_bytes.h"
#include "platform/errors.h"
#include "test_files.h"

namespace velmora {
namespace {

// One plan serves all three polygon layouts. The polygon flagged 1 is stepped over in the layouts
// that store flags, the one flagged 2 is kept, and the objects cover kinds 1 to 4.
LevelPlan PolygonLevel() {
  LevelPlan plan;
  plan.title = "Random";
  plan.polygons = {{0, {{-10, 5}, {30, 5}, {30, 25}, {-10, 25}}},
                   {1, Square(0, 0, 3)},
                   {0, Square(0, 10, 5)},
                   {2, {{1, 6}, {4, 7}, {2, 9}}}};
  plan.objects = {{2, 12, 1, 0}, {3, 13, 2, 1}, {4, 14, 3, 0}, {10, 20, 4, 0}};
  return plan;
}

GridPlan GridLevel() {
  GridPlan plan;
  // A run of 20 cells, 10 to 29, followed by single cells far apart and one with an explicit
  // value.
  for (int j = 10; j < 30; ++j) plan.Solid(3, j);
  plan.Solid(0, 0).Solid(100, 100).Solid(50, 50, 255);
  plan.objects = {{0, 100, 200}, {1, 300, 400}, {2, 28, -20}};
  plan.start_x = 96;
  plan.start_y = 48;
  return plan;
}

// A deterministic source of damage.
class Damage {
 public:
  // The seed fixes the whole sequence, so a failing round comes back the same on the next run.
  explicit Damage(std::uint32_t seed) : engine_(seed) {}

  // The result is 0 to n - 1, and n must not be zero. The plain remainder is slightly uneven but
  // gives the same numbers with every standard library, which the standard distributions do not
  // promise.
  std::uint32_t Below(std::uint32_t n) { return static_cast<std::uint32_t>(engine_() % n); }

  void Apply(std::string& bytes) {
    const std::uint32_t steps = 1 + Below(4);
    for (std::uint32_t s = 0; s < steps; ++s) {
      switch (Below(6)) {
        case 0: FlipBytes(bytes); break;
        case 1: PutValue(bytes, UnusualDouble()); break;
        case 2: PutValue(bytes, UnusualInt32()); break;
        case 3: bytes.resize(Below(static_cast<std::uint32_t>(bytes.size()) + 1)); break;
        case 4: bytes.append(RandomBytes(Below(200))); break;
        case 5: PutValueAtCount(bytes); break;
      }
    }
  }

  std::string RandomBytes(std::size_t n) {
    std::string out(n, '\0');
    for (auto& c : out) c = static_cast<char>(Below(256));
    return out;
  }

 private:
  void FlipBytes(std::string& bytes) {
    // An earlier step may have cut the file to nothing, and Below(0) would divide by zero.
    if (bytes.empty()) return;
    const std::uint32_t n = 1 + Below(8);
    for (std::uint32_t i = 0; i < n; ++i)
      bytes[Below(static_cast<std::uint32_t>(bytes.size()))] = static_cast<char>(Below(256));
  }

  double UnusualDouble() {
    // Chosen around the limits of count conversion: 1e19 is beyond 64 bits, 3e9 and 2147483648
    // (2^31) are beyond 32 bits only, 2.5 and -0.5 are rounding ties, and 40 and 1e6 are ordinary
    // numbers that may still exceed the file.
    const double values[] = {std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::max(),
                             -std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::denorm_min(),
                             1e19,
                             3e9,
                             2.5,
                             -0.5,
                             -1,
                             0,
                             1e6,
                             40,
                             2147483648.0};
    return values[Below(sizeof values / sizeof values[0])];
  }

  std::int32_t UnusualInt32() {
    // Several matter as vertex counts at 16 bytes each: 1 << 27 steps 2^31 bytes ahead, and
    // -268435455 gives -4294967280, which would wrap to +16 in 32 bits.
    const std::int32_t values[] = {std::numeric_limits<std::int32_t>::min(),
                                   std::numeric_limits<std::int32_t>::max(),
                                   -1,
                                   0,
                                   1,
                                   2,
                                   3,
                                   1 << 27,
                                   -268435455,
                                   -3,
                                   1000,
                                   60};
    return values[Below(sizeof values / sizeof values[0])];
  }

  template <typename T>
  void PutValue(std::string& bytes, T value) {
    // Without this check the unsigned subtraction below would wrap.
    if (bytes.size() < sizeof(T)) return;
    // The last possible place is included: a double in 20 bytes may start at 0 to 12, and 12 + 8 =
    // 20.
    const std::size_t at = Below(static_cast<std::uint32_t>(bytes.size() - sizeof(T) + 1));
    // The place need not be aligned for T, so the bytes are copied.
    std::memcpy(bytes.data() + at, &value, sizeof(T));
  }

  // The counts of the polygon layouts sit at 100, 130 and 138.
  void PutValueAtCount(std::string& bytes) {
    // The other three reach into the first polygon: its vertex count is at 108 in "POT06" and at
    // 142 in "POT14", and 146 covers both flag and vertex count in "@@^!@".
    const std::size_t offsets[] = {100, 130, 138, 108, 142, 146};
    const std::size_t at = offsets[Below(6)];
    const double value = UnusualDouble();
    if (bytes.size() >= at + 8) std::memcpy(bytes.data() + at, &value, 8);
  }

  std::mt19937 engine_;
};

// True when every High value of the model names an element that exists.
bool HighsWithinArrays(const LevelModel& m) {
  // -1 stands for an empty list. The size is cast to a signed type because in an unsigned
  // comparison -1 would become a huge number.
  if (m.PolygonHigh < -1 || m.PolygonHigh >= static_cast<std::int64_t>(m.Polygons.size()))
    return false;
  if (m.ObjectHigh < -1 || m.ObjectHigh >= static_cast<std::int64_t>(m.Objects.size()))
    return false;
  if (m.PathHigh < -1 || m.PathHigh >= static_cast<std::int64_t>(m.ReplayPath.size())) return false;
  // Polygons past PolygonHigh are not looked at; the check above makes these indexes valid.
  for (std::int32_t i = 0; i <= m.PolygonHigh; ++i) {
    const polygon& p = m.Polygons[static_cast<std::size_t>(i)];
    if (p.VertexHigh < -1 || p.VertexHigh >= static_cast<std::int64_t>(p.Vertices.size()))
      return false;
  }
  return true;
}

struct Layout {
  const char* name;
  std::string bytes;
};

TEST(ReadLevelFileOnDamagedFiles, ReturnsOrRaisesItsOwnError) {
  const Layout layouts[] = {
      {"Pot06", LevelBytes(LevelKind::Pot06, PolygonLevel())},
      {"Ats", LevelBytes(LevelKind::Ats, PolygonLevel())},
      {"Pot14", LevelBytes(LevelKind::Pot14, PolygonLevel())},
      {"Grid", GridBytes(GridLevel())},
  };
  constexpr int kRounds = 2500;
  int read = 0;
  int errors = 0;
  for (const Layout& layout : layouts) {
    // One engine runs through all rounds of a layout, so repeating a single round needs the rounds
    // before it too.
    Damage damage(0x5EED0000u + static_cast<std::uint32_t>(layout.bytes.size()));
    for (int round = 0; round < kRounds; ++round) {
      std::string bytes = layout.bytes;
      // Rounds 9, 19, 29 and so on, 250 of the 2,500.
      if (round % 10 == 9) {
        // Random bytes behind the layout's first five.
        bytes = bytes.substr(0, 5) + damage.RandomBytes(bytes.size() - 5);
      } else {
        damage.Apply(bytes);
      }
      OwnedBytes damaged(bytes, "damaged.lev");
      LevelModel model;
      // Starts with a path of two points, so a read that shortens the path without lowering
      // PathHigh is caught.
      model.ReplayPath.resize(2);
      model.PathHigh = 1;
      try {
        ReadLevelFile(damaged, model);
        ++read;
      } catch (const Error&) {
        // Handlers are tried in order, so the program's own errors are counted here; others, such
        // as std::bad_alloc from an unchecked count, reach the next handler and fail the test.
        ++errors;
      } catch (const std::exception& e) {
        ADD_FAILURE() << layout.name << " round " << round << ": " << e.what();
      }
      // Checked after a return and after an error alike, since an interrupted read must also leave
      // a usable model.
      ASSERT_TRUE(HighsWithinArrays(model)) << layout.name << " round " << round;
    }
  }
  // Both ways out were taken.
  EXPECT_GT(read, 0);
  // If either count stayed zero, the damage would be too weak or too strong to test both outcomes.
  EXPECT_GT(errors, 0);
}

}  // namespace
}  // namespace velmora
