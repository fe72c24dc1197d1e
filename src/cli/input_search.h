// The inputs of a batch: the files given, and below each folder given the files of the
// extensions the window opens (.lev, .leb, .vel, .rec, in any letter case), in name order.
// Symbolic links are followed; a folder reached a second time, by a loop of links or by two
// ways to it, is not searched again.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace velmora::cli {

struct FoundInput {
  std::filesystem::path Path;  // the path given, or a folder given joined with the names below it
  // Where the map goes below the output folder, before the format's extension: a file given
  // by its name, a file found by the folder's own name and the names below it.
  std::filesystem::path Relative;
  bool Replay = false;  // named *.rec
  // A folder that could not be searched: why, naming it. Such an entry has nothing to draw and
  // counts as failed.
  std::string Problem;
};

struct InputList {
  std::vector<FoundInput> Inputs;
  std::vector<std::string>
      Warnings;  // a folder searched already, a folder given with nothing in it
};

// Whether the window opens a file of this name as a level or a replay (KindOfPath).
bool IsLevelName(const std::filesystem::path& name);
bool IsReplayName(const std::filesystem::path& name);

// The inputs in order: the given ones in the order given, each folder's files depth first with
// the names of one folder in byte order. A given path that is no folder is an input whatever
// its name, read as a replay when it is named *.rec.
InputList FindInputs(const std::vector<std::string>& given);

}  // namespace velmora::cli
