#include "level/file_kind.h"
#include "window/velmora.h"

namespace velmora {

void TVelmora::FileOpened(const std::string& FileName) {
  switch (KindOfPath(FileName)) {
    case FileKind::Level: ReadLevel(FileName); break;
    case FileKind::Replay: ReadRecord(FileName); break;
    case FileKind::None: break;
  }
  // Redrawn after every opening, also one that read nothing; an error above ends it first.
  ShowMapClick();
}

}  // namespace velmora
