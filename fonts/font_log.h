#pragma once
// The console text a font decision produces, kept apart from writing it. It
// is UTF-8, like every console line (core/log.h): names are converted from
// the code page they come in, so a console shows them as they are.

#include <string>

using FontLog = std::string;

// Bytes in `codePage`: a game's narrow face (its ANSI code page), settings
// text (GBK), a face made for a Shift-JIS game (932).
void AppendText(FontLog* log, const std::string& bytes, unsigned codePage);
void AppendWide(FontLog* log, const std::u16string& text);
// printf-style ASCII text.
void AppendFormat(FontLog* log, const char* format, ...)
#if defined(__GNUC__) && !defined(_WIN32)
    __attribute__((format(printf, 2, 3)))
#endif
    ;

// Writes the whole log to standard output in one write.
void WriteFontLog(const FontLog& log);
