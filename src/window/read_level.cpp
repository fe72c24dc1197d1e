#include "level/read_level_file.h"
#include "platform/cp1251.h"
#include "window/file_extension.h"
#include "window/velmora.h"

namespace velmora {

namespace {

constexpr const char* kNotALevel =
    "Файл не соответствует ни одному из поддерживаемых форматов уровней.";

}  // namespace

void TVelmora::ReadLevel(const std::string& FileName) {
  // The normal cursor comes back on every way out: after the message, and before an error
  // reaches the box that shows it.
  HourglassCursor hourglass(desktop_);
  if (ReadLevelFile(PathFromUtf8(FileName), Level) == LevelKind::NotRecognised) {
    desktop_.ShowMessage(kNotALevel);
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
