#pragma once
// Conversions between the code pages the system meets. Every one goes
// through UTF-16; characters a target lacks and malformed input are
// replaced silently.

#include <cstddef>
#include <string>

constexpr unsigned kCodePageGbk = 936;
constexpr unsigned kCodePageShiftJis = 932;
constexpr unsigned kCodePageUtf8 = 65001;

// GBK text up to its first zero byte, in the target code page.
std::string GbkToCodePage(const char* gbk, unsigned codePage);
// Exactly `length` GBK bytes (zero bytes included) as UTF-16.
std::u16string GbkToWide(const char* gbk, size_t length);
// Exactly `length` bytes read as Shift-JIS, as UTF-16.
std::u16string ShiftJisToWide(const char* shiftJis, size_t length);
// UTF-8 text up to its first zero byte, as GBK.
std::string Utf8ToGbk(const char* utf8);

// For the console lines, which are UTF-8: text in `codePage`, or UTF-16, as
// UTF-8. ASCII comes back as it is.
std::string CodePageToUtf8(const std::string& text, unsigned codePage);
std::string WideToUtf8(const std::u16string& text);

// The building blocks, shared by the tools that need other pairs.
std::u16string CodePageToWide(const char* text, size_t length, unsigned codePage);
std::string WideToCodePage(const std::u16string& text, unsigned codePage);
