#include <windows.h>

#include <climits>

#include "encoding/code_pages.h"

// The system's own tables, flags 0, no default character of our own: the size
// is asked first, then the text is converted into a buffer one unit larger.

std::u16string CodePageToWide(const char* text, size_t length, unsigned codePage) {
  if (length == 0 || length > INT_MAX) return std::u16string();
  const int n = MultiByteToWideChar(codePage, 0, text, static_cast<int>(length), nullptr, 0);
  if (n <= 0) return std::u16string();
  std::u16string out(static_cast<size_t>(n) + 1, u'\0');
  const int written = MultiByteToWideChar(codePage, 0, text, static_cast<int>(length),
                                          reinterpret_cast<wchar_t*>(&out[0]), n + 1);
  out.resize(written > 0 ? static_cast<size_t>(written) : 0);
  return out;
}

std::string WideToCodePage(const std::u16string& text, unsigned codePage) {
  if (text.empty() || text.size() > INT_MAX) return std::string();
  const auto* wide = reinterpret_cast<const wchar_t*>(text.data());
  const int units = static_cast<int>(text.size());
  const int n = WideCharToMultiByte(codePage, 0, wide, units, nullptr, 0, nullptr, nullptr);
  if (n <= 0) return std::string();
  std::string out(static_cast<size_t>(n) + 1, '\0');
  const int written =
      WideCharToMultiByte(codePage, 0, wide, units, &out[0], n + 1, nullptr, nullptr);
  out.resize(written > 0 ? static_cast<size_t>(written) : 0);
  return out;
}
