#include "colours/lgr_colors.h"
#include "platform/file.h"
#include "window/file_extension.h"
#include "window/velmora.h"

namespace velmora {

void TVelmora::SelectLGRClick() {
  OpenFile.Filter = "Elasto Mania Level Graphic Resource (*.lgr)|*.lgr";
  OpenFile.Title = "Выберите LGR...";
  OpenFile.FileName.clear();
  if (!desktop_.Execute(OpenFile)) return;

  // A file that cannot be opened fails the signature test like any other. An error ends the
  // click with the colours taken so far and the strip as it was.
  const auto file = NonSharedFile::Open(PathFromUtf8(OpenFile.FileName));
  switch (ExtractLgrColors(file.get(), MapColors)) {
    case LgrOutcome::NotLgr:
      desktop_.ShowMessage("Выбранный файл не соответствует формату LGR.");
      break;
    case LgrOutcome::NoImage:
      break;
    case LgrOutcome::ColorsSet:
      RedrawSampleColors();
      break;
  }
}

}  // namespace velmora
