#include "formats/map_writer.h"
#include "level/file_kind.h"
#include "platform/path_text.h"
#include "window/velmora.h"

namespace velmora {

void TVelmora::SaveMapClick() {
  // The button is disabled until a map is drawn; without a picture there is nothing to save.
  if (!Map.Picture()) return;
  if (!desktop_.Execute(SaveMapDialog)) return;
  // A name typed without an extension gets the default one, whatever the dialog did.
  if (ExtensionOf(SaveMapDialog.FileName).empty()) {
    SaveMapDialog.FileName += "." + SaveMapDialog.DefaultExt;
  }
  SaveMapFile(*Map.Picture(), PathFromUtf8(SaveMapDialog.FileName), MapFormat::Bmp);
}

}  // namespace velmora
