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
