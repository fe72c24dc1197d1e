/*
 * Opens a level file, reads it into the model and gathers in one result its kind, a refusal or
 * where the file was cut short.
 */
#include "level/open_level.h"

#include <chrono>

namespace velmora {

LevelOpened OpenLevel(const FileOpener& opener, const std::filesystem::path& path,
                      LevelModel& model, LevelReadTimings* timings, unsigned threads,
                      const Deadline& deadline) {
  const auto started = std::chrono::steady_clock::now();
  LevelOpened opened;
  const auto source = OpenOrRefuse(opener, path, opened.Refused);
  if (!source) return opened;
  const double open_ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();

  opened.Kind = ReadLevelFile(*source, model, timings, threads, deadline);
  if (opened.Kind == LevelKind::NotRecognised) {
    opened.Refused = NotRecognisedError(source->Name(), ErrorMet::NotALevel);
    return opened;
  }
  // ReadLevelFile assigns read_ms instead of adding to it, so the opening time has to be added
  // after it returns.
  if (timings != nullptr) timings->read_ms += open_ms;
  opened.CutShortAt = CutShortAt(*source);
  return opened;
}

}  // namespace velmora
