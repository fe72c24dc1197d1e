/*
 * Copies argv's bytes as they are; POSIX streams translate no line ends.
 */
#include "platform/program_start.h"

namespace velmora {

std::vector<std::string> Utf8Arguments(int argc, char** argv) { return {argv, argv + argc}; }

void WriteStandardStreamsUnchanged() {}

}  // namespace velmora
