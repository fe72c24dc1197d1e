// What a command-line program sets up first, the same on every system: its arguments as UTF-8,
// the form of every path and text of the program, and standard output and error that write the
// bytes they are given.
#pragma once

#include <string>
#include <vector>

namespace velmora {

// The arguments, program name first, as UTF-8. On POSIX they are the bytes given. On Windows the
// narrow argv is in the ANSI code page, which cannot hold every file name, so they are taken from
// the wide command line instead (argv is then not read).
std::vector<std::string> Utf8Arguments(int argc, char** argv);

// On Windows standard output and error are put in binary mode, so that a line ends in "\n" as on
// every other system rather than in "\r\n" (which consoles show alike). Elsewhere nothing is
// done.
void WriteStandardStreamsUnchanged();

}  // namespace velmora
