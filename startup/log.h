#pragma once
// Diagnostic lines: formatted text to standard output, no line end added.

#include <string>

int LogPrintf(const char* format, ...)
#if defined(__GNUC__) && !defined(_WIN32)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

// A stream line: the text, one newline, then a flush.
void LogLine(const std::string& text);

// UTF-16 text as the C library's "%ls" takes it (wchar_t is 16 bits on
// Windows, 32 elsewhere).
std::wstring AsWchar(const std::u16string& text);
