// A bundled example read into a model as velmora-render reads it: a level, or a replay over the
// level it was recorded on.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

#include "level/level_model.h"
#include "level/open_level.h"
#include "level/open_replay.h"
#include "platform/file_source.h"

namespace velmora {

inline LevelModel ReadExampleModel(const std::filesystem::path& folder, const char* level,
                                   const char* replay = nullptr) {
  LevelModel model;
  if (replay == nullptr) {
    if (OpenLevel(SharedFiles(), folder / level, model).Kind == LevelKind::NotRecognised)
      throw std::runtime_error(std::string(level) + " is not recognised");
    return model;
  }
  OpenedReplay opened(SharedFiles(), folder / replay);
  if (!opened.Readable()) throw std::runtime_error(std::string(replay) + " cannot be read");
  const ReplayWithLevel read = ReadWithLevel(opened, folder / level, model);
  if (!read.Match.IsMatch() || read.Level.Kind == LevelKind::NotRecognised)
    throw std::runtime_error(std::string(replay) + " is not a replay of " + level);
  return model;
}

}  // namespace velmora
