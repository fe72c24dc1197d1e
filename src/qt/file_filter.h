// The dialogs' filters are written as "description|pattern|description|pattern", patterns
// separated by ";". Qt's file dialog wants "description (pattern pattern);;description (...)".
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velmora {

struct FilterEntry {
  std::string Description;
  std::vector<std::string> Patterns;
};

// Splits at every "|" into pairs; a description left without a pattern gets none.
std::vector<FilterEntry> ParseFilter(std::string_view filter);

// The Qt form of a filter, UTF-8. An entry with no pattern lists every file ("*"), and a filter
// of no words at all ("" or "|") gives "", which Qt shows as all files: the common dialog lists
// every file when its filter is empty. A description that already ends in its own patterns in
// parentheses ("Экстернал (*.lev)") is shown as written instead of repeating them.
std::string QtFilter(std::string_view filter);

}  // namespace velmora
