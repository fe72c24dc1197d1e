// Qt's own texts (the buttons of its dialogs and message boxes, the file dialog's labels) in
// Russian, as the window's own texts are.
#pragma once

#include <QString>

namespace velmora {

// Installs Qt's Russian translations from Qt's translations folder into the running
// application, once per application. Returns false, after a warning naming the folder, when they
// are not there: the window then works with Qt's English texts.
bool InstallQtTranslations();

// The folder Qt's translations are taken from.
QString QtTranslationsFolder();

}  // namespace velmora
