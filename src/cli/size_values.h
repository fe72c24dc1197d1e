// The size options as velmora-render reads them, for every front end that takes them as text:
// a scale, and a width, height or size in pixels.
#pragma once

#include <optional>
#include <string>

namespace velmora::cli {

// A scale: a finite decimal number from 0, nothing else; nothing when the text is not one.
std::optional<double> ParseScale(const std::string& text);

// Why a pixel size (the forms StrToInt accepts, at least 1) is invalid, naming the option
// (`what`: "width", "height", "size"); empty when it is valid.
std::string CheckSize(const char* what, const std::string& text);

}  // namespace velmora::cli
