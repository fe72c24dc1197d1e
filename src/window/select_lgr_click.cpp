#include "window/velmora.h"

namespace velmora {

// Filled in by the replay and LGR work.
void TVelmora::SelectLGRClick() {}

}  // namespace velmora
