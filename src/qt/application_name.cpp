/*
 * Decodes the title constant from UTF-8 and hands it to Qt as application name.
 */
#include "application_name.h"

#include <QGuiApplication>

#include "qt_desktop.h"

namespace velmora {

void NameApplication() {
  QGuiApplication::setApplicationName(QString::fromUtf8(kApplicationTitle));
}

}  // namespace velmora
