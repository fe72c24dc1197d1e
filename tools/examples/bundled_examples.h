// The example files that ship in examples/: one level of each layout (a deeply nested "POT14"
// level with every object kind and gravity and a Russian title among them), a replay of each
// version with its level, and a level graphics file with a "qcolors.pcx" image.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "colours/map_colors.h"
#include "examples/level_writer.h"
#include "examples/replay_writer.h"

namespace velmora::samples {

struct ExampleFile {
  std::string Name;  // file name in the examples folder, lower case
  std::string Bytes;
};

// The descriptions the examples are written from, for tests that check what a reader makes of
// them.
LevelDescription NestedExample();  // "POT14", title "Пример", nesting depth 4
LevelDescription AcrossExample();  // "POT06", the level of the version 120 replay
LevelDescription AtsExample();     // "@@^!@"
GridDescription GridExample();
LevelDescription Ride131Example();  // "POT14", the level of the version 131 replay
ReplayDescription Across120Replay();
ReplayDescription Ride131Replay();
MapColors ExampleLgrColors();  // what the example LGR's "qcolors.pcx" holds

// File names of the examples.
inline constexpr const char* kNestedFile = "nested.lev";
inline constexpr const char* kAcrossFile = "across.lev";
inline constexpr const char* kAtsFile = "early.leb";
inline constexpr const char* kGridFile = "grid.vel";
inline constexpr const char* kRide131File = "ride131.lev";
inline constexpr const char* kAcross120Replay = "across120.rec";
inline constexpr const char* kRide131Replay = "ride131.rec";
inline constexpr const char* kLgrFile = "example.lgr";

std::vector<ExampleFile> BundledExamples();

// Writes every example into the folder (created if missing). Returns the paths written; a file
// that cannot be written is std::runtime_error.
std::vector<std::filesystem::path> WriteBundledExamples(const std::filesystem::path& folder);

// Writes bytes to a file, replacing it; std::runtime_error when that fails.
void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes);

}  // namespace velmora::samples
