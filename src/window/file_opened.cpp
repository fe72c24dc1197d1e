#include "platform/ascii_case.h"
#include "window/file_extension.h"
#include "window/velmora.h"

namespace velmora {

void TVelmora::FileOpened(const std::string& FileName) {
  const std::string extension = LowerAscii(ExtensionOf(FileName));
  if (extension == ".lev" || extension == ".leb" || extension == ".vel") {
    ReadLevel(FileName);
  } else if (extension == ".rec") {
    ReadRecord(FileName);
  }
  // Redrawn after every opening, also one that read nothing; an error above ends it first.
  ShowMapClick();
}

}  // namespace velmora
