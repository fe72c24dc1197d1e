// What the program sets on its application object before it makes the window: its name, and
// Qt's own texts in Russian.
#pragma once

namespace velmora {

// Call once the QApplication exists, before the window is made.
void SetUpApplication();

}  // namespace velmora
