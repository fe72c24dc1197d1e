/*
 * Checks which early action a list of arguments asks for, that the version text matches the
 * window's caption, and that the built program answers both options by itself. The first three
 * tests call the functions within the test process. The last one starts the binary at
 * VELMORA_BINARY and reads its output.
 */
#include "command_line.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include "application_name.h"
#include "main_window.h"

namespace velmora {
namespace {

// An option counts after a file name too, and help wins over a version option before it.
TEST(CommandLine, HelpAndVersionAnswerBeforeAnyWindow) {
  const struct {
    std::vector<std::string_view> args;
    EarlyAction want;
  } cases[] = {
      {{}, EarlyAction::Run},
      {{"level.lev"}, EarlyAction::Run},
      {{"a.lev", "b.lev"}, EarlyAction::Run},
      {{"--help"}, EarlyAction::Help},
      {{"-h"}, EarlyAction::Help},
      {{"--version"}, EarlyAction::Version},
      {{"level.lev", "--version"}, EarlyAction::Version},
      {{"--version", "--help"}, EarlyAction::Help},
      {{"--helpme"}, EarlyAction::Run},
  };
  for (const auto& c : cases) {
    std::string shown;
    for (auto a : c.args) shown += std::string(a) + " ";
    EXPECT_EQ(EarlyActionFor(c.args), c.want) << shown;
  }
}

TEST(CommandLine, VersionIsTheWindowCaption) {
  MainWindow window;
  EXPECT_EQ(VersionText(), window.Logic().Caption());
}

TEST(CommandLine, TheApplicationIsNamedVelmora) {
  NameApplication();
  EXPECT_EQ(QGuiApplication::applicationName(), QStringLiteral("Velmora"));
  EXPECT_EQ(QGuiApplication::applicationDisplayName(), QStringLiteral("Velmora"));
}

// The real program, started with no display at all.
TEST(CommandLine, HelpAndVersionWorkWithoutADisplay) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // The test run may itself set QT_QPA_PLATFORM to a platform that needs no display; the child
  // would inherit it and the test would prove nothing.
  env.remove("DISPLAY");
  env.remove("WAYLAND_DISPLAY");
  env.remove("QT_QPA_PLATFORM");
  const struct {
    const char* option;
    const char* starts;
  } cases[] = {{"--version", "Velmora v1.165 beta\n"}, {"--help", "Usage: velmora"}};
  for (const auto& c : cases) {
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(VELMORA_BINARY), {QString::fromLatin1(c.option)});
    // Also false when the program could not be started.
    ASSERT_TRUE(process.waitForFinished(10000)) << c.option;
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << c.option;
    EXPECT_EQ(process.exitCode(), 0) << c.option;
    EXPECT_TRUE(process.readAllStandardOutput().startsWith(c.starts)) << c.option;
  }
}

}  // namespace
}  // namespace velmora
