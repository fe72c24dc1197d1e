// What became of a request, as values: the outcome, the refusal that ended it short of its map
// with what is known of it, and the warnings that arose on the way. Describe turns them into
// text in a language; nothing here is text for a person but the framework's own errors, which
// name their cause too.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "level/ride.h"
#include "platform/errors.h"

namespace velmora::request {

enum class Outcome { Rendered, NotRecognised, Unmatched, Failed };

// Who asked: the advice a refusal gives is in that front end's terms.
enum class FrontEnd {
  CommandLine,  // one input: a replay's level can be given as LEVEL
  Batch,        // many inputs: a replay's level is found beside it or in --levels
  Page,         // the files chosen on the page
};

enum class Cause {
  Framework,        // Error: a file could not be opened, read or written (it names the file)
  NotALevel,        // File is of no level layout
  NotAReplay,       // File is a replay of no version the program reads (Version)
  ReplayAsLevel,    // File, a replay by its name, was given as the level
  LevelNotFound,    // no candidate of File (the replay) passes: Version, LevelId, LevelName, Places
  NotTheLevel,      // File (a level) is not the one Replay was recorded on (LevelId)
  OverPixelBudget,  // File: a map of Width x Height pixels, Bytes (-1: beyond 64 bits), MaxPixels
  TimeLimit,        // File: given up after Seconds while Doing
  OutputIsAnInput,  // Output ("-": standard output) is the Role's file Other
  OutOfMemory,      // File
  Unexpected,       // File: Text, what an unforeseen exception said
};

struct Refusal {
  Cause Why = Cause::Unexpected;
  Outcome Result = Outcome::Failed;  // never Rendered
  bool BadUsage = false;  // the input and options cannot work together (a single run's exit 2)
  FrontEnd From = FrontEnd::CommandLine;
  std::string File;  // UTF-8, the file it is about
  std::optional<Error> Framework;
  std::int32_t Version = 0;  // of the replay
  std::int32_t LevelId = 0;
  std::string LevelName;            // UTF-8, the level file a version 131 replay names
  std::vector<std::string> Places;  // where else its level was looked for (--levels)
  std::string Replay;               // NotTheLevel
  std::int64_t Width = -1, Height = -1, Bytes = -1, MaxPixels = -1;
  double Seconds = 0;
  std::string Doing;  // "nesting the polygons"
  std::string Output, Role, Other;
  std::string Text;
};

enum class WarningKind {
  CutShort,           // File ends at Offset, before all the data it describes
  ScaleLimited,       // the scale for File's map was above 24: 24 is used
  LgrWithoutImage,    // File, an LGR, has no qcolors.pcx: the colours stay as they were
  LevelByIdentifier,  // no file of the name the replay File stores (Named, empty: none there)
                      // passes; Used, which has its identifier, is drawn instead
  RideTail,           // the replay File's ride: Fault of Rider at Offset (Value as it says);
                      // what was read before it is kept
};

struct Warning {
  WarningKind Kind = WarningKind::CutShort;
  std::string File;
  std::int64_t Offset = -1;
  std::string Named;      // UTF-8 path
  std::string Used;       // UTF-8 path
  std::string LevelName;  // UTF-8, as the replay stores it
  RideFault Fault = RideFault::CutShort;
  int Rider = 1;
  std::int64_t Value = 0;
};

inline Warning MakeWarning(WarningKind kind, std::string file) {
  Warning w;
  w.Kind = kind;
  w.File = std::move(file);
  return w;
}

}  // namespace velmora::request
