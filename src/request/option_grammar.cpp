/*
 * Turns the text given for one option into a typed value or a refusal, and a refusal into an
 * English or Russian sentence. ReadOption looks the option up in a constant table and lets the
 * form found there pick the parser; the parsers for decimals and colours only say whether the text
 * fits, and ReadOption adds the reason. Describe looks up the same rule, so the limits it prints
 * for sizes and counts are those in the table. Both tables are indexed by the numeric value of
 * Option, so a new option needs its place in each. The state shared here is constant, so calls
 * need no particular order.
 */
#include "request/option_grammar.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <system_error>

#include "platform/errors.h"
#include "platform/str_to_int.h"

namespace velmora::request {
namespace {

// The largest value the int32 read in ReadPixelSize can hold. Changing a pixel size's maximum in
// the table alters only the range Describe prints, because the reader compares with the minimum
// alone.
constexpr std::int64_t kIntMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kLongMax = std::numeric_limits<std::int64_t>::max();

// In the order of Option.
constexpr std::array kRules = {
    OptionRule{Option::Scale, "scale", "scale", ValueForm::Scale},
    OptionRule{Option::Width, "width", "width", ValueForm::PixelSize, 1, kIntMax},
    OptionRule{Option::Height, "height", "height", ValueForm::PixelSize, 1, kIntMax},
    OptionRule{Option::Size, "size", "size", ValueForm::PixelSize, 1, kIntMax},
    OptionRule{Option::Colors, "colors", "colors", ValueForm::ColorList},
    OptionRule{Option::MaxPixels, "max-pixels", "max-pixels", ValueForm::Count, 1, kLongMax},
    OptionRule{Option::TimeLimit, "time-limit", "time limit", ValueForm::Seconds},
    OptionRule{Option::Riders, "riders", "riders", ValueForm::Riders},
    OptionRule{Option::RiderColors, "rider-colors", "rider colors", ValueForm::RiderColorPair},
};

// What the Russian refusal calls the option: "Неверное значение <this>".
constexpr std::array<const char*, kRules.size()> kRussianWords = {"масштаба",
                                                                  "ширины",
                                                                  "высоты",
                                                                  "размера",
                                                                  "цветов",
                                                                  "предела пикселей",
                                                                  "ограничения времени",
                                                                  "гонщиков",
                                                                  "цветов гонщиков"};

// The text is copied, so a refusal can outlive the buffer that the option was read from.
OptionRefusal Refuse(Option option, OptionRefusal::Why why, std::string_view text) {
  return {option, why, std::string(text)};
}

// A finite decimal number, the forms std::from_chars reads ("0.8", "2", "1e-3").
std::optional<double> Decimal(std::string_view text) {
  double value = 0;
  const char* end = text.data() + text.size();
  // from_chars skips no spaces and takes no plus sign, so " 2" and "+2" fail. It stops at the
  // first character it can't use, hence the test against end, which refuses "2x". It does read
  // "inf" and "nan", which isfinite then turns away.
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

// Whether StrToInt would read the text as a decimal number, were it not too large: spaces,
// a sign, digits.
bool LooksDecimal(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  // Nothing left after the spaces and sign means there was no digit: "", "  " and "-" are not
  // numbers.
  if (i == text.size()) return false;
  for (; i < text.size(); ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  return true;
}

std::optional<Color> ParseColor(std::string_view text) {
  // The exact length makes the indices 1 to 6 below valid, and leaves no room for spaces or a
  // short form such as "#FFF".
  if (text.size() != 7 || text[0] != '#') return std::nullopt;
  std::uint8_t rgb[3];
  for (int i = 0; i < 3; ++i) {
    const int hi = HexDigit(text[static_cast<std::size_t>(1 + 2 * i)]);
    const int lo = HexDigit(text[static_cast<std::size_t>(2 + 2 * i)]);
    if (hi < 0 || lo < 0) return std::nullopt;
    // Two hex digits make one byte: in "#1A2B3C" the second pair, 2 and B, gives 2 * 16 + 11 = 43.
    rgb[i] = static_cast<std::uint8_t>(hi * 16 + lo);
  }
  return MakeColor(rgb[0], rgb[1], rgb[2]);
}

// One colour, or two with a comma between.
std::optional<RiderColors> ParseRiderColors(std::string_view text) {
  const std::size_t comma = text.find(',');
  RiderColors colors;
  // With no comma, comma is npos and substr takes the whole text, so a single colour needs no
  // branch of its own.
  colors.First = ParseColor(text.substr(0, comma));
  if (!colors.First) return std::nullopt;
  if (comma == std::string_view::npos) return colors;
  // Everything after the first comma must be one colour: a trailing comma leaves an empty text and
  // a third colour a text that is too long, and both are refused.
  colors.Second = ParseColor(text.substr(comma + 1));
  if (!colors.Second) return std::nullopt;
  return colors;
}

std::optional<MapColors> ParseColorList(std::string_view text) {
  MapColors colors;
  for (int index = MapColors::kLow; index <= MapColors::kHigh; ++index) {
    const std::size_t comma = text.find(',');
    const bool last = index == MapColors::kHigh;
    // A comma must follow each colour but the last. Too few colours run out of commas early, and
    // one too many leaves a comma at the last index; either way the list is refused.
    if (last != (comma == std::string_view::npos)) return std::nullopt;
    const auto color = ParseColor(text.substr(0, comma));
    if (!color) return std::nullopt;
    colors[index] = *color;
    if (!last) text.remove_prefix(comma + 1);
  }
  return colors;
}

std::variant<OptionValue, OptionRefusal> ReadPixelSize(const OptionRule& rule,
                                                       std::string_view text) {
  std::int32_t n = 0;
  try {
    n = StrToInt(text);
  } catch (const Error&) {
    // A number the window's field would take, but for its size.
    return Refuse(rule.Name,
                  LooksDecimal(text) ? OptionRefusal::OutOfRange : OptionRefusal::NotANumber, text);
  }
  // Reached by numbers that fit an int32, such as "0" or "-5". One too large in either direction
  // has already been refused as OutOfRange, so "-99999999999" is reported by its range and not as
  // below the minimum.
  if (n < rule.Min) return Refuse(rule.Name, OptionRefusal::BelowMinimum, text);
  return OptionValue{std::int64_t{n}};
}

std::variant<OptionValue, OptionRefusal> ReadCount(const OptionRule& rule, std::string_view text) {
  // The digit loop passes an empty text, so it is refused here as no number; otherwise from_chars
  // would fail and it would be called out of range.
  if (text.empty()) return Refuse(rule.Name, OptionRefusal::NotANumber, text);
  for (const char c : text)
    if (c < '0' || c > '9') return Refuse(rule.Name, OptionRefusal::NotANumber, text);
  std::int64_t n = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  // With digits alone left, from_chars can fail only by overflow, as for 9223372036854775808. A
  // count of "0" is also OutOfRange here, where a pixel size of "0" is BelowMinimum.
  if (ec != std::errc() || n < rule.Min || n > rule.Max)
    return Refuse(rule.Name, OptionRefusal::OutOfRange, text);
  return OptionValue{n};
}

std::string Range(const OptionRule& rule, Language language) {
  const std::string from = std::to_string(rule.Min), to = std::to_string(rule.Max);
  return language == Language::English ? from + " to " + to : "от " + from + " до " + to;
}

}  // namespace

std::span<const OptionRule> OptionRules() { return kRules; }

// The index is not checked: option must be an enumerator that has an entry in kRules.
const OptionRule& RuleOf(Option option) { return kRules[static_cast<std::size_t>(option)]; }

std::variant<OptionValue, OptionRefusal> ReadOption(Option option, std::string_view text) {
  const OptionRule& rule = RuleOf(option);
  switch (rule.Form) {
    case ValueForm::Scale: {
      const auto s = Decimal(text);
      if (!s) return Refuse(option, OptionRefusal::NotANumber, text);
      // Zero is accepted as a scale, while the time limit below must be above zero.
      if (*s < 0) return Refuse(option, OptionRefusal::BelowMinimum, text);
      return OptionValue{*s};
    }
    case ValueForm::Seconds: {
      const auto s = Decimal(text);
      if (!s) return Refuse(option, OptionRefusal::NotANumber, text);
      if (!(*s > 0)) return Refuse(option, OptionRefusal::BelowMinimum, text);
      return OptionValue{*s};
    }
    case ValueForm::PixelSize: return ReadPixelSize(rule, text);
    case ValueForm::Count: return ReadCount(rule, text);
    case ValueForm::ColorList: {
      const auto colors = ParseColorList(text);
      if (!colors) return Refuse(option, OptionRefusal::NotColors, text);
      return OptionValue{*colors};
    }
    case ValueForm::Riders:
      if (text == "first") return OptionValue{RidersDrawn::First};
      if (text == "all") return OptionValue{RidersDrawn::All};
      return Refuse(option, OptionRefusal::NotAChoice, text);
    case ValueForm::RiderColorPair: {
      const auto colors = ParseRiderColors(text);
      if (!colors) return Refuse(option, OptionRefusal::NotColors, text);
      return OptionValue{*colors};
    }
  }
  // Each case above returns, so this is reached only by a Form that is none of the enumerators
  // listed.
  return Refuse(option, OptionRefusal::NotANumber, text);
}

std::string Describe(const OptionRefusal& refusal, Language language) {
  const OptionRule& rule = RuleOf(refusal.Name);
  const bool en = language == Language::English;
  const std::string& text = refusal.Text;
  std::string head = en ? "Invalid " + std::string(rule.Word) + ": "
                        : "Неверное значение " +
                              std::string(kRussianWords[static_cast<std::size_t>(refusal.Name)]) +
                              ": ";
  // The first five forms give one sentence whatever the reason, stating what is accepted. Pixel
  // sizes and counts look at the reason, and break out to the shared range sentence after the
  // switch when the number was out of range.
  switch (rule.Form) {
    case ValueForm::Scale: return head + text + (en ? " (a number from 0)" : " (число от 0)");
    case ValueForm::Seconds:
      return head + text + (en ? " (seconds, a number above 0)" : " (секунды, число больше 0)");
    case ValueForm::ColorList:
      return head + text +
             (en ? " (six #RRGGBB, comma-separated)" : " (шесть цветов #RRGGBB через запятую)");
    case ValueForm::Riders: return head + text + (en ? " (first or all)" : " (first или all)");
    case ValueForm::RiderColorPair:
      return head + text +
             (en ? " (one or two #RRGGBB, comma-separated)"
                 : " (один или два цвета #RRGGBB через запятую)");
    case ValueForm::PixelSize:
      if (refusal.Reason == OptionRefusal::BelowMinimum)
        return head + text + (en ? " (at least 1)" : " (не меньше 1)");
      if (refusal.Reason == OptionRefusal::OutOfRange) break;
      // StrToInt's own words for text it rejects.
      return head + (en ? "'" + text + "' is not a valid integer value"
                        : "«" + text + "» — не целое число");
    case ValueForm::Count:
      if (refusal.Reason == OptionRefusal::OutOfRange) break;
      return head + text + (en ? " is not a decimal number (" : " — не десятичное число (") +
             Range(rule, language) + ")";
  }
  // For a width of 99999999999 this gives "Invalid width: 99999999999 is out of range (1 to
  // 2147483647)".
  return head + text + (en ? " is out of range (" : " вне допустимого диапазона (") +
         Range(rule, language) + ")";
}

// Writes the colours in the index order and with the separators that ParseColorList expects, with
// no comma at the end.
std::string FormatColorList(const MapColors& colors) {
  std::string out;
  for (int index = MapColors::kLow; index <= MapColors::kHigh; ++index) {
    // Room for the hash, six digits and the terminating null; a component above 255 would need a
    // third digit and cut the text short.
    char buffer[8];
    const Color c = colors[index];
    std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", RedOf(c), GreenOf(c), BlueOf(c));
    if (!out.empty()) out += ',';
    out += buffer;
  }
  return out;
}

}  // namespace velmora::request
