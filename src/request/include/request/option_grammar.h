// The options a map is asked for with, as text typed on a command line or into a page: one
// table of their rules (what a value may be, its range), so that every front end reads them
// alike and refuses them in the same words (Describe).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "colours/map_colors.h"
#include "request/language.h"

namespace velmora::request {

enum class Option { Scale, Width, Height, Size, Colors, MaxPixels, TimeLimit, Riders, RiderColors };

// What a value of the option may be.
enum class ValueForm {
  Scale,           // a finite decimal number from 0
  PixelSize,       // an integer in the forms the window's size fields take (StrToInt), at least 1
  Count,           // decimal digits only, within the range
  Seconds,         // a finite decimal number above 0
  ColorList,       // six #RRGGBB, comma-separated
  Riders,          // "first" or "all"
  RiderColorPair,  // one or two #RRGGBB, comma-separated
};

// Which riders of a replay a map draws.
enum class RidersDrawn { First, All };

struct OptionRule {
  Option Name;
  const char* Flag;  // "width": the command line's --width, the page's request field
  const char* Word;  // "width", "time limit": what its refusal calls it
  ValueForm Form;
  std::int64_t Min = 0;  // Count and PixelSize: the range, both ends included
  std::int64_t Max = 0;
};

// Every option, in the order above.
std::span<const OptionRule> OptionRules();
const OptionRule& RuleOf(Option option);

struct OptionRefusal {
  enum Why {
    NotANumber,    // no number of the option's form (for PixelSize: what StrToInt rejects)
    OutOfRange,    // a number of the form, outside [Min, Max]
    BelowMinimum,  // PixelSize below 1; Scale below 0; Seconds not above 0
    NotColors,     // not six #RRGGBB (not one or two for RiderColorPair)
    NotAChoice,    // none of the words the option takes
  };
  Option Name;
  Why Reason;
  std::string Text;  // the value as typed
};

// Values once read: a double for Scale and Seconds, an integer for PixelSize and Count, the
// colours for ColorList and RiderColorPair, the choice for Riders.
using OptionValue = std::variant<double, std::int64_t, MapColors, RidersDrawn, RiderColors>;

// The value `text` gives the option, or why it gives none.
std::variant<OptionValue, OptionRefusal> ReadOption(Option option, std::string_view text);

// "Invalid width: 99999999999 is out of range (1 to 2147483647)".
std::string Describe(const OptionRefusal& refusal, Language language);

// The six colours as --colors takes them: "#RRGGBB,...".
std::string FormatColorList(const MapColors& colors);

}  // namespace velmora::request
