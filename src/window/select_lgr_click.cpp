#include "colours/open_lgr.h"
#include "platform/path_text.h"
#include "window/velmora.h"

namespace velmora {
namespace {

// A file that fails the signature test (Windows-1251 text as UTF-8).
constexpr const char* kNotLgrMessage = "Выбранный файл не соответствует формату LGR.";

}  // namespace

void TVelmora::SelectLGRClick() {
  OpenFile.Filter = "Elasto Mania Level Graphic Resource (*.lgr)|*.lgr";
  OpenFile.Title = "Выберите LGR...";
  OpenFile.FileName.clear();
  OpenFile.InitialDir.clear();
  if (!desktop_.Execute(OpenFile)) return;

  // A file that cannot be opened fails the signature test like any other. An error ends the
  // click with the colours taken so far and the strip as it was.
  switch (OpenLgrColors(files_, PathFromUtf8(OpenFile.FileName), MapColors).Outcome) {
    case LgrOutcome::NotLgr: desktop_.ShowMessage(kNotLgrMessage); break;
    case LgrOutcome::NoImage: break;
    case LgrOutcome::ColorsSet: RedrawSampleColors(); break;
  }
}

}  // namespace velmora
