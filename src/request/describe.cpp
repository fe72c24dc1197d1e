/*
 * Turns a refusal or a warning into the message shown to the user, in English or Russian. Describe
 * picks the language, and the English or Russian overload for the record's type then switches on
 * its cause or kind and builds the text from the fields that case uses. The longer cases, a level
 * not found and a damaged ride, have their own function in each language. The two languages are
 * separate parallel code, so a case added or reworded in one needs the same change in the other.
 * Nothing here prints or keeps state; the text is returned.
 */
#include "request/describe.h"

#include <charconv>
#include <cstdio>
#include <string_view>

#include "request/describe_error.h"
#include "request/window_texts.h"

namespace velmora::request {
namespace {

// 1.5 GiB, 646.0 KiB: the size in the largest binary unit it fills.
std::string InUnits(std::int64_t bytes, bool english) {
  // Both tables have seven entries, and the loop below stops at index 6, so the unit index stays
  // inside them.
  const char* const en[] = {"bytes", "KiB", "MiB", "GiB", "TiB", "PiB", "EiB"};
  const char* const ru[] = {"байт", "КиБ", "МиБ", "ГиБ", "ТиБ", "ПиБ", "ЭиБ"};
  // 1610612736 bytes is divided by 1024 three times, giving 1.5 and unit 3, shown as "1.5 GiB".
  // Below 1024 nothing is divided and the count is shown without a decimal.
  double value = static_cast<double>(bytes);
  int unit = 0;
  while (value >= 1024 && unit < 6) value /= 1024, ++unit;
  char text[48];
  std::snprintf(text, sizeof text, unit == 0 ? "%.0f %s" : "%.1f %s", value,
                english ? en[unit] : ru[unit]);
  std::string shown = text;
  // A Russian decimal comma.
  if (!english)
    if (const auto dot = shown.find('.'); dot != std::string::npos) shown[dot] = ',';
  return shown;
}

// Gives the shortest digits that read back as the same number, whatever the locale: 2.5 becomes
// "2.5" and 10 becomes "10". If the conversion failed, the result would be an empty string.
std::string Seconds(double seconds) {
  char number[32];
  const auto [end, ec] = std::to_chars(number, number + sizeof number, seconds);
  return std::string(number, ec == std::errc() ? end : number);
}

// Puts a comma between places but none before the first, so two folders a and b give "a, b". An
// empty list gives an empty string, which the callers test to leave out the "or in" part of their
// sentence.
std::string Joined(const std::vector<std::string>& places) {
  std::string text;
  for (const std::string& p : places) text += (text.empty() ? "" : ", ") + p;
  return text;
}

// The keys must match, letter for letter, the phrases given to the deadline checks, such as
// "drawing the map" in the polygon batch. A phrase that is not listed passes through unchanged, so
// rewording one there without changing it here puts English into a Russian message.
std::string RussianDoing(std::string_view doing) {
  if (doing == "reading the level") return "читается уровень";
  if (doing == "nesting the polygons") return "определяется вложенность многоугольников";
  if (doing == "ordering the polygons by nesting")
    return "многоугольники упорядочиваются по вложенности";
  if (doing == "drawing the map") return "рисуется карта";
  return std::string(doing);
}

// For a replay of version 120 the level is described by its identifier, for other versions by the
// file name the replay gives. The searched places are mentioned only when there are some.
std::string LevelNotFoundEnglish(const Refusal& r) {
  const bool across = r.Version == 120;
  const std::string places = Joined(r.Places);
  std::string text =
      across ? "no level file beside it" + (places.empty() ? "" : " or in " + places) +
                   " has the identifier " + std::to_string(r.LevelId) + " it was recorded on"
             : "the level file " + r.LevelName + " that the replay names is not beside it" +
                   (places.empty() ? "" : " nor in " + places);
  // The advice depends on where the request came from. A batch run is told about --levels only
  // when no places were searched, since otherwise a folder has already been given. With version
  // 131, no places and a batch run, the text ends "is not beside it: give --levels DIR".
  switch (r.From) {
    case FrontEnd::CommandLine: text += ": give LEVEL"; break;
    case FrontEnd::Batch: text += places.empty() ? ": give --levels DIR" : ""; break;
    case FrontEnd::Page: text += ": choose its level file too"; break;
  }
  return r.File + ": " + text;
}

// Makes the same choices as the English function. The pronouns here are feminine because they
// stand for the Russian word for a replay, so the sentence must keep that word as its subject.
std::string LevelNotFoundRussian(const Refusal& r) {
  const bool across = r.Version == 120;
  const std::string places = Joined(r.Places);
  std::string text =
      across ? "ни у одного файла уровня рядом с ней" + (places.empty() ? "" : " и в " + places) +
                   " нет идентификатора " + std::to_string(r.LevelId) + ", на котором она записана"
             : "файла уровня " + r.LevelName + ", который она называет, нет рядом с ней" +
                   (places.empty() ? "" : " и в " + places);
  switch (r.From) {
    case FrontEnd::CommandLine: text += ": укажите LEVEL"; break;
    case FrontEnd::Batch: text += places.empty() ? ": укажите --levels DIR" : ""; break;
    case FrontEnd::Page: text += ": выберите и файл уровня"; break;
  }
  return r.File + ": " + text;
}

std::string English(const Refusal& r) {
  switch (r.Why) {
    case Cause::Framework:
      // Without a stored error there is nothing to describe, so this leaves the switch and ends
      // with the record's own text.
      if (!r.Framework) break;
      // A file that cannot be written is named first, as every other message names its file.
      if (r.Framework->kind() == ErrorKind::FileCreate)
        return r.File + ": " + DescribeError(*r.Framework, Language::English);
      return DescribeError(*r.Framework, Language::English);
    case Cause::NotALevel:
      // The stored error says more about why the level could not be read, so it is preferred to
      // the general sentence.
      if (r.Framework) return DescribeError(*r.Framework, Language::English);
      return r.File + ": not a level file";
    case Cause::NotAReplay:
      return r.File + ": not a replay of version 120 or 131 (its version is " +
             std::to_string(r.Version) + ")";
    case Cause::ReplayAsLevel:
      return r.File + ": a replay, not a level: give it as --replay " + r.File;
    case Cause::LevelNotFound: return LevelNotFoundEnglish(r);
    case Cause::NotTheLevel:
      return r.File + ": not the level the replay " + r.Replay + " was recorded on (identifier " +
             std::to_string(r.LevelId) + ")";
    // A negative byte count marks a size too large for 64 signed bits, so it is put in words
    // instead of being passed to InUnits. Otherwise both forms are given, as in "1610612736 bytes
    // (1.5 GiB)".
    case Cause::OverPixelBudget:
      return r.File + ": the map would be " + std::to_string(r.Width) + "\u00D7" +
             std::to_string(r.Height) + " pixels, a bitmap of " +
             (r.Bytes < 0 ? "more than 2^63 bytes"
                          : std::to_string(r.Bytes) + " bytes (" + InUnits(r.Bytes, true) + ")") +
             ", more than the limit of " + std::to_string(r.MaxPixels) +
             " pixels; --max-pixels N allows more";
    // The activity follows "still" directly, so it has to be a phrase such as "reading the level".
    case Cause::TimeLimit:
      return r.File + ": gave up after " + Seconds(r.Seconds) + " s: still " + r.Doing +
             "; --time-limit SECONDS allows more";
    case Cause::OutputIsAnInput:
      // An output named "-" is standard output, which has no file name to show.
      if (r.Output == "-")
        return "Standard output is the " + r.Role + " " + r.Other +
               ": the map would overwrite it; nothing written";
      return "The output " + r.Output + " is the same file as the " + r.Role + " " + r.Other +
             ": the map would overwrite it; nothing written";
    case Cause::OutOfMemory: return r.File + ": " + kOutOfMemoryText;
    case Cause::Unexpected: break;
  }
  // Reached by an unexpected failure and by a framework cause that carries no error; both rely on
  // the text stored in the record.
  return r.File + ": " + r.Text;
}

// Both sentences that use the role need it in the nominative, so one form of each word is enough.
// An unknown role is returned as it is.
std::string RussianRole(const std::string& role) {
  if (role == "level") return "уровень";
  if (role == "replay") return "запись заезда";
  return role;
}

std::string Russian(const Refusal& r) {
  switch (r.Why) {
    case Cause::Framework:
      if (!r.Framework) break;
      // The same rule as in English: a file that cannot be created gets its name in front, while
      // other framework errors are passed on as described.
      if (r.Framework->kind() == ErrorKind::FileCreate)
        return r.File + ": " + DescribeError(*r.Framework, Language::Russian);
      return DescribeError(*r.Framework, Language::Russian);
    // Unlike the English case, this uses the fixed message even when a stored error is present.
    case Cause::NotALevel: return r.File + ": " + kNotALevelMessage;
    case Cause::NotAReplay:
      return r.File + ": это не запись заезда версии 120 или 131 (её версия " +
             std::to_string(r.Version) + ")";
    case Cause::ReplayAsLevel:
      return r.File + ": это запись заезда, а не уровень: укажите её как --replay " + r.File;
    case Cause::LevelNotFound: return LevelNotFoundRussian(r);
    case Cause::NotTheLevel:
      return r.File + ": это не тот уровень, на котором записан заезд " + r.Replay +
             " (идентификатор " + std::to_string(r.LevelId) + ")";
    // The negative byte count is treated as in English, but InUnits is asked for Russian units and
    // a decimal comma, so 1610612736 bytes is shown as "1,5 ГиБ".
    case Cause::OverPixelBudget:
      return r.File + ": карта была бы " + std::to_string(r.Width) + "\u00D7" +
             std::to_string(r.Height) + " пикселей, точечный рисунок " +
             (r.Bytes < 0 ? "больше 2^63 байт"
                          : std::to_string(r.Bytes) + " байт (" + InUnits(r.Bytes, false) + ")") +
             ", больше предела в " + std::to_string(r.MaxPixels) +
             " пикселей; --max-pixels N позволяет больше";
    // The activity is stored in English, so it is translated before it joins the sentence.
    case Cause::TimeLimit:
      return r.File + ": прервано через " + Seconds(r.Seconds) + " с: всё ещё " +
             RussianDoing(r.Doing) + "; --time-limit SECONDS даёт больше времени";
    case Cause::OutputIsAnInput:
      if (r.Output == "-")
        return "Стандартный вывод — это " + RussianRole(r.Role) + " " + r.Other +
               ": карта записалась бы поверх; ничего не записано";
      return "Файл вывода " + r.Output + " — тот же файл, что " + RussianRole(r.Role) + " " +
             r.Other + ": карта записалась бы поверх; ничего не записано";
    case Cause::OutOfMemory: return r.File + ": недостаточно памяти";
    case Cause::Unexpected: break;
  }
  // The stored text is added untranslated, for the same two cases as in English.
  return r.File + ": " + r.Text;
}

// The pieces that the sentences share are built first. For rider 2 at offset 512, event reads
// "rider 2's event at offset 512" after the file name and the word "warning".
std::string EnglishRideTail(const Warning& w) {
  const std::string head = w.File + ": warning: ";
  const std::string rider = "rider " + std::to_string(w.Rider) + "'s ";
  const std::string at = " at offset " + std::to_string(w.Offset);
  const std::string value = std::to_string(w.Value);
  const std::string event = head + rider + "event" + at;
  switch (w.Fault) {
    // What Value holds depends on the fault: the count that was read, the number found in place of
    // the end marker, or the object's number. The other faults leave it out of their sentence.
    case RideFault::FrameCountBeyondFile:
      return head + rider + "frame count " + value + at +
             " is more than the file holds: the rest of the replay is not read";
    case RideFault::EventCountBeyondFile:
      return head + rider + "event count " + value + at +
             " is more than the file holds: the rest of the replay is not read";
    case RideFault::CutShort:
      return head + "the file ends" + at + ", inside " + rider +
             "ride: the rest of the replay is not there";
    case RideFault::NoEndMarker:
      return head + rider + "ride has no end marker" + at + " (" + value +
             " is there): the rest of the replay is not read";
    case RideFault::SecondRiderMissing:
      return head + "a second rider should follow" + at + ", but the file ends there";
    // From here on a fault costs one event; the faults above end the reading of the replay.
    case RideFault::ObjectBeyondLevel:
      return event + " touches object " + value +
             ", which the level does not have: the event is left out";
    case RideFault::EventTimeNotNumber:
      return event + " has a time that is not a number: the event is left out";
    case RideFault::EventTimeNegative: return event + " has a negative time: the event is left out";
    case RideFault::EventTimePastRide:
      return event + " has a time after the ride's end: the event is left out";
  }
  // Reached only by a fault with no case above; the text then stops after the warning prefix.
  return head;
}

std::string RussianRideTail(const Warning& w) {
  const std::string head = w.File + ": предупреждение: ";
  // Here the rider follows the noun, so the space is in front, whereas the English piece has it at
  // the end.
  const std::string rider = " гонщика " + std::to_string(w.Rider);
  const std::string at = " на смещении " + std::to_string(w.Offset);
  const std::string value = std::to_string(w.Value);
  const std::string event = head + "событие" + rider + at;
  // Shared by the three faults that stop the reading. A file cut short has its own ending, because
  // there the rest is absent instead of unread.
  const std::string rest = ": остальное не читается";
  switch (w.Fault) {
    case RideFault::FrameCountBeyondFile:
      return head + "число кадров" + rider + at + " (" + value + ") больше, чем вмещает файл" +
             rest;
    case RideFault::EventCountBeyondFile:
      return head + "число событий" + rider + at + " (" + value + ") больше, чем вмещает файл" +
             rest;
    case RideFault::CutShort:
      return head + "файл кончается" + at + ", посреди заезда" + rider + ": остального в нём нет";
    case RideFault::NoEndMarker:
      return head + "у заезда" + rider + " нет метки конца" + at + " (там " + value + ")" + rest;
    case RideFault::SecondRiderMissing:
      return head + "второй гонщик должен начинаться" + at + ", но там файл кончается";
    case RideFault::ObjectBeyondLevel:
      return event + " касается объекта " + value + ", которого в уровне нет: событие пропущено";
    case RideFault::EventTimeNotNumber: return event + ": его время — не число: событие пропущено";
    case RideFault::EventTimeNegative: return event + ": его время отрицательно: событие пропущено";
    case RideFault::EventTimePastRide:
      return event + ": его время позже конца заезда: событие пропущено";
  }
  return head;
}

std::string English(const Warning& w) {
  switch (w.Kind) {
    case WarningKind::CutShort:
      return w.File + ": warning: the file ends at offset " + std::to_string(w.Offset) +
             ", before all the data it describes (it is cut short)";
    case WarningKind::ScaleLimited:
      return w.File +
             ": warning: the scale is unreasonably large and could make the program unusable: 24 "
             "is used";
    case WarningKind::LgrWithoutImage:
      return w.File + ": no qcolors.pcx in it: the colours stay as they were";
    // An empty Named means the file the replay asks for was not there, so LevelName is shown.
    // Otherwise a file was found but is another level, and Named is shown. In both cases Used is
    // the level drawn instead.
    case WarningKind::LevelByIdentifier:
      if (w.Named.empty())
        return w.File + ": warning: the level file " + w.LevelName +
               " that the replay names is not there; " + w.Used +
               ", which has its identifier, is drawn instead";
      return w.File + ": warning: " + w.Named + " is not the level the replay was recorded on; " +
             w.Used + ", which has its identifier, is drawn instead";
    case WarningKind::RideTail: return EnglishRideTail(w);
  }
  return w.File;
}

std::string Russian(const Warning& w) {
  switch (w.Kind) {
    case WarningKind::CutShort:
      return w.File + ": предупреждение: файл кончается на смещении " + std::to_string(w.Offset) +
             ", раньше всех данных, которые он описывает (он обрезан)";
    case WarningKind::ScaleLimited: return w.File + ": " + kScaleTooLarge;
    case WarningKind::LgrWithoutImage:
      return w.File + ": в нём нет qcolors.pcx: цвета остаются прежними";
    // Named decides between the two sentences exactly as in English.
    case WarningKind::LevelByIdentifier:
      if (w.Named.empty())
        return w.File + ": предупреждение: файла уровня " + w.LevelName +
               ", который называет запись, нет; рисуется " + w.Used +
               ", у которого её идентификатор";
      return w.File + ": предупреждение: " + w.Named +
             " — не тот уровень, на котором записан заезд; рисуется " + w.Used +
             ", у которого её идентификатор";
    case WarningKind::RideTail: return RussianRideTail(w);
  }
  return w.File;
}

}  // namespace

// Any language other than English gives Russian. The record's type selects the overload, so
// refusals and warnings share the function names.
std::string Describe(const Refusal& refusal, Language language) {
  return language == Language::English ? English(refusal) : Russian(refusal);
}

std::string Describe(const Warning& warning, Language language) {
  return language == Language::English ? English(warning) : Russian(warning);
}

}  // namespace velmora::request
