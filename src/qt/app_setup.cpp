/*
 * Names the application, then installs Qt's translations.
 */
#include "app_setup.h"

#include "application_name.h"
#include "qt_translations.h"

namespace velmora {

void SetUpApplication() {
  NameApplication();
  InstallQtTranslations();
}

}  // namespace velmora
