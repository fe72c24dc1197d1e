// The window's chain of size field handlers, where a field's rewrite runs its own handler again
// from inside the write, against the core's rule for a typed size that velmora-render uses.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/errors.h"
#include "render/map_scale.h"
#include "render/size_group.h"
#include "window_fixture.h"

namespace velmora {
namespace {

struct Extents {
  const char* name;
  double width;
  double height;  // both 0: no level read
};

void PrintTo(const Extents& e, std::ostream* os) { *os << e.name; }

const Extents kExtents[] = {
    {"no level", 0, 0},
    {"100 by 50", 100, 50},
    // 24 x 100.03125 = 2400.75 rounds up: the rewrite read again lies above 24.
    {"rounding up at the limit", 100.03125, 50},
    // 24 x 100.0078125 = 2400.1875 rounds down: the rewrite read again stays below 24.
    {"rounding down at the limit", 100.0078125, 50.0234375},
    // 24 x 100.0625 = 2401.5, a half, goes to the even 2402.
    {"a half at the limit", 100.0625, 100.02083333333333},
    {"the smallest level", 2, 2},
    {"a grid level", 101.0 * 5 / 6, 101.0 * 31 / 48},
    {"thin and tall", 3.3, 1e6},
    {"wide and flat", 1e6, 2.5},
    // 24 x width lies a little below 2^31: the sizes around the limit are near the largest
    // the field takes.
    {"limit near the 32-bit end", 89478484.6, 3},
    // The default size fits 64 bits, the size at the limit does not: a rewrite fails midway.
    {"the height beyond 64 bits at the limit", 100, 1e18},
    {"the width beyond 64 bits at the limit", 1.5e18, 7.25},
};

// Sizes worth typing for any extent: the small ones, the forms StrToInt accepts, the 32-bit
// ends, and the texts it rejects.
const char* const kTexts[] = {
    "",           "0",         "1",   "2",    "241",         "481",        "2401",
    "2402",       "3000",      "007", "+241", "  241",       "$1F",        "x1f",
    "0X7FFFFFFF", "$FFFFFFFF", "-1",  "-99",  "-2147483648", "2147483647", "1000000000",
    "2147483648", "241 ",      "12a", "-",    "+",           "$",          "$123456789",
    "1.5",
};

// Sizes around the limit of this extent: the size at 24 and its neighbours.
std::vector<std::string> TextsFor(double extent) {
  std::vector<std::string> texts(std::begin(kTexts), std::end(kTexts));
  const double at_limit = std::floor(extent * kMaxScale) + 1;
  for (double n : {at_limit - 1, at_limit, at_limit + 1, at_limit + 2}) {
    if (n > 0 && n < 2147483647.0) texts.push_back(std::to_string(static_cast<std::int64_t>(n)));
  }
  return texts;
}

// What the core's rule says of one edit, from the state the window is in before it.
struct CoreOutcome {
  SizeGroup sizes;
  int warnings = 0;
  bool failed = false;
};

CoreOutcome CoreRule(SizeGroup before, SizeField field, const std::string& text, double width,
                     double height) {
  CoreOutcome out{std::move(before)};
  try {
    EnterSize(out.sizes, field, text, width, height, [&out] { ++out.warnings; });
  } catch (const Error&) {
    out.failed = true;
  }
  return out;
}

class TypedSizeRule : public WindowTest, public ::testing::WithParamInterface<Extents> {
 protected:
  void SetUp() override {
    Create();
    if (GetParam().width != 0) LoadLevel(GetParam().width, GetParam().height);
    window.SetSize.Click();
  }

  // Back to the default scale with the fields enabled, and no boxes recorded.
  void Reset() {
    window.DefaultSize.Click();
    window.SetSize.Click();
    desktop.messages.clear();
    desktop.errors.clear();
  }
};

TEST_P(TypedSizeRule, TheWindowsChainOfHandlersEndsWhereTheCoresRuleDoes) {
  const double width = window.Level.LevelWidth;
  const double height = window.Level.LevelHeight;
  for (const SizeField which : {SizeField::Width, SizeField::Height}) {
    Edit& field = which == SizeField::Width ? window.WidthEdit : window.HeightEdit;
    for (const std::string& text : TextsFor(which == SizeField::Width ? width : height)) {
      SCOPED_TRACE(field.Name() + " <- \"" + text + "\"");
      Reset();
      field.UserSetText("");
      const SizeGroup before{window.Scale, window.WidthEdit.Text(), window.HeightEdit.Text()};
      field.UserSetText(text);  // pasted in one step into the emptied field
      const CoreOutcome core = CoreRule(before, which, text, width, height);

      // Bit for bit: a scale one step off draws a map of another size somewhere.
      EXPECT_EQ(std::bit_cast<std::uint64_t>(window.Scale),
                std::bit_cast<std::uint64_t>(core.sizes.Scale))
          << window.Scale << " against " << core.sizes.Scale;
      EXPECT_EQ(window.WidthEdit.Text(), core.sizes.Width);
      EXPECT_EQ(window.HeightEdit.Text(), core.sizes.Height);
      EXPECT_EQ(static_cast<int>(desktop.messages.size()), core.warnings);
      EXPECT_EQ(desktop.errors.size(), core.failed ? 1u : 0u);
      EXPECT_TRUE(field.Focused());
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Extents, TypedSizeRule, ::testing::ValuesIn(kExtents), NameOfCase());

// The table above must reach what makes the chain more than one handler: a rewrite read again
// that warns a second time, and one that settles below the limit.
TEST(TypedSizeRuleTable, ReachesTheSecondReadingBothWays) {
  int twice = 0;
  int below = 0;
  for (const Extents& e : kExtents) {
    for (const std::string& text : TextsFor(e.width)) {
      const CoreOutcome core = CoreRule({}, SizeField::Width, text, e.width, e.height);
      if (core.failed) continue;
      if (core.warnings == 2) ++twice;
      if (core.warnings == 1 && core.sizes.Scale < kMaxScale) ++below;
    }
  }
  EXPECT_GT(twice, 0);
  EXPECT_GT(below, 0);
}

}  // namespace
}  // namespace velmora
