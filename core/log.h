#pragma once
// Diagnostic lines. Every text here is UTF-8 (ASCII is that already); callers
// convert names from the code page they come in. On standard output they
// reach a console as the characters they are, whatever its code page, and a
// file or pipe as these UTF-8 bytes.

#include <string>

// Formatted text, no line end added. Returns the bytes formatted.
int LogPrintf(const char* format, ...)
#if defined(__GNUC__) && !defined(_WIN32)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

// The text as it is, no line end added.
void LogText(const std::string& text);

// A stream line: the text, one newline, then a flush.
void LogLine(const std::string& text);

// Writes UTF-8 text to standard output and flushes it (log_output_*.cpp).
void WriteToStandardOutput(const std::string& text);
// Says that standard output now leads elsewhere (the DEBUG console).
void StandardOutputReopened();
