/*
 * Fixes GBK, Shift-JIS and UTF-8 around the generic converters; byte-to-byte conversion always
 * passes through UTF-16.
 */
#include "settings/code_pages.h"

#include <cstring>

// The input must be NUL-terminated, since strlen stops at its first zero byte.
std::string GbkToCodePage(const char* gbk, unsigned codePage) {
  return WideToCodePage(CodePageToWide(gbk, std::strlen(gbk), kCodePageGbk), codePage);
}

std::u16string GbkToWide(const char* gbk, size_t length) {
  return CodePageToWide(gbk, length, kCodePageGbk);
}

std::u16string ShiftJisToWide(const char* shiftJis, size_t length) {
  return CodePageToWide(shiftJis, length, kCodePageShiftJis);
}

std::string Utf8ToGbk(const char* utf8) {
  return WideToCodePage(CodePageToWide(utf8, std::strlen(utf8), kCodePageUtf8), kCodePageGbk);
}
