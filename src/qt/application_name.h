// The name under which the desktop shows the running program.
#pragma once

namespace velmora {

// Names the application "Velmora". Qt then also reports it as the display name, but it is not
// set as one explicitly: an explicit display name is appended to every window title
// ("Velmora v1.165 beta — Velmora"), and the caption must stand as it is.
void NameApplication();

}  // namespace velmora
