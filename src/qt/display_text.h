// The logic keeps its texts as bytes: UTF-8 for its own words and for file names, Windows-1251
// for bytes taken from level and replay files as they stand. This turns them into Qt strings.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace velmora {

// UTF-8 where the bytes are UTF-8; any byte that does not belong to a valid UTF-8 sequence is
// taken as Windows-1251, so a name read from a file still shows as letters.
QString DisplayText(std::string_view bytes);

// A path from Qt (a dialog's choice, a dropped file) as the logic takes paths: in the system's
// file name encoding, with the platform's separators.
std::string LogicPath(const QString& path);

}  // namespace velmora
