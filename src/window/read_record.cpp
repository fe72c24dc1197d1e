#include <utility>

#include "level/open_replay.h"
#include "platform/path_text.h"
#include "window/replay_level_dialog.h"
#include "window/velmora.h"

namespace velmora {

void TVelmora::ReadRecord(const std::string& FileName) {
  // Declared first so that it ends last: the replay is closed, then the normal cursor comes
  // back, on every way out, also before an error reaches the box that shows it.
  HourglassCursor hourglass(desktop_);
  EmptyLists(Level);

  // Held open, with no sharing, while the user is asked for the level: choosing the replay
  // itself cannot match.
  OpenedReplay replay(files_, PathFromUtf8(FileName));
  if (!replay.Readable()) return;

  const LevelQuestion question = QuestionFor(replay);
  OpenFile.Filter = question.Filter;
  OpenFile.Title = question.Title;
  // Set once, in the replay's folder on the level it names when that is there: asked again,
  // the dialog opens on the file picked last.
  DialogStart start = LevelDialogStart(replay, FileName);
  OpenFile.InitialDir = std::move(start.InitialDir);
  OpenFile.FileName = std::move(start.FileName);
  do {
    if (!desktop_.Execute(OpenFile)) return;
  } while (!replay.Match(PathFromUtf8(OpenFile.FileName)).IsMatch());

  ReadLevel(OpenFile.FileName);
  replay.ReadPath(Level);
}

}  // namespace velmora
