#pragma once
// The diagnostic text a font decision produces, kept apart from writing it:
// narrow pieces are bytes written as they are, wide pieces are UTF-16 text
// that the hooks hand to the C library's "%ls".

#include <string>
#include <vector>

struct FontLogPiece {
  bool wide = false;
  std::string narrow;    // without `wide`
  std::u16string text;   // with `wide`
};

using FontLog = std::vector<FontLogPiece>;

void AppendNarrow(FontLog* log, const std::string& bytes);
void AppendWide(FontLog* log, const std::u16string& text);
// printf-style narrow text.
void AppendFormat(FontLog* log, const char* format, ...)
#if defined(__GNUC__) && !defined(_WIN32)
    __attribute__((format(printf, 2, 3)))
#endif
    ;

// The whole log as bytes, wide pieces converted to `wideCodePage` (tests and
// tools; the hooks write the pieces themselves).
std::string FontLogBytes(const FontLog& log, unsigned wideCodePage);

// Writes every piece to standard output through LogPrintf, in order.
void WriteFontLog(const FontLog& log);
