#include "level/open_level.h"
#include "platform/cp1251.h"
#include "platform/path_text.h"
#include "request/window_texts.h"
#include "window/velmora.h"

namespace velmora {

void TVelmora::ReadLevel(const std::string& FileName) {
  // The normal cursor comes back on every way out: after the message, and before an error
  // reaches the box that shows it.
  HourglassCursor hourglass(desktop_);
  // A file that cannot be opened, held open among others, is no level either.
  if (OpenLevel(files_, PathFromUtf8(FileName), Level).Kind == LevelKind::NotRecognised) {
    desktop_.ShowMessage(request::kNotALevelMessage);
    return;
  }

  // The completion, for every layout read to its end.
  Scale = kDefaultScale;  // the size radio buttons and the fields' enabled state stay
  WriteSizeFields();
  Label10.SetCaption("Файл: " + FileName);
  // Every control text is UTF-8; the title is stored as Windows-1251 bytes.
  Label11.SetCaption("Заголовок: " + Cp1251ToUtf8(Level.LevelTitle));
  SizeBox.SetEnabled(true);
  ColorBox.SetEnabled(true);
  ObjectBox.SetEnabled(true);
  ShowMap.SetEnabled(true);
  SaveMap.SetEnabled(false);
  Level.PathHigh = -1;
}

}  // namespace velmora
