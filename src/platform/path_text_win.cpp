#include <windows.h>

#include <climits>

#include "platform/path_text.h"

namespace velmora {

// Windows names files in UTF-16. The conversions never throw, whatever the text: a byte that is
// no UTF-8, or a lone surrogate in a name, becomes U+FFFD, as the system itself shows them (the
// standard library's conversions throw instead).

std::filesystem::path PathFromUtf8(std::string_view text) {
  if (text.empty() || text.size() > INT_MAX) return {};
  const int size = static_cast<int>(text.size());
  const int wide = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
  std::wstring out(static_cast<std::size_t>(wide), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), size, out.data(), wide);
  return std::filesystem::path(std::move(out));
}

std::string Utf8OfPath(const std::filesystem::path& path) {
  const std::wstring& text = path.native();
  if (text.empty() || text.size() > INT_MAX) return {};
  const int size = static_cast<int>(text.size());
  const int narrow =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(narrow), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), size, out.data(), narrow, nullptr, nullptr);
  return out;
}

}  // namespace velmora
