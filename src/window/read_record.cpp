#include "window/velmora.h"

namespace velmora {

// Filled in by the replay and LGR work.
void TVelmora::ReadRecord(const std::string& /*FileName*/) {}

}  // namespace velmora
