#include "file_filter.h"

#include <cstdint>

namespace velmora {
namespace {

std::vector<std::string> Split(std::string_view text, char sep) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = text.find(sep, start);
    parts.emplace_back(text.substr(start, at == std::string_view::npos ? at : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

// Qt reads the patterns from the final "(...)" only when every character there is one of a small
// ASCII set, and splits them at spaces. A character outside that set (a space, a parenthesis, a
// letter beyond ASCII in a file name) becomes "?", the wildcard for any one character, so the
// pattern still finds its file. A UTF-8 sequence counts as one character.
std::string QtSafePattern(std::string_view pattern) {
  static constexpr std::string_view kAllowed =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_.,*?;#-[]@{}/!<>$%&=^~:|";
  std::string out;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const auto byte = static_cast<std::uint8_t>(pattern[i]);
    if (byte >= 0x80) {
      // Skip the continuation bytes of this character.
      while (i + 1 < pattern.size() && (static_cast<std::uint8_t>(pattern[i + 1]) & 0xC0) == 0x80)
        ++i;
      out.push_back('?');
    } else if (kAllowed.find(pattern[i]) == std::string_view::npos) {
      out.push_back('?');
    } else {
      out.push_back(pattern[i]);
    }
  }
  return out;
}

// ";;" separates Qt's filters, so a description may not hold it.
std::string QtSafeDescription(std::string description) {
  for (std::size_t at; (at = description.find(";;")) != std::string::npos;)
    description[at + 1] = ' ';
  return description;
}

bool EndsWith(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

}  // namespace

std::vector<FilterEntry> ParseFilter(std::string_view filter) {
  std::vector<FilterEntry> entries;
  if (filter.empty()) return entries;
  const std::vector<std::string> parts = Split(filter, '|');
  for (std::size_t i = 0; i < parts.size(); i += 2) {
    FilterEntry entry;
    entry.Description = parts[i];
    if (i + 1 < parts.size()) {
      for (std::string& p : Split(parts[i + 1], ';'))
        if (!p.empty()) entry.Patterns.push_back(std::move(p));
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

std::string QtFilter(std::string_view filter) {
  std::vector<FilterEntry> entries = ParseFilter(filter);
  bool anyWords = false;
  for (const FilterEntry& e : entries)
    anyWords = anyWords || !e.Description.empty() || !e.Patterns.empty();
  if (!anyWords) return {};

  std::string out;
  for (const FilterEntry& e : entries) {
    std::string patterns;
    for (const std::string& p : e.Patterns) {
      if (!patterns.empty()) patterns.push_back(' ');
      patterns += QtSafePattern(p);
    }
    if (patterns.empty()) patterns = "*";
    if (!out.empty()) out += ";;";
    const std::string description = QtSafeDescription(e.Description);
    const std::string own = "(" + patterns + ")";
    out += description;
    if (!EndsWith(description, own)) {
      if (!description.empty()) out.push_back(' ');
      out += own;
    }
  }
  return out;
}

}  // namespace velmora
