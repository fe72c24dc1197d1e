/*
 * Loads Qt's Russian texts into one translator owned by the application, whose object name lets a
 * later call find it and return true without loading again.
 */
#include "qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <QtGlobal>

namespace velmora {

QString QtTranslationsFolder() { return QLibraryInfo::path(QLibraryInfo::TranslationsPath); }

bool InstallQtTranslations() {
  QCoreApplication* app = QCoreApplication::instance();
  if (app == nullptr) return false;
  if (app->findChild<QTranslator*>(QStringLiteral("velmora-qtbase-ru")) != nullptr) return true;
  // The window speaks Russian whatever the user's locale, so Qt's words must too.
  auto* translator = new QTranslator(app);
  translator->setObjectName(QStringLiteral("velmora-qtbase-ru"));
  const QString folder = QtTranslationsFolder();
  if (!translator->load(QStringLiteral("qtbase_ru"), folder)) {
    qWarning("velmora: Qt's Russian translations (qtbase_ru.qm) are not in %s",
             qUtf8Printable(folder));
    // Deleting it also takes it off the application's children, so the next call finds nothing
    // under that name and tries the load again.
    delete translator;
    return false;
  }
  QCoreApplication::installTranslator(translator);
  return true;
}

}  // namespace velmora
