/*
 * Chooses the early action from the arguments alone and supplies the fixed help and version texts.
 */
#include "command_line.h"

namespace velmora {

EarlyAction EarlyActionFor(const std::vector<std::string_view>& arguments) {
  // The whole list is searched for help before version, so help wins in either order: "--version
  // -h" gives Help. Matches are exact, so "--help=x" does not count.
  for (const std::string_view a : arguments)
    if (a == "--help" || a == "-h") return EarlyAction::Help;
  for (const std::string_view a : arguments)
    if (a == "--version") return EarlyAction::Version;
  return EarlyAction::Run;
}

std::string VersionText() { return "Velmora v1.165 beta"; }

std::string HelpText() {
  return "Usage: velmora [FILE]\n"
         "Shows an overview map of an Elasto Mania or Across level (.lev, .leb, .vel) or of a\n"
         "replay (.rec) and saves it as a bitmap.\n"
         "\n"
         "  FILE       a level or replay to open at start; with two or more files none is opened\n"
         "  --help     show this text and exit\n"
         "  --version  show the version and exit\n"
         "\n"
         "Qt's own options (such as -platform offscreen) are taken by Qt and do not count.\n";
}

}  // namespace velmora
