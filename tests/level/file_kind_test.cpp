// What a file is opened as by its name: the window's extensions in any letter case.
#include <gtest/gtest.h>

#include "level/file_kind.h"

namespace velmora {
namespace {

TEST(KindOfPath, TheWindowsExtensionsInAnyCaseAndNothingElse) {
  const struct {
    const char* Path;
    FileKind Kind;
  } cases[] = {
      {"a.lev", FileKind::Level},         {"A.LEV", FileKind::Level},
      {"pack/b.Leb", FileKind::Level},    {"C:\\maps\\g.VEL", FileKind::Level},
      {"ride.rec", FileKind::Replay},     {"RIDE.REC", FileKind::Replay},
      {"d/.lev", FileKind::Level},        {"a.lev.txt", FileKind::None},
      {"maps.lev/track", FileKind::None}, {"maps.rec\\track", FileKind::None},
      {"C:.rec", FileKind::Replay},       {"a.b:lev", FileKind::None},
      {"level", FileKind::None},          {"", FileKind::None},
      {"a.levx", FileKind::None},         {"a.le", FileKind::None},
  };
  for (const auto& c : cases) EXPECT_EQ(KindOfPath(c.Path), c.Kind) << c.Path;
}

}  // namespace
}  // namespace velmora
