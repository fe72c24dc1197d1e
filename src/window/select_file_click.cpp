#include "window/velmora.h"

namespace velmora {

void TVelmora::SelectFileClick() {
  // Set every time, so a replay's or an LGR's settings of the shared dialog never show through.
  OpenFile.Filter =
      "Все поддерживаемые типы|*.lev;*.leb;*.vel;*.rec|Экстернал (*.lev)|*.lev|"
      "Интернал (*.leb)|*.leb|Amle экстернал (*.vel)|*.vel|Запись (*.rec)|*.rec";
  OpenFile.Title = "Выберите файл...";
  OpenFile.FileName.clear();
  if (!desktop_.Execute(OpenFile)) return;
  FileOpened(OpenFile.FileName);
}

}  // namespace velmora
