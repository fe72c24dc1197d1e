#include "window/velmora.h"

namespace velmora {

// Waits for the reader, renderer and map file writer to land.
void TVelmora::ReadLevel(const std::string& /*FileName*/) {}

}  // namespace velmora
