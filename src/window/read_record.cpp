#include "level/replay_reader.h"
#include "platform/cp1251.h"
#include "platform/file.h"
#include "window/file_extension.h"
#include "window/velmora.h"

namespace velmora {

void TVelmora::ReadRecord(const std::string& FileName) {
  // Declared first so that it ends last: the replay is closed, then the normal cursor comes
  // back, on every way out, also before an error reaches the box that shows it.
  HourglassCursor hourglass(desktop_);
  Level.PolygonHigh = -1;
  Level.ObjectHigh = -1;
  Level.PathHigh = -1;

  // Held open, with no sharing, while the user is asked for the level: choosing the replay
  // itself cannot match.
  const auto replay = NonSharedFile::Open(PathFromUtf8(FileName));
  if (!replay) return;
  const ReplayHeader header = ReadReplayHeader(*replay);

  if (header.Version == kReplayVersionAcross) {
    OpenFile.Filter = "Across level file (*.lev)|*.lev";
    OpenFile.Title = "Укажите уровень";
  } else if (header.Version == kReplayVersionElma) {
    // The name's bytes are Windows-1251, the dialog's texts UTF-8.
    const std::string name = Cp1251ToUtf8(header.LevelName);
    OpenFile.Filter = name + "|" + name;
    OpenFile.Title = "Укажите файл " + name;
  } else {
    return;
  }
  // Cleared once: asked again, the dialog opens on the file picked last.
  OpenFile.FileName.clear();
  do {
    if (!desktop_.Execute(OpenFile)) return;
  } while (!LevelFileMatches(PathFromUtf8(OpenFile.FileName), header));

  ReadLevel(OpenFile.FileName);
  ReadReplayPath(*replay, ReplayPathBase(header.Version), Level);
}

}  // namespace velmora
