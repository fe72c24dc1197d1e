#include "window/velmora.h"

namespace velmora {

// Waits for the reader, renderer and map file writer to land.
void TVelmora::SaveMapClick() {}

}  // namespace velmora
