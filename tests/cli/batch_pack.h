// A pack of levels for the batch tests, made in a scratch folder: every layout, replays of both
// versions found by name and by identifier, and files that are damaged, of no layout, or whose
// level is missing, each with what a run must make of it.
#pragma once

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "box_level.h"
#include "examples/bundled_examples.h"
#include "examples/level_writer.h"
#include "examples/replay_writer.h"
#include "examples/synthetic_level.h"
#include "test_files.h"

namespace velmora {

namespace fs = std::filesystem;

// What a batch must report of one file of the pack.
struct PackFile {
  std::string Path;     // relative to the scratch folder
  std::string Outcome;  // as the report names it
  std::string Layout;   // empty: none read
  std::string Title;    // UTF-8
  std::int64_t Polygons = -1, Vertices = -1, Objects = -1, Frames = -1;
  std::string Message;  // a part of the message of a file not rendered
};

// Bytes that no reader takes for anything: the same every time.
inline std::string Noise(std::size_t size, std::uint32_t seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
  return bytes;
}

inline PackFile Rendered(std::string path, std::string layout, std::string title) {
  PackFile file;
  file.Path = std::move(path);
  file.Outcome = "rendered";
  file.Layout = std::move(layout);
  file.Title = std::move(title);
  return file;
}

inline PackFile NotRendered(std::string path, std::string outcome, std::string message) {
  PackFile file;
  file.Path = std::move(path);
  file.Outcome = std::move(outcome);
  file.Message = std::move(message);
  return file;
}

// With the counts a reader keeps of a polygon level: polygons flagged 1 are skipped.
inline PackFile Counted(PackFile file, const samples::LevelDescription& level) {
  file.Polygons = file.Vertices = 0;
  for (std::size_t i = 0; i < level.Polygons.size(); ++i) {
    if (i < level.Flags.size() && level.Flags[i] == 1) continue;
    ++file.Polygons;
    file.Vertices += static_cast<std::int64_t>(level.Polygons[i].Vertices.size());
  }
  file.Objects = static_cast<std::int64_t>(level.Objects.size());
  return file;
}

// Writes the pack below `root` and gives its files in the order a batch of "pack" takes them:
// depth first, names in byte order (capitals before small letters).
inline std::vector<PackFile> WritePack(const TempDir& root) {
  using namespace samples;
  const auto put = [&](const std::string& path, const std::string& bytes) {
    fs::create_directories((root.path() / path).parent_path());
    root.Write(path, bytes);
  };
  put("pack/Nested.LEV", Pot14Bytes(NestedExample()));
  put("pack/across.lev", Pot06Bytes(AcrossExample()));
  put("pack/across120.rec", ReplayBytes(Across120Replay()));
  put("pack/damaged/bad.rec", Noise(300, 1));
  // An object count of a million where the file has room for none.
  std::string counted = BoxLevel(10, 10);
  const double million = 1e6;
  std::memcpy(counted.data() + 210, &million, sizeof million);
  put("pack/damaged/counted.lev", counted);
  put("pack/damaged/cut.lev", Noise(777, 2));
  put("pack/damaged/empty.vel", "");
  put("pack/early.leb", AtsBytes(AtsExample()));
  put("pack/grid.vel", GridBytes(GridExample()));
  put("pack/notes.txt", "not a level, and not named as one");
  put("pack/rides/RIDE131.lev", Pot14Bytes(Ride131Example()));
  ReplayDescription lonely = Ride131Replay();
  lonely.LevelFileName = "gone.lev";
  // Of no level's identifier either: a level of it would be drawn in the named one's place.
  lonely.LevelIdentifier += 2;
  put("pack/rides/lonely.rec", ReplayBytes(lonely));
  ReplayDescription other = Ride131Replay();
  other.LevelIdentifier += 1;
  put("pack/rides/other.rec", ReplayBytes(other));
  put("pack/rides/ride131.rec", ReplayBytes(Ride131Replay()));

  const auto frames = static_cast<std::int64_t>(Ride131Replay().Frames.size());
  PackFile ride_replay =
      Counted(Rendered("pack/rides/ride131.rec", "POT14", "Ride 131"), Ride131Example());
  ride_replay.Frames = frames;
  PackFile across_replay =
      Counted(Rendered("pack/across120.rec", "POT06", "Across demo"), AcrossExample());
  across_replay.Frames = static_cast<std::int64_t>(Across120Replay().Frames.size());
  return {
      Counted(Rendered("pack/Nested.LEV", "POT14", "Пример"), NestedExample()),
      Counted(Rendered("pack/across.lev", "POT06", "Across demo"), AcrossExample()),
      across_replay,
      NotRendered("pack/damaged/bad.rec", "not recognised", "not a replay of version 120 or 131"),
      NotRendered("pack/damaged/counted.lev", "failed",
                  "the object count 1000000 stored at offset 210"),
      NotRendered("pack/damaged/cut.lev", "not recognised",
                  "not a level file of any supported layout"),
      NotRendered("pack/damaged/empty.vel", "not recognised",
                  "not a level file of any supported layout"),
      Counted(Rendered("pack/early.leb", "@@^!@", "Early layout"), AtsExample()),
      Rendered("pack/grid.vel", "grid", ""),
      Counted(Rendered("pack/rides/RIDE131.lev", "POT14", "Ride 131"), Ride131Example()),
      NotRendered("pack/rides/lonely.rec", "unmatched",
                  "the level file gone.lev that the replay names is not beside it"),
      NotRendered("pack/rides/other.rec", "unmatched", "not the level the replay"),
      ride_replay,
  };
}

}  // namespace velmora
