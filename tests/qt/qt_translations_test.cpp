// Qt's own dialogs and buttons speak Russian once the application is set up as the program
// sets it up (the test application is, in qt_test_app.cpp).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>

#include "app_setup.h"
#include "qt_translations.h"

namespace velmora {
namespace {

// Reads the texts that Qt gives its own buttons and labels, without showing a widget, and compares
// them with literals that Q decodes from UTF-8; the second test repeats the set-up on the
// application object both tests share.
QString Q(const char* utf8) { return QString::fromUtf8(utf8); }

TEST(QtTranslations, StandardButtonsAndTheFileDialogAreRussian) {
  QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel |
                           QDialogButtonBox::Open | QDialogButtonBox::Save);
  EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), Q("Отмена"));
  EXPECT_EQ(buttons.button(QDialogButtonBox::Open)->text(), Q("Открыть"));
  EXPECT_EQ(buttons.button(QDialogButtonBox::Save)->text(), Q("Сохранить"));

  QMessageBox box(QMessageBox::Question, Q("Velmora"), Q("?"), QMessageBox::Yes | QMessageBox::No);
  // text() keeps the & that marks the shortcut letter, so the expected strings carry it too.
  EXPECT_EQ(box.button(QMessageBox::Yes)->text(), Q("&Да"));
  EXPECT_EQ(box.button(QMessageBox::No)->text(), Q("&Нет"));

  QFileDialog dialog;
  // The labels looked up below are child widgets of Qt's own dialog; a native one would not offer
  // them.
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  auto* look_in = dialog.findChild<QLabel*>(QStringLiteral("lookInLabel"));
  ASSERT_NE(look_in, nullptr);
  EXPECT_EQ(look_in->text(), Q("Перейти к:"));
  auto* file_type = dialog.findChild<QLabel*>(QStringLiteral("fileTypeLabel"));
  ASSERT_NE(file_type, nullptr);
  EXPECT_EQ(file_type->text(), Q("Типы файлов:"));
}

TEST(QtTranslations, ASecondSetUpInstallsNoSecondTranslator) {
  // The test environment has already run SetUpApplication, so a repeated install must still report
  // success.
  ASSERT_TRUE(InstallQtTranslations());
  SetUpApplication();
  // Counts translators owned, directly or through a parent, by the application object.
  EXPECT_EQ(QCoreApplication::instance()->findChildren<QTranslator*>().size(), 1);
}

}  // namespace
}  // namespace velmora
