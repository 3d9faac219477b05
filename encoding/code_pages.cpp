#include "encoding/code_pages.h"

#include <cstdint>
#include <cstring>

namespace {

template <typename Text>
Text UpToFirstZero(Text text) {
  const size_t zero = text.find(typename Text::value_type{0});
  if (zero != Text::npos) text.resize(zero);
  return text;
}

// The zero-terminated conversions hand the terminating zero to both steps, as
// the system calls are made, and keep the text before the first zero.
std::string ZeroTerminatedConversion(const char* text, unsigned from, unsigned to) {
  const std::u16string wide = CodePageToWide(text, std::strlen(text) + 1, from);
  return UpToFirstZero(WideToCodePage(UpToFirstZero(wide) + u'\0', to));
}

bool IsAscii(const char* text) {
  for (; *text; ++text) {
    if (static_cast<unsigned char>(*text) >= 0x80) return false;
  }
  return true;
}

template <typename Text>
bool AllAscii(const Text& text) {
  for (auto c : text) {
    if (static_cast<uint32_t>(c) >= 0x80) return false;
  }
  return true;
}

}  // namespace

std::string GbkToCodePage(const char* gbk, unsigned codePage) {
  // ASCII is the same bytes in GBK and in every ANSI code page; most titles
  // and condition values are ASCII, and hooks convert them at every call.
  if (IsAscii(gbk)) return gbk;
  return ZeroTerminatedConversion(gbk, kCodePageGbk, codePage);
}

std::u16string GbkToWide(const char* gbk, size_t length) {
  return CodePageToWide(gbk, length, kCodePageGbk);
}

std::u16string ShiftJisToWide(const char* shiftJis, size_t length) {
  return CodePageToWide(shiftJis, length, kCodePageShiftJis);
}

std::string Utf8ToGbk(const char* utf8) {
  // ASCII is the same bytes in UTF-8 and GBK; most settings lines are ASCII,
  // and every one of them passes through here.
  if (IsAscii(utf8)) return utf8;
  return ZeroTerminatedConversion(utf8, kCodePageUtf8, kCodePageGbk);
}

std::string CodePageToUtf8(const std::string& text, unsigned codePage) {
  if (AllAscii(text) || codePage == kCodePageUtf8) return text;
  return WideToCodePage(CodePageToWide(text.data(), text.size(), codePage), kCodePageUtf8);
}

std::string WideToUtf8(const std::u16string& text) {
  if (AllAscii(text)) return std::string(text.begin(), text.end());
  return WideToCodePage(text, kCodePageUtf8);
}
