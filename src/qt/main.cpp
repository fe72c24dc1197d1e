// The program's start: the window with its controls, after the options that need no display.
#include <QApplication>
#include <QStringList>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "app_setup.h"
#include "command_line.h"
#include "main_window.h"

int main(int argc, char** argv) {
  // Answered before Qt looks for a display, so they work without one.
  std::vector<std::string_view> early;
  for (int i = 1; i < argc; ++i) early.emplace_back(argv[i]);
  switch (velmora::EarlyActionFor(early)) {
    case velmora::EarlyAction::Help: std::fputs(velmora::HelpText().c_str(), stdout); return 0;
    case velmora::EarlyAction::Version:
      std::printf("%s\n", velmora::VersionText().c_str());
      return 0;
    case velmora::EarlyAction::Run: break;
  }

  QApplication app(argc, argv);
  velmora::SetUpApplication();

  // The arguments after the program's path, with Qt's own options already taken out.
  std::vector<std::string> arguments;
  const QStringList all = QApplication::arguments();
  for (qsizetype i = 1; i < all.size(); ++i) arguments.push_back(all[i].toStdString());

  velmora::MainWindow window;
  window.Start(arguments);  // opens a file named on the command line before the window shows
  window.show();
  return QApplication::exec();
}
