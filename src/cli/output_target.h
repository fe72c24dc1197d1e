// Where the map goes: a file, or standard output for "-o -". A map is never written over one
// of its inputs, nor as bytes onto a terminal.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "formats/map_format.h"
#include "formats/map_writer.h"
#include "request/output_clash.h"

namespace velmora::cli {

// "-" names standard output.
bool IsStandardOutput(const std::string& output);

using request::InputFile;

// The message for an output that is the same file as one of the inputs (request's
// OutputIsAnInput); nothing when it is none of them.
std::optional<std::string> OutputIsAnInput(const std::string& output,
                                           const std::vector<InputFile>& inputs);

// The file the output names, or standard output for "-".
MapTarget TargetOf(const std::string& output);

// The format of the map: the one given by name, else the one the output's extension names in
// any letter case (MAP.png, map.SVG), else a bitmap, as for every output before there were
// other formats (map.bmp, map.dat, standard output).
MapFormat ChosenFormat(const std::string& output, std::optional<MapFormat> given);

}  // namespace velmora::cli
