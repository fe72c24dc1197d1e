// Opening a level graphics file and taking the map colours from it: the one way every front end
// does it. Whether the file may be open elsewhere meanwhile is the rule of the opener passed in.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include "colours/lgr_colors.h"
#include "colours/map_colors.h"
#include "platform/errors.h"
#include "platform/file_source.h"

namespace velmora {

struct LgrOpened {
  LgrOutcome Outcome = LgrOutcome::NotLgr;
  // NotLgr: why, CannotOpen with the system's reason or NotRecognised, named by the file.
  std::optional<Error> Refused;
  std::int64_t CutShortAt = -1;  // as CutShortAt(ByteSource) says of the file
};

// Opens the file through `opener`, takes the colours of its "qcolors.pcx" (ExtractLgrColors) and
// closes it before returning, also when an error ends the extraction. A file that cannot be
// opened fails the signature test like any other. Errors as ExtractLgrColors's, named by the
// file and the offset.
LgrOpened OpenLgrColors(const FileOpener& opener, const std::filesystem::path& path,
                        MapColors& colors);

}  // namespace velmora
