// What the program does with its arguments before any window exists.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velmora {

enum class EarlyAction { Run, Help, Version };

// "--help" (or "-h") and "--version" anywhere among the arguments answer at once and end the
// program, so they work without a display. Everything else is left to the window.
EarlyAction EarlyActionFor(const std::vector<std::string_view>& arguments);

std::string HelpText();
std::string VersionText();  // the window's caption

}  // namespace velmora
