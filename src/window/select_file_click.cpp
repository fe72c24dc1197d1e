#include "window/velmora.h"

namespace velmora {

void TVelmora::PrepareSelectFile() {
  // Set every time, so a replay's or an LGR's settings of the shared dialog never show through.
  OpenFile.Filter =
      "Все поддерживаемые типы|*.lev;*.leb;*.vel;*.rec|Экстернал (*.lev)|*.lev|"
      "Интернал (*.leb)|*.leb|Amle экстернал (*.vel)|*.vel|Запись (*.rec)|*.rec";
  OpenFile.Title = "Выберите файл...";
  OpenFile.FileName.clear();
  OpenFile.InitialDir.clear();
}

void TVelmora::SelectFileClick() {
  PrepareSelectFile();
  if (!desktop_.Execute(OpenFile)) return;
  FileOpened(OpenFile.FileName);
}

void TVelmora::FileDropped(const std::string& FileName) {
  Guarded([&] {
    // The dialog is left as a pick of this file in it would leave it.
    PrepareSelectFile();
    OpenFile.FileName = FileName;
    FileOpened(FileName);
  });
}

}  // namespace velmora
